// The product's own web service, its advertisement host, the advertiser the
// ads link to, and the stand-ins for the Flash Player and Facebook pages.
#include "escape.h"
#include "page_template.h"
#include "pages.h"
#include "service_context.h"

#include <QUrl>

namespace vexosvc {

namespace {

// A pixel size from the query; the player sends the player area's size.
int sizeValue(const HttpRequest &request, const QString &key, int fallback) {
    // Text that is not a number and numbers too large for an int both clear ok, so they take the
    // fallback just as zero and negatives do. Valid sizes are capped: 10000 becomes 8192.
    bool ok = false;
    const int v = request.queryValue(key).trimmed().toInt(&ok);
    if (!ok || v <= 0)
        return fallback;
    return qMin(v, 8192);
}

// A page number from the query: positive integers only; anything else is 0.
int pageNumber(const HttpRequest &request, const QString &key) {
    // Callers use 0 to mean "no page", so a missing, malformed or negative value needs no separate
    // check.
    bool ok = false;
    const int v = request.queryValue(key).trimmed().toInt(&ok);
    return ok && v > 0 ? v : 0;
}

// Takes the first character of each word until it has two, skipping words that start with
// punctuation: "the big show" gives "TB" and "(new) show" gives "S". The result is plain text that
// the caller must escape.
QString initials(const QString &text) {
    QString out;
    for (const QString &w : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QChar c = w.at(0);
        if (c.isLetterOrNumber())
            out += c.toUpper();
        if (out.size() == 2)
            break;
    }
    return out.isEmpty() ? QStringLiteral("TV") : out;
}

HttpResponse previewPage(const ServiceContext &, const HttpRequest &request, bool veetle) {
    static const QString tpl = resourceText(QStringLiteral("preview.html"));
    static const QString tileTpl = resourceText(QStringLiteral("preview_tile.html"));
    const QString scheme = veetle ? QStringLiteral("veet://") : QStringLiteral("vexo://");
    const QString pageScheme = veetle ? QStringLiteral("pagev://") : QStringLiteral("page://");
    const QString categ = request.queryValue(QStringLiteral("categ"));

    const int type = request.queryValue(QStringLiteral("type")).toInt();
    const int slotCount = type == 9 ? 8 : type == 6 ? 6 : type == 3 ? 3 : 8;
    const bool paged = type == 9;
    const int page = paged ? pageNumber(request, QStringLiteral("pg")) : 0;
    const int firstRank = page > 0 ? (page - 1) * 8 + 1 : 1;

    QString tiles;
    int shown = 0;
    for (int k = 1; k <= slotCount; ++k) {
        const QString e = request.queryValue(QStringLiteral("e%1").arg(k));
        if (e.isEmpty())
            continue;
        const QString title = request.queryValue(QStringLiteral("d%1").arg(k));
        const QString logo =
            veetle ? httpUrlOrEmpty(request.queryValue(QStringLiteral("p%1").arg(k))) : QString();
        const QString caption = title.isEmpty() ? e : title;
        const QString thumb = logo.isEmpty() ? htmlEscape(initials(caption))
                                             : QStringLiteral("<img src=\"") + htmlEscape(logo) +
                                                   QStringLiteral("\" alt=\"\">");
        const int hue = hueOf(e);
        tiles +=
            renderTemplate(tileTpl, {{QStringLiteral("href"), scheme + urlComponent(e)},
                                     {QStringLiteral("channel"), e},
                                     {QStringLiteral("hue"), QString::number(hue)},
                                     {QStringLiteral("hue2"), QString::number((hue + 40) % 360)},
                                     {QStringLiteral("thumb"), thumb},
                                     {QStringLiteral("rank"), QString::number(firstRank + shown)},
                                     {QStringLiteral("title"), caption},
                                     {QStringLiteral("categ"), categ}});
        ++shown;
    }
    if (shown == 0)
        tiles = QStringLiteral("<div class=\"empty\" data-vexo-text=\"No channels to show.\">"
                               "No channels to show.</div>");

    QString prev, next;
    if (paged) {
        if (const int p = pageNumber(request, QStringLiteral("p")))
            prev =
                QStringLiteral("<a id=\"prev\" href=\"") +
                htmlEscape(pageScheme + QString::number(p)) +
                QStringLiteral("\">&laquo; <span data-vexo-text=\"Previous\">Previous</span></a>");
        if (const int n = pageNumber(request, QStringLiteral("n")))
            next = QStringLiteral("<a id=\"next\" href=\"") +
                   htmlEscape(pageScheme + QString::number(n)) +
                   QStringLiteral("\"><span data-vexo-text=\"Next\">Next</span> &raquo;</a>");
    }
    const QString page_ = renderTemplate(
        tpl,
        {{QStringLiteral("service"),
          veetle ? QStringLiteral("Veetle") : QStringLiteral("Justin.tv")},
         {QStringLiteral("accent"), veetle ? QStringLiteral("#3a7bd5") : QStringLiteral("#8e44ad")},
         {QStringLiteral("categ"), categ},
         // The player puts its fixed texts into its own language (data-vexo-text).
         {QStringLiteral("pageLabel"),
          page > 0 ? QStringLiteral("<span data-vexo-text=\"Page %1\" data-vexo-arg=\"") +
                         QString::number(page) + QStringLiteral("\">Page ") +
                         QString::number(page) + QStringLiteral("</span>")
                   : QString()},
         {QStringLiteral("gridClass"),
          slotCount == 3 || shown <= 3 ? QStringLiteral("few") : QString()},
         {QStringLiteral("tiles"), tiles},
         {QStringLiteral("prevLink"), prev},
         {QStringLiteral("nextLink"), next}});
    HttpResponse r = HttpResponse::html(page_);
    addHeader(r.headers, "Cache-Control", "no-store");
    return r;
}

HttpResponse justinEmbed(const ServiceContext &ctx, const HttpRequest &request) {
    // The player asks with its view's size at the start of playback; the
    // picture follows the view from then on (a resized window, a hidden
    // list, full screen), so it takes the whole view whatever was asked.
    TestCard card;
    card.service = QStringLiteral("Justin.tv");
    const QString name = request.queryValue(QStringLiteral("name"));
    card.name = name.isEmpty() ? QStringLiteral("No channel") : name;
    if (const JustinStream *s = ctx.catalogue.findJustin(name)) {
        if (!ctx.isLive(*s)) {
            card.subtitle = QStringLiteral("This channel is offline");
        } else {
            card.subtitle = s->status.trimmed();
            if (!s->media.isEmpty() && !resolveMediaFile(ctx.mediaRoot, s->media).isEmpty())
                card.mediaUrl = mediaUrlPath(s->media);
        }
    } else {
        card.subtitle = QStringLiteral("off the air");
    }
    return HttpResponse::html(testCardPage(card));
}

// Plays the stream location given in l. Unlike justinEmbed it is handed an address and not a name,
// so it has to recover the channel from the address before it can show a title.
HttpResponse flashPage(const ServiceContext &ctx, const HttpRequest &request) {
    const QString location = request.queryValue(QStringLiteral("l"));
    TestCard card;
    card.service = QStringLiteral("Veetle");
    card.name = QStringLiteral("Veetle stream");
    card.subtitle = location.isEmpty() ? QStringLiteral("no stream location") : location;
    // Our own stream locations name the channel; others play as an anonymous card.
    const QString prefix = ctx.addresses.veetleSiteBase() + QStringLiteral("/stream/");
    // With the prefix removed, "my%20show.flv" loses its suffix and is then decoded to "my show",
    // the form used for the catalogue lookup. A location elsewhere, or an id not in the catalogue,
    // keeps the anonymous card with the location as its subtitle.
    if (location.startsWith(prefix)) {
        QString id = location.mid(prefix.size());
        if (id.endsWith(QLatin1String(".flv")))
            id.chop(4);
        id = QUrl::fromPercentEncoding(id.toUtf8());
        if (const VeetleEntry *e = ctx.catalogue.findVeetle(id)) {
            card.name = e->title.isEmpty() ? e->channelId : e->title;
            card.subtitle = e->channelId;
            // The media file is only a condition here. The video itself is loaded from the stream
            // location the caller sent, not from a /media/ path as in justinEmbed.
            if (!e->media.isEmpty() && !resolveMediaFile(ctx.mediaRoot, e->media).isEmpty())
                card.mediaUrl = location;
        }
    }
    return HttpResponse::html(testCardPage(card));
}

// Renders in two layers: the troubleshooting template is filled first, and the result becomes the
// body of the common page.
HttpResponse troublePage(const ServiceContext &ctx) {
    static const QString tpl = resourceText(QStringLiteral("trouble.html"));
    const ServiceAddresses &a = ctx.addresses;
    // Every address comes from the context, so the page shows and probes the hosts and ports
    // actually in use. The probe entries are full URLs to request, and the API probe asks for a
    // single stream to keep the answer small.
    const QString body = renderTemplate(
        tpl, {{QStringLiteral("serviceBase"), a.serviceBase()},
              {QStringLiteral("justinApiBase"), a.base(JustinApiRole)},
              {QStringLiteral("justinApiProbe"),
               a.base(JustinApiRole) + QStringLiteral("/api/stream/list.xml?limit=1")},
              {QStringLiteral("justinSiteBase"), a.justinSiteBase()},
              {QStringLiteral("justinSiteProbe"), a.justinSiteBase() + QStringLiteral("/")},
              {QStringLiteral("veetleSiteBase"), a.veetleSiteBase()},
              {QStringLiteral("veetleProbe"), a.veetleSiteBase() + QStringLiteral("/")},
              {QStringLiteral("adPageUrl"), a.adPageUrl(0)},
              {QStringLiteral("adProbe"), a.adPageUrl(0)},
              {QStringLiteral("forumUrl"), a.serviceBase() + QStringLiteral("/forum.html")}});
    return simplePage(QStringLiteral("Troubleshooting - Tamsel Vexo Player"),
                      QStringLiteral("A channel does not play?"),
                      QStringLiteral("Troubleshooting for Tamsel Vexo Player"), body,
                      QStringLiteral("#8e44ad"));
}

HttpResponse homePage(const ServiceContext &ctx) {
    // The links are built from serviceBase at each request and escaped as attribute values,
    // because the rest of the string is already markup.
    const QString body =
        QStringLiteral("<p>Tamsel Vexo Player plays live channels of Justin.tv and Veetle in a "
                       "window of its own, with the channel's chat beside it.</p>"
                       "<h2>Getting started</h2><ul>"
                       "<li>Pick a category in the channel list and double-click a channel.</li>"
                       "<li>The <em>Top Channels</em> button shows the most popular channels of "
                       "the list.</li>"
                       "<li>Keep your favorite Justin.tv channels in the favorites list.</li></ul>"
                       "<h2>Help</h2><ul><li><a href=\"") +
        htmlEscape(ctx.addresses.serviceBase() + QStringLiteral("/vexo_trouble.html")) +
        QStringLiteral("\">Troubleshooting</a></li><li><a href=\"") +
        htmlEscape(ctx.addresses.serviceBase() + QStringLiteral("/forum.html")) +
        QStringLiteral("\">Forum</a></li></ul>");
    return simplePage(QStringLiteral("Tamsel Vexo Player"), QStringLiteral("Tamsel Vexo Player"),
                      QStringLiteral("Live web TV on your desktop"), body,
                      QStringLiteral("#8e44ad"));
}

HttpResponse forumPage() {
    // Fixed text with no values from the request, so nothing needs escaping. The topics are plain
    // list items without links.
    const QString body = QStringLiteral(
        "<h2>Announcements</h2><ul><li>New: HD channels from Veetle play in the player window"
        "</li><li>How to send a log file with your question</li></ul>"
        "<h2>Help and support</h2><ul><li>Channel list stays empty behind a proxy (solved)</li>"
        "<li>Chat panel shows a white page</li><li>Which skins do you like best?</li></ul>"
        "<h2>Channel suggestions</h2><ul><li>Best music channels this week</li>"
        "<li>Sports streams with English commentary</li></ul>");
    return simplePage(
        QStringLiteral("Forum - Tamsel Vexo Player"), QStringLiteral("Tamsel Vexo Player forum"),
        QStringLiteral("Questions, answers and channel tips"), body, QStringLiteral("#8e44ad"));
}

} // namespace

// Tries the product's paths in turn. Page names must match exactly, including case, and media is
// the one prefix match. What is left gets a readable not-found page, where the other handlers here
// answer with a bare 404.
HttpResponse handleProduct(const ServiceContext &ctx, const HttpRequest &request) {
    const QString &path = request.path;
    if (path == QLatin1String("/") || path == QLatin1String("/index.html"))
        return homePage(ctx);
    if (path == QLatin1String("/tv_vexo.php"))
        return justinEmbed(ctx, request);
    // The two blank pages differ in their background: this one is black without margins, while the
    // next keeps the browser's default.
    if (path == QLatin1String("/blank.html"))
        return HttpResponse::html(QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title></title></head>"
            "<body style=\"margin:0;background:#000\"></body></html>"));
    if (path == QLatin1String("/blank2.html"))
        return HttpResponse::html(QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title></title></head>"
            "<body></body></html>"));
    if (path == QLatin1String("/vexo_flash.php"))
        return flashPage(ctx, request);
    if (path == QLatin1String("/vexo_preview2.php"))
        return previewPage(ctx, request, false);
    if (path == QLatin1String("/vexo_preview3.php"))
        return previewPage(ctx, request, true);
    if (path == QLatin1String("/vexo_trouble.html"))
        return troublePage(ctx);
    if (path == QLatin1String("/forum.html"))
        return forumPage();
    if (path == QLatin1String("/testcard.html")) {
        TestCard card;
        card.name = request.queryValue(QStringLiteral("name"));
        if (card.name.isEmpty())
            card.name = QStringLiteral("Tamsel Vexo Player");
        // An empty `service` is kept as an empty line, and only a missing one gets the default
        // text. For the name above, empty and missing are treated alike.
        card.service = request.hasQuery(QStringLiteral("service"))
                           ? request.queryValue(QStringLiteral("service"))
                           : QStringLiteral("Test card");
        card.subtitle = request.queryValue(QStringLiteral("subtitle"));
        // The fallback of 0 makes the card fill the window in that direction, so a request may fix
        // the width alone.
        card.width = sizeValue(request, QStringLiteral("w"), 0);
        card.height = sizeValue(request, QStringLiteral("h"), 0);
        return HttpResponse::html(testCardPage(card));
    }
    if (path == QLatin1String("/vexo-service/addresses.ini")) {
        // Lets a run script that finds the service already running fetch the
        // addresses instead of guessing them.
        HttpResponse r = HttpResponse::text(ctx.addresses.iniText(), "text/plain; charset=utf-8");
        // A cached copy could name addresses from an earlier run, so the answer must not be
        // stored.
        addHeader(r.headers, "Cache-Control", "no-store");
        return r;
    }
    if (isMediaPath(path))
        return serveMedia(ctx, request);
    return notFoundPage(QStringLiteral("There is no page at this address."));
}

