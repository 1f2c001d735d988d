#include "components/ini_file.h"

#include "core/errors.h"
#include "core/log.h"
#include "core/whole_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF");

bool isBlankChar(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

QString trimBlanks(const QString &s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlankChar(s.at(begin)))
        ++begin;
    while (end > begin && isBlankChar(s.at(end - 1)))
        --end;
    return s.mid(begin, end - begin);
}

// One line as text. QString::fromUtf8 would drop a byte-order mark that
// starts the line, so a name beginning with U+FEFF would read differently
// once a write puts it at the start of its line; only the file's own leading
// mark is special, and that one is gone before lines are read.
QString decodeLine(const QByteArray &bytes) {
    // Without a mark at its start a line reads the same either way, and
    // fromUtf8 does not set up a decoder per line.
    if (!bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes);
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool sameName(const QString &a, const QString &b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

QString oneLine(const QString &s) {
    QString out = s;
    for (QChar &c : out) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.isNull())
            c = QLatin1Char(' ');
    }
    return out;
}

QString unquoteAndCut(const QString &raw) {
    QString v = raw;
    if (v.size() >= 2) {
        const QChar first = v.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && v.back() == first)
            v = v.mid(1, v.size() - 2);
    }
    if (v.size() > IniDocument::kMaxValueLength) {
        int cut = IniDocument::kMaxValueLength;
        // Never leave half of a surrogate pair at the end.
        if (v.at(cut - 1).isHighSurrogate())
            --cut;
        v.truncate(cut);
    }
    return v;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray &bytes) {
    IniDocument doc;
    QByteArray body = bytes;
    if (body.startsWith(kUtf8Bom)) {
        doc.bom_ = kUtf8Bom;
        body.remove(0, kUtf8Bom.size());
    }
    qsizetype pos = 0;
    while (pos < body.size()) {
        const qsizetype nl = body.indexOf('\n', pos);
        Line line;
        if (nl < 0) {
            line.text = body.mid(pos);
            pos = body.size();
        } else {
            qsizetype end = nl;
            if (end > pos && body.at(end - 1) == '\r')
                --end;
            line.text = body.mid(pos, end - pos);
            line.eol = body.mid(end, nl + 1 - end);
            pos = nl + 1;
        }
        line.parsed = parseText(line.text);
        doc.lines_.push_back(std::move(line));
    }
    return doc;
}

bool IniDocument::load(const QString &path, IniDocument &out) {
    out = IniDocument();
    QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    out = fromBytes(file.readAll());
    return file.error() == QFileDevice::NoError;
}

QByteArray IniDocument::toBytes() const {
    QByteArray out = bom_;
    for (const Line &line : lines_) {
        out += line.text;
        out += line.eol;
    }
    return out;
}

