#pragma once

#include <QJsonValue>
#include <QString>

namespace vexosvc {

// Every value that reaches a page goes through one of these, chosen by where
// it lands. Channel titles are user content on the real sites; a title must
// never become markup or script here.

// HTML text and double- or single-quoted attribute values.
QString htmlEscape(const QString &text);
// A URL query value or path segment: everything but RFC 3986 unreserved
// characters is percent-encoded (UTF-8).
QString urlComponent(const QString &text);
// A JSON value that can sit inside a <script> element: besides JSON's own
// escaping, "<", ">", "&" and the two JavaScript line separators are written
// as \u escapes so the text can neither close the element nor break a string.
QString jsonForScript(const QJsonValue &value);
// The address itself when it is an absolute http(s) URL, else empty: keeps
// "javascript:" and friends out of src/href attributes.
QString httpUrlOrEmpty(const QString &url);

} // namespace vexosvc