// Serves the banners from a fixed table, one row for each path. The row's index also serves as the
// advertisement number in the click link, so reordering the rows changes what handleAdClick
// reports.
HttpResponse handleAdHost(const ServiceContext &ctx, const HttpRequest &request) {
    static const QString tpl = resourceText(QStringLiteral("ad.html"));
    struct Ad {
        const char *path;
        int width, height, font;
        const char *headline, *tagline, *cta, *from, *to;
    };
    // 1 and 3 are the wide forms of 0 and 2; 2 and 3 go with Veetle channels.
    static const Ad ads[] = {
        {"/ads.vexo.com/vexo_ad.html", 468, 60, 18, "Tamsel Vexo Player Pro",
         "No ads, more channels, free updates", "Get it now", "#6a1b9a", "#ad1457"},
        {"/ads.vexo.com/vexo_ad1.html", 728, 90, 24, "Tamsel Vexo Player Pro",
         "No ads, more channels, free updates - for your whole family", "Get it now", "#6a1b9a",
         "#ad1457"},
        {"/ads.vexo.com/vexo_ad2.html", 468, 60, 18, "Watch Veetle in HD",
         "Movies, music and sports - live", "Watch free", "#1565c0", "#00838f"},
        {"/ads.vexo.com/vexo_ad3.html", 728, 90, 24, "Watch Veetle in HD",
         "Movies, music and sports - live, on every screen of your home", "Watch free", "#1565c0",
         "#00838f"},
    };
    // The bound repeats the number of rows in the table; a banner added there is not found until
    // this is raised too.
    for (int i = 0; i < 4; ++i) {
        const Ad &ad = ads[i];
        if (request.path != QLatin1String(ad.path))
            continue;
        // The link leads to the click role's own host and port. The third row, for example, links
        // to /click?ad=2 there.
        const QString click = QStringLiteral("http://") + ctx.addresses.authority(AdClickRole) +
                              QStringLiteral("/click?ad=") + QString::number(i);
        // Table texts are plain and are left to the template to escape. The last entry keeps only
        // what follows the final slash, such as "vexo_ad.html".
        HttpResponse r = HttpResponse::html(
            renderTemplate(tpl, {{QStringLiteral("width"), QString::number(ad.width)},
                                 {QStringLiteral("height"), QString::number(ad.height)},
                                 {QStringLiteral("fontSize"), QString::number(ad.font)},
                                 {QStringLiteral("headline"), QString::fromUtf8(ad.headline)},
                                 {QStringLiteral("tagline"), QString::fromUtf8(ad.tagline)},
                                 {QStringLiteral("cta"), QString::fromUtf8(ad.cta)},
                                 {QStringLiteral("from"), QString::fromLatin1(ad.from)},
                                 {QStringLiteral("to"), QString::fromLatin1(ad.to)},
                                 {QStringLiteral("clickUrl"), click},
                                 {QStringLiteral("adName"),
                                  QString::fromLatin1(ad.path).section(QLatin1Char('/'), -1)}}));
        addHeader(r.headers, "Cache-Control", "no-store");
        return r;
    }
    return HttpResponse::error(404);
}

