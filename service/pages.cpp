/*
 * Builds the HTML pages that the site handlers share and maps media names to files on disk and
 * back to URLs. The page functions fill cached templates through renderTemplate; simplePage and
 * notFoundPage wrap the result in a response, while testCardPage returns bare HTML for its caller
 * to wrap. For media, isMediaPath picks the requests that serveMedia may take, and
 * resolveMediaFile decides whether a name leads to a file that may be sent.
 */
#include "pages.h"

#include "escape.h"
#include "page_template.h"
#include "service_context.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace vexosvc {

HttpResponse simplePage(const QString &title, const QString &heading, const QString &subheading,
                        const QString &bodyHtml, const QString &accent, int status) {
    // Loaded on the first call and kept for the life of the process, so a resource that was
    // missing then stays empty.
    static const QString tpl = resourceText(QStringLiteral("simple.html"));
    return HttpResponse::html(
        renderTemplate(tpl, {{QStringLiteral("title"), title},
                             {QStringLiteral("heading"), heading},
                             {QStringLiteral("subheading"), subheading},
                             {QStringLiteral("accent"), accent},
                             {QStringLiteral("body"), bodyHtml},
                             {QStringLiteral("footer"),
                              QStringLiteral("Served by vexo-service on this computer")}}),
        status);
}

// `what` is plain text and is escaped here, because simplePage takes its body as finished markup.
HttpResponse notFoundPage(const QString &what) {
    return simplePage(QStringLiteral("Not found"), QStringLiteral("Not found"), QString(),
                      QStringLiteral("<p>") + htmlEscape(what) + QStringLiteral("</p>"),
                      QStringLiteral("#616161"), 404);
}

QString testCardScript() {
    static const QString script = resourceText(QStringLiteral("testcard.js"));
    return script;
}

QString testCardPage(const TestCard &card) {
    static const QString tpl = resourceText(QStringLiteral("testcard.html"));
    const QString cssW = card.width > 0 ? QString::number(card.width) + QStringLiteral("px")
                                        : QStringLiteral("100vw");
    const QString cssH = card.height > 0 ? QString::number(card.height) + QStringLiteral("px")
                                         : QStringLiteral("100vh");
    QString video;
    if (!card.mediaUrl.isEmpty())
        video = QStringLiteral("<video id=\"video\" src=\"") + htmlEscape(card.mediaUrl) +
                QStringLiteral("\" autoplay loop muted playsinline></video>");
    // The texts reach the card's script as one JSON object, so quotes in a channel name cannot
    // break the script.
    const QJsonObject config{{QStringLiteral("name"), card.name},
                             {QStringLiteral("service"), card.service},
                             {QStringLiteral("subtitle"), card.subtitle}};
    return renderTemplate(
        tpl, {{QStringLiteral("pageTitle"), card.name + QStringLiteral(" - ") + card.service},
              {QStringLiteral("cssWidth"), cssW},
              {QStringLiteral("cssHeight"), cssH},
              {QStringLiteral("videoElement"), video},
              {QStringLiteral("cardClass"), video.isEmpty() ? QString() : QStringLiteral("hidden")},
              {QStringLiteral("testCardScript"), testCardScript()},
              {QStringLiteral("config"), jsonForScript(config)}});
}

int hueOf(const QString &text) {
    // Same walk as the card's script, so both agree on a channel's colour.
    int h = 0;
    // The remainder is taken at each step, so h stays below 360 and the product cannot overflow.
    // For "ab": 97, then (97 * 31 + 98) % 360 = 225.
    for (const QChar c : text)
        h = (h * 31 + c.unicode()) % 360;
    return h;
}

QString resolveMediaFile(const QString &mediaRoot, const QString &relative) {
    if (mediaRoot.isEmpty() || relative.isEmpty())
        return {};
    // An absolute name or a doubled slash produces an empty segment, so both are refused along
    // with the dot segments.
    const QStringList segments = relative.split(QLatin1Char('/'));
    for (const QString &s : segments)
        if (s.isEmpty() || s == QLatin1String("..") || s == QLatin1String(".") ||
            s.contains(QLatin1Char('\\')) || s.contains(QChar(0)))
            return {};
    // The canonical path settles symbolic links; what it names must still lie
    // inside the folder.
    const QFileInfo info(mediaRoot + QLatin1Char('/') + relative);
    const QString canonical = info.canonicalFilePath();
    // mediaRoot must itself be canonical and have no trailing slash, or nothing matches. The slash
    // added here keeps a root of /srv/media from accepting /srv/media2/a.flv. A file that does not
    // exist has an empty canonical path.
    if (canonical.isEmpty() || !canonical.startsWith(mediaRoot + QLatin1Char('/')))
        return {};
    const QFileInfo target(canonical);
    if (!target.isFile() || !target.isReadable())
        return {};
    return canonical;
}

QString mediaUrlPath(const QString &relative) {
    QStringList parts;
    // Encoding segment by segment keeps the slashes as separators.
    for (const QString &s : relative.split(QLatin1Char('/')))
        parts << urlComponent(s);
    return QStringLiteral("/media/") + parts.join(QLatin1Char('/'));
}

bool isMediaPath(const QString &path) {
    return path.startsWith(QLatin1String("/media/"));
}

HttpResponse serveMedia(const ServiceContext &ctx, const HttpRequest &request) {
    // Dropping 7 characters removes "/media/", so the caller must have checked isMediaPath first.
    // Every refusal gives the same 404, whatever its cause.
    const QString file = resolveMediaFile(ctx.mediaRoot, request.path.mid(7));
    if (file.isEmpty())
        return HttpResponse::error(404);
    HttpResponse r;
    r.filePath = file;
    return r;
}

} // namespace vexosvc
