#include "core/xml_text.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace {

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size()))
        return false;
    qsizetype i = 0;
    for (const unsigned char b : prefix)
        if (static_cast<unsigned char>(bytes.at(i++)) != b)
            return false;
    return true;
}

// The encoding a document names in its declaration, read from its first
// bytes (which an ASCII-compatible document writes in ASCII); empty when it
// names none.
QByteArray declaredEncoding(const QByteArray &bytes) {
    static const QRegularExpression declaration(
        QStringLiteral("^<\\?xml[ \\t\\r\\n][^>]*?[ \\t\\r\\n]encoding[ \\t\\r\\n]*=[ \\t\\r\\n]*"
                       "(?:\"([A-Za-z][A-Za-z0-9._-]*)\"|'([A-Za-z][A-Za-z0-9._-]*)')"));
    const QRegularExpressionMatch m =
        declaration.match(QString::fromLatin1(bytes.left(qMin<qsizetype>(bytes.size(), 512))));
    if (!m.hasMatch())
        return {};
    return (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toLatin1();
}

// `unit`: the bytes per code unit, when the decoder does not itself notice a
// document that ends in part of one.
std::optional<QString> decode(QStringDecoder &&decoder, const QByteArray &bytes, qsizetype skip = 0,
                              qsizetype unit = 1) {
    if (!decoder.isValid() || (bytes.size() - skip) % unit != 0)
        return std::nullopt;
    QString text = decoder(QByteArrayView(bytes).sliced(skip));
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<QString> DecodeXmlDocument(const QByteArray &bytes) {
    using E = QStringConverter::Encoding;
    // The mark, if any, is taken off here; a decoder left to itself would
    // also drop a second one, which is a character of the document.
    const auto strict =
        QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return decode(QStringDecoder(E::Utf8, strict), bytes, 3);
    if (startsWith(bytes, {0x00, 0x00, 0xFE, 0xFF}))
        return decode(QStringDecoder(E::Utf32BE, strict), bytes, 4, 4);
    if (startsWith(bytes, {0xFF, 0xFE, 0x00, 0x00}))
        return decode(QStringDecoder(E::Utf32LE, strict), bytes, 4, 4);
    if (startsWith(bytes, {0xFE, 0xFF}))
        return decode(QStringDecoder(E::Utf16BE, strict), bytes, 2, 2);
    if (startsWith(bytes, {0xFF, 0xFE}))
        return decode(QStringDecoder(E::Utf16LE, strict), bytes, 2, 2);
    if (startsWith(bytes, {0x3C, 0x00, 0x3F, 0x00}))
        return decode(QStringDecoder(E::Utf16LE, strict), bytes, 0, 2);
    if (startsWith(bytes, {0x00, 0x3C, 0x00, 0x3F}))
        return decode(QStringDecoder(E::Utf16BE, strict), bytes, 0, 2);
    const QByteArray named = declaredEncoding(bytes);
    if (named.isEmpty())
        return decode(QStringDecoder(E::Utf8, strict), bytes);
    // A document in UTF-16 without a mark starts as above; one that names
    // a 16-bit encoding while its bytes are ASCII-compatible contradicts
    // itself.
    if (named.toLower().startsWith("utf-16") || named.toLower().startsWith("utf-32"))
        return std::nullopt;
    return decode(QStringDecoder(named.constData(), strict), bytes);
}

QString TrimReplyText(const QString &text) {
    auto trimmed = [](QChar c) { return c.unicode() <= 0x20 || c.unicode() == 0x7F; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && trimmed(text.at(begin)))
        ++begin;
    while (end > begin && trimmed(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}
