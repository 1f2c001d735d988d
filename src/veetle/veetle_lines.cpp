#include "veetle/veetle_lines.h"

#include "ui/language.h"
#include "veetle/veetle_tables.h"

#include <QHash>
#include <QLocale>

std::vector<ChannelLine> VeetleLines(const VeetleChannels &channels) {
    const QString views = Translate(QStringLiteral("%1 views"));
    const QLocale locale;
    // A hundred thousand lines share a dozen categories: each name is made once.
    QHash<QString, QString> categories;
    std::vector<ChannelLine> lines;
    lines.reserve(std::size_t(channels.size()));
    for (const VeetleChannel &c : channels) {
        ChannelLine line;
        line.title = c.title;
        line.key = c.channelId;
        auto category = categories.constFind(c.categoryId);
        if (category == categories.constEnd())
            category =
                categories.insert(c.categoryId, VeetleTables::categoryItemOfCode(c.categoryId));
        line.category = *category;
        if (c.numberOfViews >= 0)
            line.detail = views.arg(locale.toString(c.numberOfViews));
        line.accessibleDescription = line.detail;
        line.toolTip =
            c.description.isEmpty() ? c.title : c.title + QLatin1Char('\n') + c.description;
        line.logo = c.logo;
        lines.push_back(std::move(line));
    }
    return lines;
}