// Answers every path on its host with the same page; only the ad value varies. That value comes
// from the query and is escaped here because the body is markup. Without it, the code element is
// simply empty.
HttpResponse handleAdClick(const ServiceContext &, const HttpRequest &request) {
    const QString body = QStringLiteral("<p>Thank you for visiting our sponsor.</p><p>You came "
                                        "from advertisement <code>") +
                         htmlEscape(request.queryValue(QStringLiteral("ad"))) +
                         QStringLiteral("</code>.</p>");
    return simplePage(QStringLiteral("Sponsor"), QStringLiteral("Our sponsor"),
                      QStringLiteral("Advertising that keeps the player free"), body,
                      QStringLiteral("#ad1457"));
}

HttpResponse handleFlashPlayer(const ServiceContext &, const HttpRequest &request) {
    // Any path that starts with "/flashplayer" is accepted, whatever follows, and so is the root.
    // All of them get the same page.
    if (request.path != QLatin1String("/") &&
        !request.path.startsWith(QLatin1String("/flashplayer")))
        return HttpResponse::error(404);
    return simplePage(QStringLiteral("Flash Player"), QStringLiteral("Flash Player"),
                      QStringLiteral("Download centre"),
                      QStringLiteral("<p>No plug-in is needed: the player's built-in browser "
                                     "plays every channel by itself.</p>"),
                      QStringLiteral("#c62828"));
}

