/*
 * Encodes one short text in several ways and checks that DecodeXmlDocument gives back exactly that
 * text, or no value when the bytes end inside a character. The helpers build the 16-bit and 32-bit
 * forms, and the table adds byte-order marks, declarations and stray endings.
 */
#include "core/xml_text.h"

#include <QList>

#include <gtest/gtest.h>

#include <optional>

namespace {

// Copies the string's units as they lie in memory, so the result is little-endian on a
// little-endian host. The size counts 16-bit units: the emoji is two of them and takes four bytes.
QByteArray utf16le(const QString &text) {
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray utf16be(const QString &text) {
    QByteArray out = utf16le(text);
    for (qsizetype i = 0; i + 1 < out.size(); i += 2)
        std::swap(out[i], out[i + 1]);
    return out;
}

// Works on whole code points, so a surrogate pair becomes one value: U+1F600 is written as 00 F6
// 01 00, lowest byte first.
QByteArray utf32le(const QString &text) {
    QByteArray out;
    for (const uint c : text.toUcs4())
        for (int shift = 0; shift < 32; shift += 8)
            out += char((c >> shift) & 0xFF);
    return out;
}

} // namespace

// A document is decoded by its own encoding, or is no document: bytes that
// stop in the middle of a character are not in any encoding.
TEST(XmlText, ADocumentDecodesByItsEncodingOrNotAtAll) {
    const QString doc = QString::fromUtf8("<a>é😀</a>");
    // Without a mark, a 16-bit document is known by its declaration's "<?".
    const QString declared = "<?xml version='1.0'?>" + doc;
    // Marks that contain zero bytes are given with their length, because a plain C string would
    // end at the first zero. FF FE opens both the UTF-16LE and the UTF-32LE mark, so the two zeros
    // after it have to be taken into account.
    const struct {
        const char *what;
        QByteArray bytes;
        std::optional<QString> text;
    } cases[] = {
        {"UTF-8", doc.toUtf8(), doc},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + doc.toUtf8(), doc},
        {"UTF-8 with two marks", "\xEF\xBB\xBF\xEF\xBB\xBF" + doc.toUtf8(), QChar(0xFEFF) + doc},
        {"UTF-8 ending in part of a character", doc.toUtf8() + "\xC3", std::nullopt},
        {"UTF-16LE with its mark", "\xFF\xFE" + utf16le(doc), doc},
        {"UTF-16BE with its mark", "\xFE\xFF" + utf16be(doc), doc},
        {"UTF-16LE without a mark", utf16le(declared), declared},
        {"UTF-16LE ending in half a character", "\xFF\xFE" + utf16le(doc) + "\n", std::nullopt},
        {"UTF-16BE without a mark", utf16be(declared), declared},
        {"UTF-16BE without a mark, ending in half a character", utf16be(declared) + '\0',
         std::nullopt},
        {"UTF-32LE with its mark", QByteArray("\xFF\xFE\0\0", 4) + utf32le(doc), doc},
        {"UTF-32LE ending in part of a character",
         QByteArray("\xFF\xFE\0\0", 4) + utf32le(doc) + QByteArray("\n\0", 2), std::nullopt},
        {"Latin-1 as declared", "<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>",
         QString::fromUtf8("<?xml version='1.0' encoding='ISO-8859-1'?><a>é</a>")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DecodeXmlDocument(c.bytes), c.text);
    }
}