bool IniDocument::save(const QString &path, QString *why) const {
    QFileInfo info(path);
    QString reason;
    // The owner's write bit as well as access(): as root everything is
    // writable, yet a file the user marked read-only must stay untouched.
    if (info.isDir())
        reason = QStringLiteral("it is a folder");
    else if (info.exists() &&
             (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        reason = QStringLiteral("it is read-only");
    else if (SaveWholeFile(path, toBytes(), &reason))
        return true;
    WriteLog(QStringLiteral("Err - Unable to write to ") + path + QStringLiteral(": ") + reason);
    if (why)
        *why = reason;
    return false;
}

bool IniDocument::loadListed(const QString &path, IniDocument &out) {
    out = IniDocument();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (info.isDir())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read a piece at a time, and stop before the first header whose name no
    // longer fits the list: what follows it can't change any answer about
    // the sections before it (a read finds the first section of a name).
    QByteArray bytes;
    qsizetype scanned = 0;
    int used = 1; // the byte that closes the list
    for (;;) {
        const QByteArray piece = file.read(256 * 1024);
        if (file.error() != QFileDevice::NoError)
            return false;
        const bool atEnd = piece.isEmpty();
        bytes += piece;
        while (scanned < bytes.size()) {
            const qsizetype nl = bytes.indexOf('\n', scanned);
            if (nl < 0 && !atEnd)
                break;
            const qsizetype next = nl < 0 ? bytes.size() : nl + 1;
            qsizetype begin = scanned;
            if (begin == 0 && bytes.startsWith(kUtf8Bom))
                begin = kUtf8Bom.size();
            qsizetype end = nl < 0 ? bytes.size() : nl;
            if (end > begin && bytes.at(end - 1) == '\r')
                --end;
            qsizetype first = begin;
            while (first < end && (bytes.at(first) == ' ' || bytes.at(first) == '\t'))
                ++first;
            // Only a line that opens with a bracket can be a header.
            if (first < end && bytes.at(first) == '[') {
                const Parsed p = parseText(bytes.mid(begin, end - begin));
                if (p.kind == Kind::Header && !p.name.isEmpty()) {
                    const int need = int(p.name.toUtf8().size()) + 1;
                    if (used + need > PrivateProfile::kSectionNamesBufferSize) {
                        bytes.truncate(scanned);
                        out = fromBytes(bytes);
                        return true;
                    }
                    used += need;
                }
            }
            scanned = next;
        }
        if (atEnd)
            break;
    }
    out = fromBytes(bytes);
    return true;
}

IniDocument::Parsed IniDocument::parseText(const QByteArray &bytes) {
    Parsed p;
    const QString text = decodeLine(bytes);
    const QString trimmed = trimBlanks(text);
    if (trimmed.isEmpty() || trimmed.front() == QLatin1Char(';'))
        return p;
    if (trimmed.front() == QLatin1Char('[')) {
        // Up to the last bracket, so that any name we write reads back whole.
        const qsizetype close = trimmed.lastIndexOf(QLatin1Char(']'));
        if (close > 0) {
            p.kind = Kind::Header;
            p.name = trimBlanks(trimmed.mid(1, close - 1));
        }
        return p;
    }
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    if (eq < 0)
        return p;
    p.kind = Kind::Entry;
    p.name = trimBlanks(trimmed.left(eq));
    p.value = trimBlanks(trimmed.mid(eq + 1));
    return p;
}

QByteArray IniDocument::defaultEol() const {
    for (const Line &line : lines_) {
        if (!line.eol.isEmpty())
            return line.eol;
    }
    return QByteArrayLiteral("\n");
}

void IniDocument::insertLine(std::size_t index, const QString &text) {
    const QByteArray eol = defaultEol();
    // The line before the new one may be an unterminated last line.
    if (index > 0 && lines_[index - 1].eol.isEmpty())
        lines_[index - 1].eol = eol;
    const QByteArray bytes = text.toUtf8();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{bytes, eol, parseText(bytes)});
    if (!indexBuilt_)
        return;
    for (auto it = firstHeader_.begin(); it != firstHeader_.end(); ++it)
        if (it.value() >= index)
            ++it.value();
    const Parsed &added = lines_[index].parsed;
    if (added.kind == Kind::Header) {
        const QString key = added.name.toCaseFolded();
        const auto found = firstHeader_.constFind(key);
        if (found == firstHeader_.constEnd() || found.value() > index)
            firstHeader_.insert(key, index);
    }
}

void IniDocument::setLineText(std::size_t index, const QByteArray &text) {
    lines_[index].text = text;
    lines_[index].parsed = parseText(text);
    // Only entries are rewritten in place; a header changing kind or name
    // would need the index rebuilt.
    if (lines_[index].parsed.kind == Kind::Header)
        indexBuilt_ = false;
}

std::size_t IniDocument::findSection(const QString &section) const {
    if (!indexBuilt_) {
        firstHeader_.clear();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Parsed &p = lines_[i].parsed;
            if (p.kind == Kind::Header) {
                const QString key = p.name.toCaseFolded();
                if (!firstHeader_.contains(key))
                    firstHeader_.insert(key, i);
            }
        }
        indexBuilt_ = true;
    }
    const QString wanted = trimBlanks(section);
    const auto found = firstHeader_.constFind(wanted.toCaseFolded());
    if (found != firstHeader_.constEnd() && sameName(lines_[found.value()].parsed.name, wanted))
        return found.value();
    // Outside ASCII, folding a whole string and comparing without case may
    // disagree in rare corners; such names are still looked for line by line.
    bool ascii = true;
    for (const QChar c : wanted)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        return npos;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed &p = lines_[i].parsed;
        if (p.kind == Kind::Header && sameName(p.name, wanted))
            return i;
    }
    return npos;
}

std::size_t IniDocument::sectionEnd(std::size_t header) const {
    std::size_t i = header + 1;
    while (i < lines_.size() && parse(i).kind != Kind::Header)
        ++i;
    return i;
}

std::optional<QString> IniDocument::rawValue(const QString &section, const QString &ident) const {
    const std::size_t header = findSection(section);
    if (header == npos)
        return std::nullopt;
    const QString wanted = trimBlanks(ident);
    const std::size_t end = sectionEnd(header);
    for (std::size_t i = header + 1; i < end; ++i) {
        const Parsed &p = parse(i);
        if (p.kind == Kind::Entry && sameName(p.name, wanted))
            return p.value;
    }
    return std::nullopt;
}

std::optional<QString> IniDocument::value(const QString &section, const QString &ident) const {
    const std::optional<QString> raw = rawValue(section, ident);
    if (!raw)
        return std::nullopt;
    return unquoteAndCut(*raw);
}

