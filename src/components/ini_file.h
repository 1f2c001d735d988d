#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// Our ini engine. It reads and writes ini files the way the Windows
// private-profile functions do, because the favorites file and the language
// files were always handled that way and must keep working unchanged:
//
// - "[name]" opens a section (the name runs to the last ']'); "ident=value" is an entry; a line
// whose first
//   non-blank character is ';' is a comment; anything else is kept but ignored.
// - Sections and idents match without regard to case; blanks (space, tab)
//   around section names, idents and values don't count.
// - A value wholly enclosed in one pair of double or single quotes is returned
//   without them; a value is returned cut to 2047 characters.
// - The first matching section and, in it, the first matching ident win.
// - A write replaces an existing entry in place, appends a missing ident after
//   the last non-blank line of its section and appends a missing section at the
//   end of the file. Erasing removes the header and every line up to the next
//   header, for every section of that name.
//
// Every line we don't touch is written back byte for byte, including its line
// ending; new lines take the file's first line ending (LF for a new file).
// Text is UTF-8; a leading UTF-8 byte-order mark is kept.
class IniDocument {
public:
    static constexpr int kMaxValueLength = 2047;

    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray &bytes);

    // Loads `path`. A missing file gives an empty document and true; a file
    // that exists but can't be read (or is a directory) gives false, so a
    // writer never replaces content it could not see.
    static bool load(const QString &path, IniDocument &out);
    // Loads only the start of `path` that holds every section the
    // section-name list can name (kSectionNamesBufferSize), each of them
    // whole: the names and any read of a section among them answer as from
    // the whole file, however long the file is beyond that.
    static bool loadListed(const QString &path, IniDocument &out);

    QByteArray toBytes() const;

    // Writes the document to `path` atomically (temporary file + rename).
    // An existing file we may not write is left alone. False on any failure;
    // the old file is then unchanged and `why` says what stood in the way
    // ("No space left on device", "it is read-only").
    bool save(const QString &path, QString *why = nullptr) const;

    // The entry text after '=' with surrounding blanks removed, nothing else.
    std::optional<QString> rawValue(const QString &section, const QString &ident) const;
    // The value as a private-profile read returns it: unquoted and cut.
    std::optional<QString> value(const QString &section, const QString &ident) const;

    bool hasSection(const QString &section) const;
    // Every non-empty section name in file order (repeated headers repeat).
    QStringList sectionNames() const;

    // Stores `value` as written (no quoting). Line breaks and zero characters
    // in any of the three texts become spaces: a name or value taken from
    // outside data must never be able to add lines or sections of its own.
    // A section or ident named exactly as the file has it (as a read returns
    // it) is written in place even when it holds such a character.
    void setValue(const QString &section, const QString &ident, const QString &value);
    // Removes every section of that name; false when there was none.
    bool eraseSection(const QString &section);

private:
    enum class Kind { Other, Header, Entry };
    struct Parsed {
        Kind kind = Kind::Other;
        QString name;  // section name (Header) or ident (Entry), trimmed
        QString value; // Entry only, trimmed
    };
    struct Line {
        QByteArray text; // without its line ending
        QByteArray eol;  // "\n", "\r\n" or empty for an unterminated last line
        Parsed parsed;   // what `text` says, kept with it
    };

    static Parsed parseText(const QByteArray &text);
    void setLineText(std::size_t index, const QByteArray &text);
    const Parsed &parse(std::size_t index) const { return lines_[index].parsed; }
    QByteArray defaultEol() const;
    void insertLine(std::size_t index, const QString &text);
    // Index of the first header named `section`, or npos.
    std::size_t findSection(const QString &section) const;
    // One past the last line of the section whose header is at `header`.
    std::size_t sectionEnd(std::size_t header) const;

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    QByteArray bom_;
    std::vector<Line> lines_;
    // Case-folded section name -> line of its first header, built on demand
    // so a file with many sections is not searched line by line per lookup.
    mutable QHash<QString, std::size_t> firstHeader_;
    mutable bool indexBuilt_ = false;
};

// The four private-profile calls over one file path (a real path). Each opens
// the file, does its one action and lets go of it again; nothing is cached.
namespace PrivateProfile {

// The bytes of the section-name list: each name is followed by a zero byte and
// the list by one more.
constexpr int kSectionNamesBufferSize = 16384;

QString ReadString(const QString &path, const QString &section, const QString &ident,
                   const QString &defaultValue);
// Throws VexoError "Unable to write to <path>: <reason>" when the write is
// refused.
void WriteString(const QString &path, const QString &section, const QString &ident,
                 const QString &value);
// Names that no longer fit whole into the list buffer are left out, together
// with every name after them; a cut name would name a section that isn't there.
QStringList ReadSectionNames(const QString &path);
// Throws VexoError "Unable to write to <path>: <reason>" when the write is
// refused. A section that isn't there leaves the file (or its absence)
// untouched.
void EraseSection(const QString &path, const QString &section);

// Several writes and erasures in their order, saved as one: the file then
// holds all of them or, when the save is refused (VexoError as above), none.
struct Change {
    enum class Kind { Write, Erase };
    Kind kind = Kind::Write;
    QString section;
    QString ident; // Write only
    QString value; // Write only
};
void Apply(const QString &path, const std::vector<Change> &changes);

// The part of `names` that fits into the list buffer (UTF-8 bytes per name).
QStringList FitSectionNameBuffer(const QStringList &names);

} // namespace PrivateProfile
