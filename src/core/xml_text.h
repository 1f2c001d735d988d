#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What the readers of the services' XML replies (the stream list, the search
// reply) share, so that both read a document the same way.

// The characters of an XML document, decoded as the XML rules say: by its
// byte-order mark, else by the pattern of its first bytes (UTF-16 without a
// mark), else by the encoding its declaration names, else as UTF-8. Nothing
// when that encoding is unknown or the bytes are not written in it: a
// conforming reader refuses such a document, where a lenient one would hand
// on U+FFFD in place of what the bytes meant. The byte-order mark is not
// part of the characters; a second one is.
std::optional<QString> DecodeXmlDocument(const QByteArray &bytes);

// A text of a reply as shown in a list: white space and control characters
// (DEL among them) at both ends go, everything inside stays. A text that
// leaves nothing is no line.
QString TrimReplyText(const QString &text);
