#include "player/download_name.h"

#include <QByteArray>
#include <QList>

#include <cctype>

namespace {

constexpr int kMaxNameBytes = 200;
// An extension longer than this is part of the name, not a type.
constexpr int kMaxExtensionLength = 16;

bool isHiding(char32_t c) {
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Separator_Line || category == QChar::Separator_Paragraph;
}

bool isTrimmed(QChar c) {
    return c == QLatin1Char('.') || c.isSpace();
}

// The first characters of `text` whose UTF-8 fits in `bytes`, never half a
// character.
QString fitUtf8(const QString &text, int bytes) {
    QString out;
    for (const char32_t c : text.toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        if (out.toUtf8().size() + one.toUtf8().size() > bytes)
            break;
        out += one;
    }
    return out;
}

// Percent escapes read once; a "%" that starts none ("100%.txt") stays.
QString decodeEscapes(const QString &text) {
    const QByteArray in = text.toUtf8();
    QByteArray out;
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in.at(i) == '%' && i + 2 < in.size() && isxdigit(uchar(in.at(i + 1))) &&
            isxdigit(uchar(in.at(i + 2)))) {
            out += char(in.mid(i + 1, 2).toInt(nullptr, 16));
            i += 2;
        } else {
            out += in.at(i);
        }
    }
    return QString::fromUtf8(out);
}

} // namespace

QString SafeDownloadName(const QString &suggested) {
    QString name = decodeEscapes(suggested);
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);

    QString kept;
    for (const char32_t c : name.toUcs4())
        if (!isHiding(c))
            kept += QString::fromUcs4(&c, 1);
    qsizetype start = 0;
    while (start < kept.size() && isTrimmed(kept.at(start)))
        ++start;
    qsizetype end = kept.size();
    while (end > start && isTrimmed(kept.at(end - 1)))
        --end;
    kept = kept.mid(start, end - start);
    if (kept.isEmpty())
        return QStringLiteral("download");

    if (kept.toUtf8().size() <= kMaxNameBytes)
        return kept;
    const qsizetype dot = kept.lastIndexOf(QLatin1Char('.'));
    const QString extension =
        dot > 0 && kept.size() - dot <= kMaxExtensionLength + 1 ? kept.mid(dot) : QString();
    const QString stem = extension.isEmpty() ? kept : kept.left(dot);
    return fitUtf8(stem, kMaxNameBytes - int(extension.toUtf8().size())).trimmed() + extension;
}
