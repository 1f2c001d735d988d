#include "player/page_texts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace PageTexts {

const QStringList &TopChannelsTexts() {
    static const QStringList texts = {
        QStringLiteral("Top Channels"), QStringLiteral("Click a channel to watch it"),
        QStringLiteral("LIVE"),         QStringLiteral("No channels to show."),
        QStringLiteral("Previous"),     QStringLiteral("Next"),
        QStringLiteral("Page %1")};
    return texts;
}

QString TranslationScript(const QHash<QString, QString> &translations) {
    QJsonObject map;
    for (auto it = translations.begin(); it != translations.end(); ++it)
        map.insert(it.key(), it.value());
    // textContent, never HTML: a language file's text stays text.
    return QStringLiteral("(function (t) { try {"
                          " document.querySelectorAll('[data-vexo-text]').forEach(function (e) {"
                          "  var k = e.getAttribute('data-vexo-text');"
                          "  if (!Object.prototype.hasOwnProperty.call(t, k)) return;"
                          "  var a = e.getAttribute('data-vexo-arg');"
                          "  e.textContent = a === null ? t[k] : t[k].split('%1').join(a);"
                          " });"
                          " } catch (e) {} })(") +
           QString::fromUtf8(QJsonDocument(map).toJson(QJsonDocument::Compact)) +
           QStringLiteral(");");
}

} // namespace PageTexts
