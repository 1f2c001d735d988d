// The Veetle simulator: the cross-site channel listing, the stream location
// interface, the channel view page with its player script, download pages and
// channel logos.
#include "escape.h"
#include "page_template.h"
#include "pages.h"
#include "service_context.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vexosvc {

namespace {

// Both forms of the listing come from the catalogue, so no text is built here. With no-cache a
// browser may store the reply but must check back before it uses it again.
HttpResponse listing(const ServiceContext &ctx) {
    HttpResponse r;
    r.contentType = "application/javascript; charset=utf-8";
    r.body = ctx.catalogue.listing();
    r.gzipBody = ctx.catalogue.listingGzip();
    addHeader(r.headers, "Cache-Control", "no-cache");
    return r;
}

// Builds the address that the "/stream/" branch of handleVeetle answers: for channel id "abc" it
// is the site base plus "/stream/abc.flv", and that branch takes the prefix and the ".flv" off
// again to find the same entry.
QString streamLocation(const ServiceContext &ctx, const VeetleEntry &e) {
    return ctx.addresses.veetleSiteBase() + QStringLiteral("/stream/") + urlComponent(e.channelId) +
           QStringLiteral(".flv");
}

// The site's reply is a small JSON object whose slashes are all escaped;
// readers take it as text, so its exact shape matters.
HttpResponse streamLocationReply(const ServiceContext &ctx, const QString &rest) {
    // Empty parts count, so "abc/flash/" splits into three and passes, while "abc/flash" gives two
    // and ends in a 404. The third part is not looked at.
    const QStringList parts = rest.split(QLatin1Char('/'));
    if (parts.size() != 3 || parts[1] != QLatin1String("flash"))
        return HttpResponse::error(404);
    QByteArray body;
    const VeetleEntry *e = ctx.catalogue.findVeetle(parts[0]);
    // An unknown channel and one marked backendFailure get the same JSON body, so a reader that
    // knows the interface sees a failure it can parse instead of an error page.
    if (!e || e->backendFailure) {
        body = R"({"success":false,"payload":"backend failure"})";
    } else {
        // A QJsonDocument holds an array or an object but no bare string, so the string is wrapped
        // in an array and the two brackets are cut off. Qt leaves slashes as they are, so the
        // replace escapes each one exactly once: a/b becomes ["a/b"], then "a/b", then "a\/b".
        auto quoted = [](const QString &s) {
            QByteArray j = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
            j = j.mid(1, j.size() - 2);
            j.replace("/", "\\/");
            return j;
        };
        // Joined by hand because a QJsonObject sorts its keys, which would put bitrate before
        // success and change the text that readers match.
        body = R"({"success":true,"payload":)" + quoted(streamLocation(ctx, *e)) + R"(,"host":)" +
               quoted(e->host) + R"(,"bitrate":"auto"})";
    }
    HttpResponse r = HttpResponse::text(body, "text/html; charset=utf-8");
    r.compressible = false;
    addHeader(r.headers, "Cache-Control", "no-cache");
    return r;
}

HttpResponse channelInfo(const ServiceContext &ctx, const QString &id) {
    const VeetleEntry *e = ctx.catalogue.findVeetle(id);
    if (!e)
        return HttpResponse::error(404);
    QString media;
    // The address is filled in only if the entry names a file and that file resolves under the
    // media root; otherwise media stays an empty string and the rest of the reply is unchanged.
    if (!e->media.isEmpty() && !resolveMediaFile(ctx.mediaRoot, e->media).isEmpty())
        media = mediaUrlPath(e->media);
    QJsonArray related;
    const auto &all = ctx.catalogue.veetle();
    // Two counters run here: i walks the whole catalogue, while n counts the entries taken. The
    // list is thus the first eight others of the same category in catalogue order, however many
    // entries are skipped between them.
    for (int i = 0, n = 0; i < all.size() && n < 8; ++i) {
        if (all[i].channelId.isEmpty() || all[i].channelId == e->channelId)
            continue;
        if (all[i].categoryText != e->categoryText)
            continue;
        related.append(QJsonObject{{QStringLiteral("channelId"), all[i].channelId},
                                   {QStringLiteral("title"), all[i].title}});
        ++n;
    }
    const QJsonObject o{{QStringLiteral("channelId"), e->channelId},
                        {QStringLiteral("title"), e->title},
                        {QStringLiteral("description"), e->description},
                        {QStringLiteral("media"), media},
                        {QStringLiteral("related"), related}};
    HttpResponse r = HttpResponse::text(QJsonDocument(o).toJson(QJsonDocument::Compact),
                                        "application/json; charset=utf-8");
    addHeader(r.headers, "Cache-Control", "no-cache");
    return r;
}

HttpResponse viewPage() {
    // Rendered on the first call and kept for the life of the process, so the page can hold
    // nothing that depends on the request or the channel.
    static const QString page =
        renderTemplate(resourceText(QStringLiteral("veetle_view.html")),
                       {{QStringLiteral("testCardScript"), testCardScript()}});
    return HttpResponse::html(page);
}

// The name is a channel id plus a size mark, such as "abc_sm.svg"; other endings give a 404 before
// the catalogue is searched.
HttpResponse logo(const ServiceContext &ctx, const QString &file) {
    QString id = file;
    if (!id.endsWith(QLatin1String("_sm.svg")) && !id.endsWith(QLatin1String("_lg.svg")))
        return HttpResponse::error(404);
    const bool large = id.endsWith(QLatin1String("_lg.svg"));
    // Both endings are seven characters long, so one cut serves either: "abc_lg.svg" leaves "abc".
    // The size has to be read before this, as the mark is gone afterwards.
    id.chop(7);
    const VeetleEntry *e = ctx.catalogue.findVeetle(id);
    if (!e)
        return HttpResponse::error(404);
    QString letters;
    // Takes the first character of up to two words, passing over words that begin with a sign:
    // "(Live) News 24" gives "N2". A title with no usable word leaves letters empty, and the logo
    // is drawn without initials.
    for (const QString &w : e->title.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (w.at(0).isLetterOrNumber())
            letters += w.at(0).toUpper();
        if (letters.size() == 2)
            break;
    }
    // Only the outer width and height change; the viewBox stays at 120, so the large logo is the
    // same drawing at twice the scale.
    const int size = large ? 240 : 120;
    const int hue = hueOf(e->channelId);
    // The first arg fills both %1 marks and the second fills %2; a percent sign with no digit
    // after it, as in "60%,", is left alone. The calls bind to the first literal, and the initials
    // are joined on afterwards.
    const QString svg =
        QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                       "viewBox=\"0 0 120 120\"><rect width=\"120\" height=\"120\" rx=\"18\" "
                       "fill=\"hsl(%2,60%,45%)\"/><circle cx=\"60\" cy=\"60\" r=\"44\" "
                       "fill=\"none\" stroke=\"#fff\" stroke-width=\"4\" opacity=\".5\"/>")
            .arg(size)
            .arg(hue) +
        QStringLiteral("<text x=\"60\" y=\"74\" font-family=\"sans-serif\" font-size=\"40\" "
                       "font-weight=\"bold\" fill=\"#fff\" text-anchor=\"middle\">") +
        htmlEscape(letters) + QStringLiteral("</text></svg>");
    HttpResponse r = HttpResponse::text(svg.toUtf8(), "image/svg+xml");
    addHeader(r.headers, "Cache-Control", "max-age=3600");
    return r;
}

