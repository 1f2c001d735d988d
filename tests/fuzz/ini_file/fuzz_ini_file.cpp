// The ini engine on any bytes: read, write back what was read, read again.
#include "fuzz_support.h"

#include "components/ini_file.h"

#include <QFile>

#include <optional>
#include <utility>
#include <vector>

namespace {

using Key = std::pair<QString, QString>; // section, ident

// Every "[section]" / "ident=" pair the text could hold; the document alone
// decides which of them it finds.
std::vector<Key> candidateKeys(const QByteArray &bytes) {
    std::vector<Key> keys;
    QString section;
    bool inSection = false;
    for (const QByteArray &rawLine : bytes.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            const int close = line.lastIndexOf(QLatin1Char(']'));
            if (close > 0) {
                section = line.mid(1, close - 1);
                inSection = true;
            }
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq > 0 && keys.size() < 64)
            keys.emplace_back(section, line.left(eq));
    }
    return keys;
}

// What a write does to a value taken from outside: no line of its own.
QString oneLine(QString s) {
    for (QChar &c : s)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
            c = QLatin1Char(' ');
    return s;
}

// Blanks (space, tab) at the ends never count.
QString trimBlanks(const QString &s) {
    qsizetype b = 0, e = s.size();
    while (b < e && (s.at(b) == QLatin1Char(' ') || s.at(b) == QLatin1Char('\t')))
        ++b;
    while (e > b && (s.at(e - 1) == QLatin1Char(' ') || s.at(e - 1) == QLatin1Char('\t')))
        --e;
    return s.mid(b, e - b);
}

// Names a new entry can be written under and found by again: an ident that
// would start a comment or a header, or a name that a write has to change,
// is not one.
bool writable(const Key &k) {
    for (const QString &s : {k.first, k.second})
        if (s.contains(QLatin1Char('\r')) || s.contains(QChar(0)))
            return false;
    const QString ident = trimBlanks(k.second);
    return !ident.startsWith(QLatin1Char(';')) && !ident.startsWith(QLatin1Char('['));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const IniDocument doc = IniDocument::fromBytes(bytes);
    // Untouched, every byte comes back.
    FUZZ_CHECK_EQ(doc.toBytes(), bytes);

    const std::vector<Key> keys = candidateKeys(bytes);
    std::vector<std::optional<QString>> raw, cooked;
    for (const Key &k : keys) {
        raw.push_back(doc.rawValue(k.first, k.second));
        cooked.push_back(doc.value(k.first, k.second));
        FUZZ_CHECK_EQ(raw.back().has_value(), cooked.back().has_value());
        if (cooked.back())
            FUZZ_CHECK(cooked.back()->size() <= IniDocument::kMaxValueLength);
    }

    // Writing back what was read changes no value and no section.
    IniDocument written = doc;
    for (std::size_t i = 0; i < keys.size(); ++i)
        if (raw[i])
            written.setValue(keys[i].first, keys[i].second, *raw[i]);
    const IniDocument reread = IniDocument::fromBytes(written.toBytes());
    FUZZ_CHECK(reread.sectionNames() == doc.sectionNames());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const std::optional<QString> again = reread.rawValue(keys[i].first, keys[i].second);
        FUZZ_CHECK_EQ(again.has_value(), raw[i].has_value());
        if (raw[i])
            FUZZ_CHECK_EQ(*again, trimBlanks(oneLine(*raw[i])));
    }

    // A new value under any names reads back (as one line, blanks at the
    // ends not counting) and leaves the others alone.
    if (!keys.empty() && writable(keys[size % keys.size()])) {
        const Key &k = keys[size % keys.size()];
        IniDocument changed = doc;
        const QString newValue = QStringLiteral("v") + k.second + QStringLiteral("v");
        changed.setValue(k.first, k.second, newValue);
        const IniDocument back = IniDocument::fromBytes(changed.toBytes());
        const QString expected = trimBlanks(oneLine(newValue));
        FUZZ_CHECK(back.rawValue(k.first, k.second).has_value());
        FUZZ_CHECK_EQ(*back.rawValue(k.first, k.second), expected);
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (QString::compare(keys[i].first.trimmed(), k.first.trimmed(), Qt::CaseInsensitive) ==
                    0 &&
                QString::compare(keys[i].second.trimmed(), k.second.trimmed(),
                                 Qt::CaseInsensitive) == 0)
                continue;
            const std::optional<QString> other = back.rawValue(keys[i].first, keys[i].second);
            FUZZ_CHECK_EQ(other.has_value(), raw[i].has_value());
            if (raw[i])
                FUZZ_CHECK_EQ(*other, *raw[i]);
        }

        // Erasing a section takes all of it and nothing of the others.
        IniDocument erased = doc;
        const bool had = doc.hasSection(k.first);
        FUZZ_CHECK_EQ(erased.eraseSection(k.first), had);
        FUZZ_CHECK(!erased.hasSection(k.first));
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (QString::compare(keys[i].first.trimmed(), k.first.trimmed(), Qt::CaseInsensitive) ==
                0)
                continue;
            const std::optional<QString> other = erased.rawValue(keys[i].first, keys[i].second);
            FUZZ_CHECK_EQ(other.has_value(), raw[i].has_value());
            if (raw[i])
                FUZZ_CHECK_EQ(*other, *raw[i]);
        }
    }

    // The same through the file calls, on a file of this process; files are
    // slow, so for one input in four.
    if (size % 4 != 0)
        return 0;
    static const QString path = fuzzsupport::tempDir() + QStringLiteral("/fuzz.ini");
    {
        QFile f(path);
        FUZZ_CHECK(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK_EQ(f.write(bytes), qint64(bytes.size()));
    }
    FUZZ_CHECK(PrivateProfile::ReadSectionNames(path) ==
               PrivateProfile::FitSectionNameBuffer(doc.sectionNames()));
    for (std::size_t i = 0; i < keys.size() && i < 8; ++i) {
        const QString got =
            PrivateProfile::ReadString(path, keys[i].first, keys[i].second, QStringLiteral("\x01"));
        FUZZ_CHECK_EQ(got, cooked[i].value_or(QStringLiteral("\x01")));
    }
    if (!keys.empty() && raw[0]) {
        PrivateProfile::WriteString(path, keys[0].first, keys[0].second, *raw[0]);
        IniDocument onDisk;
        FUZZ_CHECK(IniDocument::load(path, onDisk));
        FUZZ_CHECK_EQ(*onDisk.rawValue(keys[0].first, keys[0].second),
                      trimBlanks(oneLine(*raw[0])));
    }
    return 0;
}
