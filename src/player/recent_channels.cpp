#include "player/recent_channels.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/justin_channel.h"
#include "core/link_handoff.h"
#include "core/veetle_channel.h"

#include <QUrl>

namespace {

const char kJustin[] = "Justin.tv";
const char kVeetle[] = "Veetle";

QString entryKey(int number, const char *field) {
    return QLatin1String(ConfigKeys::RecentPrefix) + QString::number(number) + QLatin1Char('\\') +
           QLatin1String(field);
}

int channelCapacity(RecentChannel::Service service) {
    return service == RecentChannel::Service::Justin ? JustinChannel::NameCapacity
                                                     : VeetleChannel::ChannelIdCapacity;
}

int titleCapacity(RecentChannel::Service service) {
    return service == RecentChannel::Service::Justin ? JustinChannel::TitleCapacity
                                                     : VeetleChannel::TitleCapacity;
}

int characters(const QString &text) {
    int n = 0;
    for (int i = 0; i < text.size(); ++i, ++n)
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
    return n;
}

} // namespace

QString RecentChannel::link() const {
    // Encoded, so that what the navigation filter reads back out of the link
    // (slashes dropped, escapes decoded) is the channel itself.
    return QLatin1String(service == Service::Justin ? "vexo://" : "veet://") +
           QString::fromLatin1(QUrl::toPercentEncoding(channel));
}

QString RecentChannel::serviceName() const {
    return QLatin1String(service == Service::Justin ? kJustin : kVeetle);
}

bool RecentChannel::sameChannel(const RecentChannel &other) const {
    if (service != other.service)
        return false;
    return service == Service::Justin ? channel.compare(other.channel, Qt::CaseInsensitive) == 0
                                      : channel == other.channel;
}

RecentChannels::RecentChannels(ConfigStore &config, QObject *parent)
    : QObject(parent), config_(config) {}

bool RecentChannels::isPlayable(const RecentChannel &channel) {
    if (channel.channel.isEmpty() || characters(channel.channel) > channelCapacity(channel.service))
        return false;
    for (const QChar c : channel.channel)
        if (c.category() == QChar::Other_Control)
            return false;
    // Half a surrogate pair would not come back out of the link.
    const QByteArray utf8 = channel.channel.toUtf8();
    if (QString::fromUtf8(utf8) != channel.channel)
        return false;
    return channel.link().toUtf8().size() <= LinkHandoff::MaxLinkBytes;
}

void RecentChannels::restore() {
    QList<RecentChannel> read;
    stored_ = 0;
    for (int number = 1; number <= Capacity; ++number) {
        const QString service = config_.ReadString(entryKey(number, "Service"), QString());
        const QString channel = config_.ReadString(entryKey(number, "Channel"), QString());
        if (!service.isEmpty() || !channel.isEmpty())
            stored_ = number;
        RecentChannel entry;
        if (service == QLatin1String(kJustin))
            entry.service = RecentChannel::Service::Justin;
        else if (service == QLatin1String(kVeetle))
            entry.service = RecentChannel::Service::Veetle;
        else
            continue;
        entry.channel = channel;
        entry.title = JustinChannel::cut(config_.ReadString(entryKey(number, "Title"), QString()),
                                         titleCapacity(entry.service));
        if (entry.title.isEmpty())
            entry.title = entry.channel;
        if (!isPlayable(entry))
            continue;
        bool seen = false;
        for (const RecentChannel &earlier : read)
            seen = seen || earlier.sameChannel(entry);
        if (!seen)
            read.append(entry);
    }
    entries_ = read;
    emit changed();
}

void RecentChannels::played(const RecentChannel &channel) {
    if (!isPlayable(channel))
        return;
    RecentChannel entry = channel;
    entry.title = JustinChannel::cut(entry.title, titleCapacity(entry.service));
    // Played again by its link while its list does not show it, a channel is
    // named by its bare name or id: the title it had is kept.
    const bool bare = entry.title.isEmpty() || entry.title == entry.channel;
    if (entry.title.isEmpty())
        entry.title = entry.channel;
    for (int i = entries_.size() - 1; i >= 0; --i)
        if (entries_.at(i).sameChannel(entry)) {
            if (bare)
                entry.title = entries_.at(i).title;
            entries_.removeAt(i);
        }
    entries_.prepend(entry);
    while (entries_.size() > Capacity)
        entries_.removeLast();
    save();
    emit changed();
}

void RecentChannels::clear() {
    entries_.clear();
    save();
    emit changed();
}

void RecentChannels::save() {
    // Numbers past the list's end are emptied, not left to come back.
    const int numbers = qMax<int>(stored_, entries_.size());
    for (int number = 1; number <= numbers; ++number) {
        const RecentChannel *e = number <= entries_.size() ? &entries_.at(number - 1) : nullptr;
        config_.WriteString(entryKey(number, "Service"), e ? e->serviceName() : QString());
        config_.WriteString(entryKey(number, "Channel"), e ? e->channel : QString());
        config_.WriteString(entryKey(number, "Title"), e ? e->title : QString());
    }
    stored_ = entries_.size();
}
