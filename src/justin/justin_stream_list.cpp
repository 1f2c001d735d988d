#include "justin/justin_stream_list.h"

#include "core/http_fetch.h"
#include "core/util_stuff.h"
#include "justin/justin_query.h"

#include <QUrl>
#include <QXmlStreamReader>

#include <vector>

namespace {

bool isTrimmed(QChar c) {
    return c.unicode() <= 0x20 || c.unicode() == 0x7F;
}

// White space and control characters (DEL among them) at both ends go,
// everything inside stays.
QString trimControls(const QString &s) {
    int begin = 0;
    int end = s.size();
    while (begin < end && isTrimmed(s.at(begin)))
        ++begin;
    while (end > begin && isTrimmed(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

QString withoutScheme(const QString &address) {
    const int sep = address.indexOf(QStringLiteral("://"));
    return sep < 0 ? address : address.mid(sep + 3);
}

struct Element {
    QString text;
};

} // namespace

StreamListPage ParseStreamListPage(const QByteArray &bytes, const QString &siteBase) {
    StreamListPage page;
    std::vector<Element> status, login, embed;
    // Elements of interest still open; their text gathers every descendant's
    // text, as a DOM node's text would.
    std::vector<std::pair<std::vector<Element> *, std::size_t>> open;
    std::vector<int> depthOfOpen;
    int depth = 0;

    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            ++depth;
            std::vector<Element> *list = nullptr;
            const QStringView name = xml.name();
            // A well-formed page of another kind (a network's sign-in page)
            // is no list; taken as one it would empty the list.
            if (depth == 1 && name != QLatin1String("streams"))
                return page;
            if (name == QLatin1String("status"))
                list = &status;
            else if (name == QLatin1String("login"))
                list = &login;
            else if (name == QLatin1String("embed_enabled"))
                list = &embed;
            if (list) {
                list->emplace_back();
                open.emplace_back(list, list->size() - 1);
                depthOfOpen.push_back(depth);
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            if (!depthOfOpen.empty() && depthOfOpen.back() == depth) {
                depthOfOpen.pop_back();
                open.pop_back();
            }
            --depth;
            break;
        case QXmlStreamReader::Characters:
            for (auto &o : open)
                (*o.first)[o.second].text += xml.text();
            break;
        default:
            break;
        }
    }
    if (xml.hasError())
        return page;

    page.ok = true;
    page.statusCount = int(status.size());
    const QString schemed = siteBase;
    const QString bare = withoutScheme(siteBase);
    for (std::size_t i = 0; i < status.size(); ++i) {
        // A stream whose elements are missing is skipped on its own.
        if (2 * i >= embed.size() || i >= login.size())
            continue;
        if (embed[2 * i].text.toUpper() != QLatin1String("TRUE"))
            continue;
        // A status with nothing to show would make a blank line that still
        // plays a channel.
        const QString title = trimControls(status[i].text);
        if (title.isEmpty())
            continue;
        JustinChannel channel;
        channel.setName(login[i].text);
        channel.setTitle(title);
        if (!schemed.isEmpty() && bare != schemed && channel.Title().contains(schemed)) {
            QString title = channel.Title();
            title.replace(schemed, bare);
            channel.setTitle(title);
        }
        page.records.append(channel);
    }
    return page;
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
