#include "justin/justin_lines.h"

#include "ui/language.h"

#include <QLocale>

namespace {

ChannelLine lineOf(const JustinChannel &c, const QString &listCategory,
                   const QString &viewersText) {
    ChannelLine line;
    line.title = c.Title();
    line.key = c.Name();
    line.name = c.Name();
    line.category = c.Category().isEmpty() ? listCategory : c.Category();
    line.detail = c.Name();
    if (c.Viewers() >= 0)
        line.detail +=
            QStringLiteral(" \u00B7 ") + viewersText.arg(QLocale().toString(c.Viewers()));
    line.accessibleDescription = line.detail;
    line.toolTip = line.detail;
    if (!line.category.isEmpty())
        line.toolTip += QStringLiteral(" \u00B7 ") + line.category;
    return line;
}

QString viewersText() {
    return Translate(QStringLiteral("%1 viewers"));
}

} // namespace

ChannelLine JustinLine(const JustinChannel &channel, const QString &listCategory) {
    return lineOf(channel, listCategory, viewersText());
}

std::vector<ChannelLine> JustinLines(const JustinChannels &channels, const QString &listCategory) {
    const QString viewers = viewersText();
    std::vector<ChannelLine> lines;
    lines.reserve(std::size_t(channels.size()));
    for (const JustinChannel &c : channels)
        lines.push_back(lineOf(c, listCategory, viewers));
    return lines;
}
