/*
 * Keeps the settings as a tree of named nodes in memory, fills it from an XML file in the
 * constructor, and writes it back as a whole in Flush, which the destructor also calls. Reads and
 * writes both turn a backslash path into element names through elementName, so a key reaches the
 * node an earlier write made for it. The Write methods change only the tree; the disk is touched
 * in Flush. What load learns about the file (unreadable, malformed) stays in flags that later
 * decide what Flush may do to it.
 */
#include "core/config_store.h"

#include "core/log.h"
#include "core/whole_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <sys/stat.h>

namespace {

const QLatin1String kRootName("Configuration");

// Root, "Settings", a key, and room for a key path of a few more segments.
constexpr std::size_t kMaxDepth = 16;

// Empty parts are dropped, so a leading or doubled backslash makes no difference, and an empty key
// gives no segments, which the lookups answer with null.
QStringList segmentsOf(const QString &key) {
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
}

// Text content escaped for the declared ISO-8859-1 encoding: markup
// characters as entities, everything beyond Latin-1 (and the line breaks
// that would otherwise split the one-line element) as character references.
void appendEscaped(const QString &text, QByteArray &out) {
    for (auto it = text.cbegin(); it != text.cend(); ++it) {
        uint code = it->unicode();
        // A surrogate pair has to become a single reference: U+1F600 is held as D83D DE00 and goes
        // out as the number 128512. The extra increment skips the second half.
        if (it->isHighSurrogate() && it + 1 != text.cend() && (it + 1)->isLowSurrogate()) {
            code = QChar::surrogateToUcs4(*it, *(it + 1));
            ++it;
        }
        switch (code) {
        case '&':
            out += "&amp;";
            // Inside the switch, continue moves on to the next character of the for loop, so the
            // generic output below is not added as well.
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        case '\r':
        case '\n':
            out += "&#" + QByteArray::number(code) + ';';
            continue;
        default:
            break;
        }
        // Other control characters cannot appear in XML 1.0 at all.
        if (code < 0x20 && code != '\t')
            continue;
        // Codes up to 0xFF have the same number in Latin-1: U+00E9 goes out as the one byte 233,
        // while the euro sign, U+20AC, becomes a reference to 8364.
        if (code > 0xFF)
            out += "&#" + QByteArray::number(code) + ';';
        else
            out += char(code);
    }
}

} // namespace

// Case-sensitive, and the first match wins: if a loaded file repeats an element, the later ones
// stay in the tree and are written back, but no key reaches them.
ConfigStore::Node *ConfigStore::Node::child(const QString &n) const {
    for (const auto &c : children)
        if (c->name == n)
            return c.get();
    return nullptr;
}

ConfigStore::ConfigStore(const QString &path) : path_(path) {
    // Set before load, which replaces the root's value and children but not its name; find and
    // findOrCreate compare the first segment of a key with it.
    root_.name = kRootName;
    load();
}

ConfigStore::~ConfigStore() {
    Flush();
}

// Parses into a separate tree and moves it into root_ only after the last check, so a file that
// breaks halfway leaves no half-loaded settings. A missing file sets no flag, so the next Flush
// simply creates it.
void ConfigStore::load() {
    QFile file(path_);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // A file we cannot read is still the user's: never replace it.
        unreadable_ = true;
        return;
    }
    const QByteArray bytes = file.readAll();
    QXmlStreamReader xml(bytes);
    Node parsed;
    // The open elements from the root down to the current one. The raw pointers stay valid while
    // the children vectors grow, because each node below the root is its own heap object and only
    // its unique_ptr moves.
    std::vector<Node *> stack;
    bool tooDeep = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            // The store's keys are at most three levels below the root; a file
            // nested far deeper is not one of ours, and writing it back would
            // recurse once per level.
            if (stack.size() >= kMaxDepth) {
                // Sixteen open elements are accepted and the seventeenth start tag ends the parse.
                // Leaving the loop early sets no error in the reader, hence the separate flag.
                tooDeep = true;
                break;
            }
            if (stack.empty()) {
                parsed.name = xml.name().toString();
                stack.push_back(&parsed);
            } else {
                auto node = std::make_unique<Node>();
                node->name = xml.name().toString();
                Node *raw = node.get();
                stack.back()->children.push_back(std::move(node));
                stack.push_back(raw);
            }
        } else if (xml.isEndElement()) {
            // Only at the end tag is it known whether the element has children, so its collected
            // text is dropped here and not while it arrives.
            Node *done = stack.back();
            if (!done->children.empty())
                done->value.clear(); // indentation between children
            stack.pop_back();
        } else if (xml.isCharacters() && !stack.empty()) {
            // Appended, not assigned: a comment or a child element splits the text of one element
            // into several tokens.
            stack.back()->value += xml.text();
        }
    }
    if (tooDeep || xml.hasError() || parsed.name.isEmpty()) {
        malformed_ = true;
        return;
    }
    // The format fixes the root's name; a file with another root keeps its
    // settings but is written back under "Configuration".
    root_.value = parsed.value;
    root_.children = std::move(parsed.children);
}

