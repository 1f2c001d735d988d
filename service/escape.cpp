/*
 * Independent, stateless text filters for values placed in pages. The HTML and JSON ones copy the
 * input character by character, swapping the few that matter in that context; the URL ones rely on
 * QUrl to encode or to judge an address.
 */
#include "escape.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

namespace vexosvc {

QString htmlEscape(const QString &text) {
    QString out;
    out.reserve(text.size() + text.size() / 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        // Inserted entities are never rescanned, so each "&" is escaped once per call; calling
        // twice turns "&lt;" into "&amp;lt;".
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString urlComponent(const QString &text) {
    // The encoded form is pure ASCII, so Latin-1 loses nothing: "a b/c" gives "a%20b%2Fc".
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

QString jsonForScript(const QJsonValue &value) {
    // Wrap in an array so scalars serialise too, then strip the brackets.
    const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    const QString inner = QString::fromUtf8(json.mid(1, json.size() - 2));
    QString out;
    out.reserve(inner.size());
    for (const QChar c : inner) {
        switch (c.unicode()) {
        // In JSON these characters occur only inside strings, so the replacements leave the parsed
        // value unchanged.
        case '<':
            out += QLatin1String("\\u003c");
            break;
        case '>':
            out += QLatin1String("\\u003e");
            break;
        case '&':
            out += QLatin1String("\\u0026");
            break;
        case 0x2028:
            out += QLatin1String("\\u2028");
            break;
        case 0x2029:
            out += QLatin1String("\\u2029");
            break;
        default:
            out += c;
        }
    }
    return out;
}

QString httpUrlOrEmpty(const QString &url) {
    const QUrl parsed(url, QUrl::StrictMode);
    // A relative address such as "/a.png" is valid but has no host.
    if (!parsed.isValid() || parsed.host().isEmpty())
        return {};
    const QString scheme = parsed.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    // Returned as given, so an "&" in a query still needs htmlEscape inside an attribute.
    return url;
}

} // namespace vexosvc
