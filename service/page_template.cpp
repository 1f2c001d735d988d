/*
 * Turns compiled-in templates into finished text in two steps: resourceText loads a template by
 * name, and renderTemplate walks it once, copying literal text and filling each placeholder with
 * its escaped value. Neither reports failure to its caller: a missing resource, value or escaping
 * kind is logged and leaves empty text in its place.
 */
#include "page_template.h"

#include "escape.h"

#include <QFile>
#include <QJsonValue>
#include <QtDebug>

// The pages live in a static library, whose resource initialiser nothing would
// pull in on its own; Q_INIT_RESOURCE must be used outside any namespace.
static void initServiceResources() {
    Q_INIT_RESOURCE(service);
}

namespace vexosvc {

QString renderTemplate(const QString &tpl, const QHash<QString, QString> &values) {
    QString out;
    out.reserve(tpl.size() * 2);
    qsizetype pos = 0;
    while (true) {
        const qsizetype open = tpl.indexOf(QLatin1String("{{"), pos);
        if (open < 0) {
            out += QStringView(tpl).mid(pos);
            break;
        }
        const qsizetype close = tpl.indexOf(QLatin1String("}}"), open + 2);
        // An opening mark that is never closed counts as literal text, so the rest is copied
        // unchanged.
        if (close < 0) {
            out += QStringView(tpl).mid(pos);
            break;
        }
        out += QStringView(tpl).mid(pos, open - pos);
        const QString placeholder = tpl.mid(open + 2, close - open - 2);
        // In {{h:title}} the colon is at 1, giving kind "h" and key "title". Without a colon the
        // kind stays empty, and the placeholder is dropped below with a warning.
        const qsizetype colon = placeholder.indexOf(QLatin1Char(':'));
        const QString kind = colon < 0 ? QString() : placeholder.left(colon);
        const QString key = colon < 0 ? placeholder : placeholder.mid(colon + 1);
        if (!values.contains(key))
            qWarning("vexo-service: template value '%s' missing", qPrintable(key));
        const QString value = values.value(key);
        if (kind == QLatin1String("h"))
            out += htmlEscape(value);
        else if (kind == QLatin1String("u"))
            out += htmlEscape(urlComponent(value));
        else if (kind == QLatin1String("j"))
            out += jsonForScript(QJsonValue(value));
        else if (kind == QLatin1String("raw"))
            out += value;
        else
            qWarning("vexo-service: placeholder '%s' has no escaping kind",
                     qPrintable(placeholder));
        // The scan moves on through the template, not the output, so braces inside an inserted
        // value are not expanded.
        pos = close + 2;
    }
    return out;
}

QString resourceText(const QString &name) {
    // A static initialiser runs once, so the resources are registered before the first lookup and
    // not again.
    static const bool initialised = (initServiceResources(), true);
    (void)initialised;
    QFile file(QStringLiteral(":/vexo-service/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("vexo-service: resource '%s' missing", qPrintable(name));
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

} // namespace vexosvc
