// The Justin.tv simulator: the stream-list and search interfaces (XML), the
// channel pages and the chat embed with its live trickle of messages.
#include "escape.h"
#include "page_template.h"
#include "pages.h"
#include "service_context.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QTimer>
#include <QXmlStreamWriter>

#include <memory>

namespace vexosvc {

namespace {

// The number of streams in a reply when the request gives no readable limit, and the most that one
// reply may hold whatever the request asks for.
constexpr int DefaultLimit = 20;
constexpr int MaxLimit = 100;

// XML 1.0 cannot carry most control characters; a catalogue file might.
QString xmlSafe(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // The test looks at UTF-16 units. Both halves of a surrogate pair lie far above 0x20, so
        // characters such as emoji stay whole.
        const ushort u = c.unicode();
        if (u >= 0x20 || u == 0x09 || u == 0x0A || u == 0x0D)
            out += c;
    }
    return out;
}

int intQuery(const HttpRequest &request, const QString &key, int fallback) {
    // A missing key, an empty value, text that is no number and a number too big for int all leave
    // ok false and give the fallback. Negative numbers come back as they are, so callers bound the
    // result themselves.
    bool ok = false;
    const int v = request.queryValue(key).toInt(&ok);
    return ok ? v : fallback;
}

// The reply layout: per stream one "status", "login" and "category_title",
// and two "embed_enabled" and "language" elements, the second of each pair in
// the nested channel element.
QByteArray streamsXml(const ServiceContext &ctx, const QList<const JustinStream *> &streams) {
    QByteArray out;
    // The writer escapes markup characters such as "<" and "&" itself; xmlSafe is only needed for
    // the characters that no escaping can carry in XML 1.0.
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("streams"));
    const QString site = ctx.addresses.justinSiteBase();
    for (const JustinStream *s : streams) {
        const QString channelUrl = site + QLatin1Char('/') + urlComponent(s->login);
        xml.writeStartElement(QStringLiteral("stream"));
        xml.writeTextElement(QStringLiteral("name"),
                             QStringLiteral("live_user_") + xmlSafe(s->login));
        // These two have to come before the channel element opens. A reader that goes by the order
        // of equal names takes the first as the stream's and the second as the channel's.
        xml.writeTextElement(QStringLiteral("embed_enabled"), xmlSafe(s->embedEnabled));
        xml.writeTextElement(QStringLiteral("language"), xmlSafe(s->language));
        xml.writeTextElement(QStringLiteral("id"), QString::number(s->id));
        // Despite its name, the element carries the number of viewers.
        xml.writeTextElement(QStringLiteral("channel_count"), QString::number(s->viewers));
        xml.writeTextElement(QStringLiteral("stream_type"), QStringLiteral("live"));
        xml.writeTextElement(QStringLiteral("video_width"), QStringLiteral("640"));
        xml.writeTextElement(QStringLiteral("video_height"), QStringLiteral("360"));
        xml.writeStartElement(QStringLiteral("channel"));
        // The channel's own flag is always on: only the stream's flag tells
        // whether this stream may be embedded.
        xml.writeTextElement(QStringLiteral("embed_enabled"), QStringLiteral("true"));
        xml.writeTextElement(QStringLiteral("language"), xmlSafe(s->channelLanguage));
        // Stream 42 gets channel id 5000042. While stream ids stay from 0 to 4999999, no channel
        // id can equal a stream id in the same reply.
        xml.writeTextElement(QStringLiteral("id"), QString::number(s->id + 5000000));
        xml.writeTextElement(QStringLiteral("login"), xmlSafe(s->login));
        xml.writeTextElement(QStringLiteral("status"), xmlSafe(s->status));
        xml.writeTextElement(QStringLiteral("category"), xmlSafe(s->category));
        xml.writeTextElement(QStringLiteral("category_title"), xmlSafe(s->categoryTitle));
        xml.writeTextElement(QStringLiteral("subcategory"), xmlSafe(s->subcategory));
        xml.writeTextElement(QStringLiteral("subcategory_title"), xmlSafe(s->subcategoryTitle));
        // The same flag that matchesList tests for category=featured.
        xml.writeTextElement(QStringLiteral("producer"),
                             s->featured ? QStringLiteral("true") : QStringLiteral("false"));
        xml.writeTextElement(QStringLiteral("channel_url"), channelUrl);
        xml.writeTextElement(QStringLiteral("screen_cap_url_small"),
                             site + QStringLiteral("/previews/") + urlComponent(s->login) +
                                 QStringLiteral(".png"));
        xml.writeEndElement(); // channel
        xml.writeEndElement(); // stream
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

HttpResponse xmlResponse(const QByteArray &xml) {
    HttpResponse r = HttpResponse::text(xml, "application/xml; charset=utf-8");
    // A cache may keep the reply but has to check with the server before using it again, so a list
    // is not shown from an old copy unasked.
    addHeader(r.headers, "Cache-Control", "no-cache");
    return r;
}

// All filters given must hold together: category=featured&language=en keeps featured streams whose
// own language is en. The channel's language plays no part. An absent or empty parameter filters
// nothing.
bool matchesList(const JustinStream &s, const HttpRequest &request) {
    if (request.hasQuery(QStringLiteral("category"))) {
        const QString c = request.queryValue(QStringLiteral("category"));
        // "featured" is the producers' list, across all categories.
        if (c == QLatin1String("featured") ? !s.featured : (!c.isEmpty() && s.category != c))
            return false;
    }
    const QString sub = request.queryValue(QStringLiteral("subcategory"));
    if (!sub.isEmpty() && s.subcategory != sub)
        return false;
    const QString lang = request.queryValue(QStringLiteral("language"));
    if (!lang.isEmpty() && s.language != lang)
        return false;
    return true;
}

// "channel=name1,name2,...": only those channels (the ones on the air among them).
QSet<QString> namedChannels(const HttpRequest &request) {
    QSet<QString> names;
    const QStringList parts =
        request.queryValue(QStringLiteral("channel")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : parts)
        if (!name.trimmed().isEmpty())
            names.insert(name.trimmed().toLower());
    return names;
}

HttpResponse streamList(const ServiceContext &ctx, const HttpRequest &request) {
    const int limit = qBound(1, intQuery(request, QStringLiteral("limit"), DefaultLimit), MaxLimit);
    const int offset = qMax(0, intQuery(request, QStringLiteral("offset"), 0));
    const bool byName = request.hasQuery(QStringLiteral("channel"));
    const QSet<QString> names = namedChannels(request);
    QList<const JustinStream *> page;
    int matched = 0;
    for (const JustinStream &s : ctx.catalogue.justin()) {
        // An offline channel is not in the list at all, as on the real site.
        if (!ctx.isLive(s) || !matchesList(s, request))
            continue;
        if (byName && !names.contains(s.login.toLower()))
            continue;
        if (matched++ < offset)
            continue;
        page.append(&s);
        if (page.size() >= limit)
            break;
    }
    return xmlResponse(streamsXml(ctx, page));
}

HttpResponse search(const ServiceContext &ctx, const HttpRequest &request) {
    static const QString prefix = QStringLiteral("/api/stream/search/");
    QString text = request.path.mid(prefix.size());
    if (!text.endsWith(QLatin1String(".xml")))
        return HttpResponse::error(404);
    text.chop(4);
    text = text.trimmed();
    const int limit = qBound(1, intQuery(request, QStringLiteral("limit"), DefaultLimit), MaxLimit);
    QList<const JustinStream *> found;
    if (!text.isEmpty())
        for (const JustinStream &s : ctx.catalogue.justin()) {
            if (!ctx.isLive(s))
                continue;
            if (s.login.contains(text, Qt::CaseInsensitive) ||
                s.status.contains(text, Qt::CaseInsensitive))
                found.append(&s);
            if (found.size() >= limit)
                break;
        }
    return xmlResponse(streamsXml(ctx, found));
}

// ------------------------------------------------------------ chat

struct ChatScript {
    // Has no initial value: chatEvents must set it before the first call of nextChatMessage.
    quint64 state;
    int count = 0;
};

QByteArray chatEvent(const QJsonObject &message) {
    // One server-sent event: a data line and the blank line that ends it. Compact JSON puts no
    // line breaks between its parts and escapes those inside strings, so a message cannot break up
    // its own event.
    return "data: " + QJsonDocument(message).toJson(QJsonDocument::Compact) + "\n\n";
}

QJsonObject nextChatMessage(ChatScript &script, const QString &channel) {
    static const QStringList nicks = {QStringLiteral("pixelpanda"), QStringLiteral("moonwalker"),
                                      QStringLiteral("kat_92"),     QStringLiteral("DJ_Nova"),
                                      QStringLiteral("lurker"),     QStringLiteral("bob"),
                                      QStringLiteral("Müller"),     QStringLiteral("sakura"),
                                      QStringLiteral("el_tigre"),   QStringLiteral("night_owl")};
    static const QStringList colors = {QStringLiteral("#c62828"), QStringLiteral("#1565c0"),
                                       QStringLiteral("#2e7d32"), QStringLiteral("#6a1b9a"),
                                       QStringLiteral("#ef6c00"), QStringLiteral("#00838f")};
    static const QStringList lines = {QStringLiteral("hello everyone!"),
                                      QStringLiteral("this stream is great"),
                                      QStringLiteral("lol"),
                                      QStringLiteral("greetings from Lisbon"),
                                      QStringLiteral("what song is this?"),
                                      QStringLiteral("lag again..."),
                                      QStringLiteral("first time here, nice channel"),
                                      QStringLiteral("¡hola a todos!"),
                                      QStringLiteral("привет из Москвы"),
                                      QStringLiteral("<b>no html here</b>"),
                                      QStringLiteral("can you say hi to my sister?"),
                                      QStringLiteral("HD looks amazing today"),
                                      QStringLiteral("brb"),
                                      QStringLiteral("follow the channel for more"),
                                      QStringLiteral("%1 is the best")};
    // Linear congruential steps: the same conversation for the same channel.
    auto step = [&script] {
        // The product wraps at 64 bits, as intended for unsigned arithmetic. The low bits of such
        // a generator repeat after short periods, so the upper 31 are used. The remainder lies
        // between 0 and 1000002, so it fits an int and is never negative, which the list indexes
        // below depend on.
        script.state = script.state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((script.state >> 33) % 1000003);
    };
    ++script.count;
    // The speaker is drawn before the line; swapping the two draws would change every
    // conversation.
    const int who = step() % nicks.size();
    QString line = lines[step() % lines.size()];
    // A plain replace leaves lines without the marker as they are, where arg() would warn about a
    // missing place marker.
    line.replace(QLatin1String("%1"), channel);
    return QJsonObject{{QStringLiteral("nick"), nicks[who]},
                       {QStringLiteral("color"), colors[who % colors.size()]},
                       {QStringLiteral("text"), line}};
}

HttpResponse chatEvents(const ServiceContext &ctx, const HttpRequest &request) {
    const QString channel = request.queryValue(QStringLiteral("channel"));
    // A timer interval of 0 would fire on each pass of the event loop; anything under 10 ms is
    // raised to 10.
    const int interval = qMax(10, ctx.chatIntervalMs);
    HttpResponse r;
    r.contentType = "text/event-stream; charset=utf-8";
    // The function runs only after this handler has returned, so it captures copies of the channel
    // and the interval and no reference to ctx or request.
    r.stream = [channel, interval](StreamWriter *writer) {
        // Each listener gets a script of its own, started from the channel's hash, so someone who
        // joins later still hears the conversation from its first line. The timer's callback holds
        // the shared pointer, which keeps the script alive between messages.
        auto script = std::make_shared<ChatScript>();
        script->state = quint64(qHash(channel)) | 1ULL;
        // Tells the client to wait 3000 ms before it reconnects. Events carry no ids, so a
        // reconnected client starts again with the welcome.
        writer->write("retry: 3000\n\n");
        writer->write(chatEvent(QJsonObject{
            {QStringLiteral("system"), true},
            {QStringLiteral("text"), QStringLiteral("Welcome to %1's chat room!").arg(channel)}}));
        // As the writer's child, the timer is deleted with it, and so the callback cannot run with
        // a dangling writer pointer.
        auto *timer = new QTimer(writer);
        QObject::connect(timer, &QTimer::timeout, writer, [writer, script, channel] {
            writer->write(chatEvent(nextChatMessage(*script, channel)));
        });
        timer->start(interval);
    };
    return r;
}

HttpResponse chatEmbed(const ServiceContext &ctx, const HttpRequest &request) {
    static const QString tpl = resourceText(QStringLiteral("chat.html"));
    const QString channel = request.queryValue(QStringLiteral("channel"));
    if (channel.isEmpty())
        return notFoundPage(QStringLiteral("No chat room was named."));
    // A channel missing from the catalogue still gets its chat room, just without a viewer count;
    // chatEvents does not look the name up either.
    const JustinStream *s = ctx.catalogue.findJustin(channel);
    const QString viewers = s ? QStringLiteral("%1 viewers").arg(s->viewers) : QString();
    return HttpResponse::html(renderTemplate(
        tpl, {{QStringLiteral("channel"), channel}, {QStringLiteral("viewers"), viewers}}));
}

HttpResponse siteHome(const ServiceContext &ctx) {
    QString body = QStringLiteral("<h2>Live now</h2><ul>");
    int n = 0;
    for (const JustinStream &s : ctx.catalogue.justin()) {
        // The login is encoded for the URL first and escaped for the attribute second, because a
        // browser undoes the two in the opposite order.
        body += QStringLiteral("<li><a href=\"/") + htmlEscape(urlComponent(s.login)) +
                QStringLiteral("\">") + htmlEscape(s.login) + QStringLiteral("</a> - ") +
                htmlEscape(s.status.trimmed()) + QStringLiteral("</li>");
        // Counted after the entry is added, so the list stops at exactly 50.
        if (++n == 50)
            break;
    }
    body += QStringLiteral("</ul>");
    return simplePage(QStringLiteral("Justin.tv"), QStringLiteral("Justin.tv"),
                      QStringLiteral("Live video for everyone"), body, QStringLiteral("#4b367c"));
}

HttpResponse channelPage(const ServiceContext &ctx, const QString &login) {
    const JustinStream *s = ctx.catalogue.findJustin(login);
    if (!s)
        return notFoundPage(QStringLiteral("The channel \"%1\" does not exist.").arg(login));
    const QString body =
        QStringLiteral("<p>") + htmlEscape(s->status.trimmed()) +
        QStringLiteral("</p><p>Category: ") + htmlEscape(s->categoryTitle) +
        QStringLiteral(" &middot; Language: ") + htmlEscape(s->language) +
        QStringLiteral(" &middot; ") + QString::number(s->viewers) +
        QStringLiteral(" viewers</p><canvas class=\"card\" id=\"card\"></canvas><script>") +
        testCardScript() +
        QStringLiteral("</script><script>VexoTestCard.start(document.getElementById('card'), ") +
        jsonForScript(QJsonObject{{QStringLiteral("name"), s->login},
                                  {QStringLiteral("service"), QStringLiteral("Justin.tv")},
                                  {QStringLiteral("subtitle"), s->status.trimmed()}}) +
        QStringLiteral(
            ");</script><h2>Chat</h2><iframe class=\"chat\" src=\"/chat/embed?channel=") +
        htmlEscape(urlComponent(s->login)) + QStringLiteral("\"></iframe>");
    return simplePage(s->login + QStringLiteral(" - Justin.tv"), s->login,
                      ctx.isLive(*s) ? QStringLiteral("Live on Justin.tv")
                                     : QStringLiteral("Offline on Justin.tv"),
                      body, QStringLiteral("#4b367c"));
}

} // namespace

HttpResponse handleJustinApi(const ServiceContext &ctx, const HttpRequest &request) {
    if (request.path == QLatin1String("/api/stream/list.xml"))
        return streamList(ctx, request);
    // The prefix test must stay in step with the prefix that search cuts off.
    if (request.path.startsWith(QLatin1String("/api/stream/search/")))
        return search(ctx, request);
    return HttpResponse::error(404);
}

HttpResponse handleJustinSite(const ServiceContext &ctx, const HttpRequest &request) {
    const QString &path = request.path;
    if (path == QLatin1String("/"))
        return siteHome(ctx);
    if (path == QLatin1String("/chat/embed"))
        return chatEmbed(ctx, request);
    if (path == QLatin1String("/chat/events"))
        return chatEvents(ctx, request);
    if (isMediaPath(path))
        return serveMedia(ctx, request);
    // What is left with a single segment is taken for a login: "/bob" opens the channel bob,
    // "/bob/x" does not. The path is decoded, so "/bob%2Fx" counts as two segments as well. Any
    // new one-segment page has to be tested before this point, or it is looked up as a channel.
    const QString login = path.mid(1);
    if (!login.isEmpty() && !login.contains(QLatin1Char('/')))
        return channelPage(ctx, login);
    return notFoundPage(QStringLiteral("There is no page at this address."));
}

} // namespace vexosvc