HttpResponse siteHome(const ServiceContext &ctx) {
    QString body = QStringLiteral("<h2>Popular channels</h2><ul>");
    int n = 0;
    for (const VeetleEntry &e : ctx.catalogue.veetle()) {
        if (e.channelId.isEmpty())
            continue;
        // The id stands after the "#", which browsers do not send to the server, so one view page
        // serves every channel. It is encoded for the address first and escaped for the HTML
        // attribute second; the other order would encode the escapes.
        body += QStringLiteral("<li><a href=\"/index.php/channel/view#") +
                htmlEscape(urlComponent(e.channelId)) + QStringLiteral("\">") +
                htmlEscape(e.title) + QStringLiteral("</a></li>");
        // Counted after the entry is written, so entries without a channel id do not use up any of
        // the fifty places.
        if (++n == 50)
            break;
    }
    body += QStringLiteral("</ul>");
    return simplePage(QStringLiteral("Veetle"), QStringLiteral("veetle"),
                      QStringLiteral("Free live TV broadcasting"), body, QStringLiteral("#2a5fa8"));
}

} // namespace

// Tries the paths from top to bottom and returns at the first match. The prefix branches pass on
// only what follows the prefix, so the helpers never see the full path. Media paths are tried
// last, and what is left gets the not-found page.
HttpResponse handleVeetle(const ServiceContext &ctx, const HttpRequest &request) {
    const QString &path = request.path;
    static const QString locationPrefix = QStringLiteral("/index.php/channel/ajaxStreamLocation/");
    static const QString infoPrefix = QStringLiteral("/index.php/channel/info/");
    if (path == QLatin1String("/"))
        return siteHome(ctx);
    if (path == QLatin1String("/channel-listing-cross-site.js"))
        return listing(ctx);
    if (path.startsWith(locationPrefix))
        return streamLocationReply(ctx, path.mid(locationPrefix.size()));
    if (path == QLatin1String("/index.php/channel/view") ||
        path == QLatin1String("/index.php/channel/view/"))
        return viewPage();
    if (path.startsWith(infoPrefix))
        return channelInfo(ctx, path.mid(infoPrefix.size()));
    if (path == QLatin1String("/download.php") || path.startsWith(QLatin1String("/download.php/")))
        return simplePage(QStringLiteral("Veetle - Download"), QStringLiteral("Veetle downloads"),
                          QStringLiteral("Player and broadcaster"),
                          QStringLiteral("<p>The Veetle player is built into this page's browser; "
                                         "nothing needs to be installed to watch.</p>"),
                          QStringLiteral("#2a5fa8"));
    // 14 is the length of "/images/logos/" and must change along with it.
    if (path.startsWith(QLatin1String("/images/logos/")))
        return logo(ctx, path.mid(14));
    if (path.startsWith(QLatin1String("/stream/"))) {
        // 8 is the length of "/stream/". The ending is optional, so "/stream/abc.flv" and
        // "/stream/abc" lead to the same entry.
        QString id = path.mid(8);
        if (id.endsWith(QLatin1String(".flv")))
            id.chop(4);
        const VeetleEntry *e = ctx.catalogue.findVeetle(id);
        if (!e || e->media.isEmpty())
            return HttpResponse::error(
                404, QStringLiteral("This stream has no media file; its page draws a test card."));
        // The entry names a file, but it may not resolve under the media root; that case ends in a
        // plain 404, without the test card text above.
        const QString file = resolveMediaFile(ctx.mediaRoot, e->media);
        if (file.isEmpty())
            return HttpResponse::error(404);
        // The reply carries a file path and no body.
        HttpResponse r;
        r.filePath = file;
        return r;
    }
    if (isMediaPath(path))
        return serveMedia(ctx, request);
    return notFoundPage(QStringLiteral("There is no page at this address."));
}

} // namespace vexosvc