// Plays the community page, the share pages and the Like button on one host, told apart by path.
// The share pages and the button echo query values, so each value is escaped where it is put into
// markup.
HttpResponse handleFacebook(const ServiceContext &, const HttpRequest &request) {
    const QString &path = request.path;
    if (path == QLatin1String("/tamselvexoplayer") || path == QLatin1String("/"))
        return simplePage(
            QStringLiteral("Tamsel Vexo Player"), QStringLiteral("Tamsel Vexo Player"),
            QStringLiteral("Community page"),
            QStringLiteral("<p>News about the player, channel tips and answers to your "
                           "questions.</p><p>1,024 people like this.</p>"),
            QStringLiteral("#3b5998"));
    // The share pages of the four sites: they show what they were sent.
    const QList<QPair<QString, QString>> shares = {
        {QStringLiteral("/share.php"), QStringLiteral("Facebook")},
        {QStringLiteral("/twitter/home"), QStringLiteral("Twitter")},
        {QStringLiteral("/digg/submit"), QStringLiteral("Digg")},
        {QStringLiteral("/stumbleupon/submit"), QStringLiteral("StumbleUpon")},
    };
    // The paths must match exactly. Apart from the rows, the pages differ only in the site name
    // used as the heading.
    for (const auto &share : shares) {
        if (path != share.first)
            continue;
        QString rows;
        // Names are escaped as well as values, since both come from the request. A share without a
        // query shows an empty table.
        for (const auto &item : request.query)
            rows += QStringLiteral("<tr><th>") + htmlEscape(item.first) +
                    QStringLiteral("</th><td>") + htmlEscape(item.second) +
                    QStringLiteral("</td></tr>");
        return simplePage(QStringLiteral("Shared"), share.second, QStringLiteral("Shared"),
                          QStringLiteral("<p>This is what the player shared:</p><table>") + rows +
                              QStringLiteral("</table>"),
                          QStringLiteral("#3b5998"));
    }
    // Both spellings of the button's address are accepted, but the text beside the button comes
    // from the href query value alone; nothing is read from the rest of the path.
    if (path == QLatin1String("/plugins/like.php") ||
        path.startsWith(QLatin1String("/plugins/like/")))
        return HttpResponse::html(
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"></head>"
                           "<body style=\"margin:0;font:12px Arial,sans-serif\">"
                           "<button type=\"button\">Like</button> <span>") +
            htmlEscape(request.queryValue(QStringLiteral("href"))) +
            QStringLiteral("</span></body></html>"));
    return HttpResponse::error(404);
}

// Entry point for a parsed request. The role is chosen before the path is looked at, so one path
// can mean different things: "/" is the home page for the product, the download page for the Flash
// Player role and the community page for Facebook.
HttpResponse handleRequest(const ServiceContext &ctx, int role, const HttpRequest &request) {
    switch (role) {
    case ProductRole:
        return handleProduct(ctx, request);
    case AdHostRole:
        return handleAdHost(ctx, request);
    case AdClickRole:
        return handleAdClick(ctx, request);
    case JustinApiRole:
        return handleJustinApi(ctx, request);
    case JustinSiteRole:
        return handleJustinSite(ctx, request);
    case VeetleSiteRole:
        return handleVeetle(ctx, request);
    case FlashPlayerRole:
        return handleFlashPlayer(ctx, request);
    case FacebookRole:
        return handleFacebook(ctx, request);
    // The role is a plain int, so a role without a case above compiles and ends here, with a 404
    // for each of its requests.
    default:
        return HttpResponse::error(404);
    }
}

} // namespace vexosvc