// The root's name in front is optional: "Configuration\Settings\UsedSkin" and "Settings\UsedSkin"
// reach the same node. Null means no such node, a key naming only the root, or a segment that
// elementName refuses; the Read methods then return the default.
const ConfigStore::Node *ConfigStore::find(const QString &key) const {
    QStringList segs = segmentsOf(key);
    if (!segs.isEmpty() && segs.first() == root_.name)
        segs.removeFirst();
    if (segs.isEmpty())
        return nullptr;
    const Node *node = &root_;
    for (const QString &s : segs) {
        const QString name = elementName(s);
        if (name.isEmpty())
            return nullptr;
        node = node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

ConfigStore::Node *ConfigStore::findOrCreate(const QString &key) {
    QStringList segs = segmentsOf(key);
    if (!segs.isEmpty() && segs.first() == root_.name)
        segs.removeFirst();
    if (segs.isEmpty())
        return nullptr;
    Node *node = &root_;
    for (const QString &s : segs) {
        const QString name = elementName(s);
        if (name.isEmpty())
            return nullptr;
        Node *next = node->child(name);
        if (!next) {
            auto created = std::make_unique<Node>();
            created->name = name;
            // Taken before the move, after which created is empty.
            next = created.get();
            node->children.push_back(std::move(created));
        }
        node = next;
    }
    return node;
}

// White space anywhere gives an empty name, which the lookups treat as an unusable key. Replaced
// characters can make keys meet: "Skin#2" and "Skin_2" both become "Skin_2" and share one node.
QString ConfigStore::elementName(const QString &segment) {
    QString out;
    out.reserve(segment.size());
    for (QChar c : segment) {
        if (c.isSpace())
            return {};
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('.') ||
            c == QLatin1Char(':') || c == QLatin1Char('_'))
            out += c;
        else
            out += QLatin1Char('_');
    }
    return out;
}

// Text that is no int gives -1, not the caller's default: "", "12abc" and "3000000000" (beyond the
// int range) all do. The result cannot be told from a stored "-1".
int ConfigStore::parseInteger(const QString &text) {
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : -1;
}

// The words are matched in any case; otherwise any nonzero whole number is true, so "2" and "-1"
// are true while "0", "" and "maybe" are false.
bool ConfigStore::parseBoolean(const QString &text) {
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("YES") || t == QLatin1String("Y"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("NO") || t == QLatin1String("N"))
        return false;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok, 10);
    return ok && n != 0;
}

// The default stands in only for a missing node. One that exists but holds unusable text yields -1
// from parseInteger.
int ConfigStore::ReadInteger(const QString &key, int defaultValue) const {
    const Node *n = find(key);
    return n ? parseInteger(n->value) : defaultValue;
}

QString ConfigStore::ReadString(const QString &key, const QString &defaultValue) const {
    const Node *n = find(key);
    return n ? n->value : defaultValue;
}

bool ConfigStore::ReadBoolean(const QString &key, bool defaultValue) const {
    const Node *n = find(key);
    return n ? parseBoolean(n->value) : defaultValue;
}