bool IniDocument::hasSection(const QString &section) const {
    return findSection(section) != npos;
}

QStringList IniDocument::sectionNames() const {
    QStringList names;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const Parsed &p = parse(i);
        if (p.kind == Kind::Header && !p.name.isEmpty())
            names << p.name;
    }
    return names;
}

void IniDocument::setValue(const QString &section, const QString &ident, const QString &value) {
    const QString sec = oneLine(section);
    const QString id = oneLine(ident);
    const QString val = oneLine(value);

    // A name as a read gives it (a control character in it and all) must
    // find its section and entry again, or the write would land in a copy
    // that reads never see; only new lines take the one-line form.
    std::size_t header = findSection(section);
    if (header == npos)
        header = findSection(sec);
    if (header == npos) {
        insertLine(lines_.size(), QLatin1Char('[') + sec + QLatin1Char(']'));
        insertLine(lines_.size(), id + QLatin1Char('=') + val);
        return;
    }
    const std::size_t end = sectionEnd(header);
    auto findEntry = [&](const QString &name) {
        const QString wanted = trimBlanks(name);
        for (std::size_t i = header + 1; i < end; ++i) {
            const Parsed &p = parse(i);
            if (p.kind == Kind::Entry && sameName(p.name, wanted))
                return i;
        }
        return npos;
    };
    std::size_t entry = findEntry(ident);
    if (entry == npos)
        entry = findEntry(id);
    if (entry != npos) {
        // Keep the spelling the file already uses for the ident.
        setLineText(entry, (parse(entry).name + QLatin1Char('=') + val).toUtf8());
        return;
    }
    std::size_t lastNonBlank = header;
    for (std::size_t i = header + 1; i < end; ++i)
        if (!trimBlanks(decodeLine(lines_[i].text)).isEmpty())
            lastNonBlank = i;
    insertLine(lastNonBlank + 1, id + QLatin1Char('=') + val);
}

bool IniDocument::eraseSection(const QString &section) {
    bool erased = false;
    for (std::size_t header = findSection(section); header != npos; header = findSection(section)) {
        const std::size_t end = sectionEnd(header);
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(end));
        indexBuilt_ = false;
        erased = true;
    }
    return erased;
}

namespace PrivateProfile {

namespace {
[[noreturn]] void refuse(const QString &path, const QString &why) {
    throw VexoError(QStringLiteral("Unable to write to %1: %2").arg(path, why));
}

IniDocument loadForWriting(const QString &path) {
    IniDocument doc;
    if (!IniDocument::load(path, doc)) {
        const QString why = QFileInfo(path).isDir() ? QStringLiteral("it is a folder")
                                                    : QStringLiteral("it could not be read");
        WriteLog(QStringLiteral("Err - Unable to write to ") + path + QStringLiteral(": ") + why);
        refuse(path, why);
    }
    return doc;
}

void save(const IniDocument &doc, const QString &path) {
    QString why;
    if (!doc.save(path, &why))
        refuse(path, why);
}
} // namespace

QString ReadString(const QString &path, const QString &section, const QString &ident,
                   const QString &defaultValue) {
    IniDocument doc;
    IniDocument::load(path, doc);
    return doc.value(section, ident).value_or(defaultValue);
}

void WriteString(const QString &path, const QString &section, const QString &ident,
                 const QString &value) {
    IniDocument doc = loadForWriting(path);
    doc.setValue(section, ident, value);
    save(doc, path);
}

QStringList ReadSectionNames(const QString &path) {
    IniDocument doc;
    IniDocument::loadListed(path, doc);
    return FitSectionNameBuffer(doc.sectionNames());
}

void EraseSection(const QString &path, const QString &section) {
    IniDocument doc = loadForWriting(path);
    if (!doc.eraseSection(section))
        return;
    save(doc, path);
}

void Apply(const QString &path, const std::vector<Change> &changes) {
    IniDocument doc = loadForWriting(path);
    bool changed = false;
    for (const Change &c : changes) {
        if (c.kind == Change::Kind::Erase) {
            changed = doc.eraseSection(c.section) || changed;
        } else {
            doc.setValue(c.section, c.ident, c.value);
            changed = true;
        }
    }
    // Erasing what isn't there leaves the file (or its absence) alone, as
    // EraseSection does.
    if (changed)
        save(doc, path);
}

QStringList FitSectionNameBuffer(const QStringList &names) {
    QStringList fitting;
    // One byte of the buffer closes the whole list.
    int used = 1;
    for (const QString &name : names) {
        const int need = static_cast<int>(name.toUtf8().size()) + 1;
        if (used + need > kSectionNamesBufferSize)
            break;
        used += need;
        fitting << name;
    }
    return fitting;
}

} // namespace PrivateProfile
