#pragma once

#include <QHash>
#include <QString>

namespace vexosvc {

// Fills a page template. A placeholder names its escaping with its key:
//   {{h:key}}   HTML text or quoted attribute value
//   {{u:key}}   URL component, then HTML-escaped (for href/src values)
//   {{j:key}}   a JSON string literal safe inside <script>
//   {{raw:key}} trusted markup built by our own code
// so a page cannot echo a value without saying how it is escaped.
QString renderTemplate(const QString &tpl, const QHash<QString, QString> &values);

// A template from the compiled-in resources (":/vexo-service/<name>").
QString resourceText(const QString &name);

} // namespace vexosvc
