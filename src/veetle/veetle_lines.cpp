#include "veetle/veetle_lines.h"

#include "ui/language.h"
#include "veetle/veetle_tables.h"

#include <QHash>

std::vector<ChannelLine> VeetleLines(const VeetleChannels &channels) {
    const QString views =
        Translate(QStringLiteral("%1 views")).replace(QStringLiteral("%1"), QStringLiteral("%L1"));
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
        if (c.numberOfViews >= 0) {
            line.detail = views;
            line.count = c.numberOfViews;
            line.accessibleDescription = views;
        }
        line.toolTip = c.description;
        line.logo = c.logo;
        lines.push_back(std::move(line));
    }
    return lines;
}
