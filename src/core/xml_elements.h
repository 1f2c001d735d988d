#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <vector>

// The services' XML replies (the stream list, the search reply) are read by
// the texts of a few elements found anywhere in the document, each name's
// elements in document order. Elements go by their qualified names, as a
// look-up by tag name finds them ("x:status" is no status), and the text of
// an element is all the character data below it, CDATA sections included,
// comments and processing instructions not.
struct XmlElementTexts {
    // False: not a well-formed document, bytes not in the document's own
    // encoding, or a root of another name (a network's sign-in page, which
    // taken as a reply would read as an empty one).
    bool ok = false;
    // One list per name asked for, in the order asked.
    std::vector<std::vector<QString>> lists;
};

// pugixml reads a reply several times faster than Qt's stream reader, and
// does so wherever it is sure to give the stream reader's answer: plain UTF-8
// without a document type, comments, processing instructions, namespaces or
// unknown references, and the elements read holding plain text. Any other
// document is read by ReadXmlElementTextsStrictly.
XmlElementTexts ReadXmlElementTexts(const QByteArray &bytes, const char *root,
                                    std::initializer_list<const char *> names);

// The same by Qt's stream reader alone, which decides every document by the
// XML rules.
XmlElementTexts ReadXmlElementTextsStrictly(const QByteArray &bytes, const char *root,
                                            std::initializer_list<const char *> names);
