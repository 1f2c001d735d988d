#include "justin/justin_stream_list.h"

#include "core/http_fetch.h"
#include "core/log.h"
#include "core/system_proxy.h"
#include "core/xml_elements.h"
#include "core/xml_text.h"
#include "justin/justin_query.h"

namespace {

QString withoutScheme(const QString &address) {
    const qsizetype sep = address.indexOf(QStringLiteral("://"));
    return sep < 0 ? address : address.mid(sep + 3);
}

// The elements a page is read by, in the order of XmlElementTexts::lists.
enum List { Status, Login, Embed, Viewers };

StreamListPage pageFromTexts(const XmlElementTexts &texts, const QString &siteBase) {
    StreamListPage page;
    if (!texts.ok)
        return page;
    const std::vector<QString> &status = texts.lists[Status];
    const std::vector<QString> &login = texts.lists[Login];
    const std::vector<QString> &embed = texts.lists[Embed];
    page.ok = true;
    page.statusCount = int(status.size());
    const QString &schemed = siteBase;
    const QString bare = withoutScheme(siteBase);
    for (std::size_t i = 0; i < status.size(); ++i) {
        // A stream whose elements are missing is skipped on its own.
        if (2 * i >= embed.size() || i >= login.size())
            continue;
        if (embed[2 * i].compare(QLatin1String("TRUE"), Qt::CaseInsensitive) != 0)
            continue;
        // The name goes into the channel's address: the white space a
        // pretty-printed reply puts around it is no part of it, and a
        // stream without one plays nothing.
        const QString name = TrimReplyText(login[i]);
        if (name.isEmpty())
            continue;
        // A status with nothing to show would make a blank line that still
        // plays a channel.
        const QString title = TrimReplyText(status[i]);
        if (title.isEmpty())
            continue;
        JustinChannel channel;
        channel.setName(name);
        channel.setTitle(title);
        if (!schemed.isEmpty() && bare != schemed && channel.Title().contains(schemed)) {
            QString shown = channel.Title();
            shown.replace(schemed, bare);
            channel.setTitle(shown);
        }
        // How many watch: it tells namesakes apart on their lines.
        if (i < texts.lists[Viewers].size()) {
            bool number = false;
            const int viewers = TrimReplyText(texts.lists[Viewers][i]).toInt(&number);
            channel.setViewers(number && viewers >= 0 ? viewers : -1);
        }
        page.records.append(channel);
    }
    return page;
}

} // namespace

StreamListPage ParseStreamListPage(const QByteArray &bytes, const QString &siteBase) {
    return pageFromTexts(ReadXmlElementTexts(bytes, "streams",
                                             {"status", "login", "embed_enabled", "channel_count"}),
                         siteBase);
}

StreamListPage ParseStreamListPageStrictly(const QByteArray &bytes, const QString &siteBase) {
    return pageFromTexts(
        ReadXmlElementTextsStrictly(bytes, "streams",
                                    {"status", "login", "embed_enabled", "channel_count"}),
        siteBase);
}

const LiveStream *LiveStreams::find(const QString &name) const {
    const auto it = byName.constFind(TrimReplyText(name).toCaseFolded());
    return it == byName.constEnd() ? nullptr : &*it;
}

void LiveStreams::merge(const LiveStreams &other) {
    ok = ok || other.ok;
    for (auto it = other.byName.constBegin(); it != other.byName.constEnd(); ++it)
        byName.insert(it.key(), it.value());
}

LiveStreams ParseLiveStreams(const QByteArray &bytes) {
    enum { Login, Status, Viewers, Embed };
    const XmlElementTexts texts = ReadXmlElementTexts(
        bytes, "streams", {"login", "status", "channel_count", "embed_enabled"});
    LiveStreams live;
    if (!texts.ok)
        return live;
    live.ok = true;
    const std::vector<QString> &login = texts.lists[Login];
    for (std::size_t i = 0; i < login.size(); ++i) {
        LiveStream stream;
        stream.login = TrimReplyText(login[i]);
        if (stream.login.isEmpty())
            continue;
        if (i < texts.lists[Status].size())
            stream.status = TrimReplyText(texts.lists[Status][i]);
        if (i < texts.lists[Viewers].size()) {
            bool number = false;
            const int viewers = TrimReplyText(texts.lists[Viewers][i]).toInt(&number);
            stream.viewers = number && viewers >= 0 ? viewers : -1;
        }
        if (2 * i < texts.lists[Embed].size())
            stream.embeddable =
                texts.lists[Embed][2 * i].compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
        live.byName.insert(stream.login.toCaseFolded(), stream);
    }
    return live;
}

JustinLoadOutcome LoadJustinStreamList(VexoHttpClient &client, const QString &url, int maximum,
                                       const QString &siteBase, JustinChannels &channels) {
    bool firstPage = true;
    // Pages come while they are full and the count is within the maximum. A
    // catalogue with few embeddable streams honestly needs many pages; a site
    // that ignores the offset gives itself away by repeating a page, and the
    // ceiling stops one that varies its pages for ever.
    QByteArray previousPage;
    for (int p = 0; p < kJustinPageCeiling; ++p) {
        WriteLog(QStringLiteral("Inf - Vexo List Download start"));
        DetectProxy(client);
        client.setNoCacheHeaders();
        client.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
        client.setReadTimeout(10000);
        client.setTransferDeadline(30000);
        QByteArray buffer;
        const QString pageUrl =
            url + QStringLiteral("&offset=") + QString::number(JustinQuery::PageSize * p);
        if (!FetchUrl(client, pageUrl, buffer)) {
            WriteLog(QStringLiteral("Err - Download file error."));
            return firstPage ? JustinLoadOutcome::FirstPageFailed
                             : JustinLoadOutcome::LaterPageFailed;
        }
        WriteLog(QStringLiteral("Inf - Download done"));

        if (!firstPage && buffer == previousPage) {
            WriteLog(QStringLiteral("Err - The site sent the same page twice; list ends here."));
            return JustinLoadOutcome::Completed;
        }
        StreamListPage page = ParseStreamListPage(buffer, siteBase);
        if (!page.ok) {
            WriteLog(QStringLiteral("Err - Loadlist error."));
            return firstPage ? JustinLoadOutcome::FirstPageFailed
                             : JustinLoadOutcome::LaterPageFailed;
        }
        if (firstPage) {
            WriteLog(QStringLiteral("Inf - Vexo List free..."));
            ClearJustinChannels(channels);
            WriteLog(QStringLiteral("Inf - Vexo List free done."));
            firstPage = false;
        }
        channels.append(page.records);
        previousPage = std::move(buffer);
        WriteLog(QStringLiteral("Inf - Vexo Channels found: ") + QString::number(channels.size()) +
                 QLatin1Char('/') + QString::number(page.statusCount));
        if (page.statusCount < JustinQuery::PageSize || channels.size() > maximum)
            return JustinLoadOutcome::Completed;
    }
    return JustinLoadOutcome::Completed;
}