// A key that findOrCreate refuses is dropped silently; the caller gets no sign of it.
void ConfigStore::WriteString(const QString &key, const QString &value) {
    if (Node *n = findOrCreate(key))
        n->value = value;
}

void ConfigStore::WriteInteger(const QString &key, int value) {
    WriteString(key, QString::number(value));
}

void ConfigStore::WriteBoolean(const QString &key, bool value) {
    WriteString(key, value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
}

// Gives nullopt when stat fails, for instance on a deleted file. That never equals a held stamp,
// so Flush writes again.
std::optional<ConfigStore::FileStamp> ConfigStore::stampOf(const QString &path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    FileStamp s;
    s.device = qint64(st.st_dev);
    s.inode = qint64(st.st_ino);
    s.size = qint64(st.st_size);
    s.modified = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.changed = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}

bool ConfigStore::isReadOnly() const {
    const QFileInfo info(path_);
    // The owner's write bit, not access(): as root everything is writable,
    // yet a file the user marked read-only must stay untouched.
    return info.exists() && !(info.permissions() & QFileDevice::WriteOwner);
}

// A node with children is written without its value, matching load, which clears such values.
void ConfigStore::write(const Node &node, int depth, QByteArray &out) {
    const QByteArray indent(depth * 2, ' ');
    const QByteArray name = node.name.toLatin1();
    if (!node.children.empty()) {
        out += indent + '<' + name + ">\r\n";
        for (const auto &c : node.children)
            write(*c, depth + 1, out);
        out += indent + "</" + name + ">\r\n";
    } else if (node.value.isEmpty()) {
        out += indent + '<' + name + "/>\r\n";
    } else {
        // The text follows the tag directly, because added spaces or line breaks would be read
        // back as part of the value.
        out += indent + '<' + name + '>';
        appendEscaped(node.value, out);
        out += "</" + name + ">\r\n";
    }
}

QByteArray ConfigStore::serialize() const {
    QByteArray out = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n";
    write(root_, 0, out);
    return out;
}

bool ConfigStore::Flush(QString *writeFailure) {
    if (isReadOnly() || unreadable_) {
        // Once: the store flushes again as it goes.
        if (!refusalLogged_)
            WriteLog(QStringLiteral("Err - Unable to write to ") + QDir::toNativeSeparators(path_) +
                     (unreadable_ ? QStringLiteral(": it could not be read")
                                  : QStringLiteral(": it is read-only")));
        refusalLogged_ = true;
        return false;
    }
    const QByteArray bytes = serialize();
    // Unchanged since it was last written, and the file still that write
    // (not deleted, edited or replaced meanwhile): it is on disk already.
    if (writtenStamp_ && bytes == written_ && stampOf(path_) == writtenStamp_)
        return true;
    const QFileInfo info(path_);
    if (!QDir().mkpath(info.absolutePath()))
        return false;
    // malformed_ stays set for wasMalformed, so movedAside_ is what keeps later flushes from
    // moving away the good file written since.
    if (malformed_ && !movedAside_ && QFile::exists(path_)) {
        const QString aside = path_ + QStringLiteral(".bad");
        // QFile::rename does not replace an existing file, so an older ".bad" has to go first.
        QFile::remove(aside);
        if (!QFile::rename(path_, aside))
            return false; // never overwrite what we could not keep
        movedAside_ = true;
        WriteLog(QStringLiteral("Err - Configuration file was not well-formed; kept as ") +
                 QFileInfo(aside).fileName() + QStringLiteral(", starting on defaults."));
    }
    QString why;
    // Forgotten before the attempt: after a failed save the next Flush must try again and not take
    // the shortcut above on an old stamp.
    writtenStamp_.reset();
    if (!SaveWholeFile(path_, bytes, &why)) {
        const QString failure = QStringLiteral("Unable to write to ") +
                                QDir::toNativeSeparators(path_) + QStringLiteral(": ") + why;
        WriteLog(QStringLiteral("Err - ") + failure);
        if (writeFailure)
            *writeFailure = failure;
        return false;
    }
    written_ = bytes;
    // If the new file cannot be described, the stamp stays empty and the next Flush writes again
    // even when nothing changed.
    writtenStamp_ = stampOf(path_);
    return true;
}
