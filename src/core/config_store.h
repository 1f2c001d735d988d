#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The user's settings: one XML document, "VexoPlayer.xml", read once at
// start-up and written as a whole by Flush. Keys are backslash paths such as
// "Settings\UsedSkin"; every segment but the last is a nested element.
class ConfigStore {
public:
    // Reads `path` if it exists. A file that is not well-formed leaves the
    // store empty (every key at its default); it is moved aside to
    // "<name>.bad" at the first Flush so the user's file is never overwritten.
    explicit ConfigStore(const QString &path);
    // Flushes once more, as the store does when the program ends.
    ~ConfigStore();

    ConfigStore(const ConfigStore &) = delete;
    ConfigStore &operator=(const ConfigStore &) = delete;

    int ReadInteger(const QString &key, int defaultValue) const;
    void WriteInteger(const QString &key, int value);
    QString ReadString(const QString &key, const QString &defaultValue) const;
    void WriteString(const QString &key, const QString &value);
    bool ReadBoolean(const QString &key, bool defaultValue) const;
    void WriteBoolean(const QString &key, bool value);

    // Writes the whole document; creates the folder when missing. Returns
    // false when nothing could be written (read-only file, disk refusal).
    // When the store holds what it last wrote and the file is still that
    // write, there is nothing to do: the flush at exit that follows the
    // window's own costs a look at the file, not a second write and sync.
    // `writeFailure` gets what went wrong when a write was tried and failed
    // (a full disk), the one failure a user who asked to save must hear of;
    // a file left alone on purpose (read-only) is none.
    bool Flush(QString *writeFailure = nullptr);

    QString path() const { return path_; }
    bool isReadOnly() const;
    bool wasMalformed() const { return malformed_; }
    // The document as Flush would write it.
    QByteArray serialize() const;

    // Reading rules, exposed for tests and callers that hold raw text.
    static int parseInteger(const QString &text);
    static bool parseBoolean(const QString &text);
    // Element names keep letters, digits, "-", ".", ":" and "_"; anything
    // else becomes "_".
    static QString elementName(const QString &segment);

private:
    struct Node {
        QString name;
        QString value;
        std::vector<std::unique_ptr<Node>> children;
        Node *child(const QString &n) const;
    };

    const Node *find(const QString &key) const;
    Node *findOrCreate(const QString &key);
    void load();
    static void write(const Node &node, int depth, QByteArray &out);

    // A file as the system describes it: any write, replacement or change of
    // its permissions makes another description.
    struct FileStamp {
        qint64 device = 0, inode = 0, size = 0;
        qint64 modified = 0, changed = 0; // nanoseconds
        bool operator==(const FileStamp &o) const {
            return device == o.device && inode == o.inode && size == o.size &&
                   modified == o.modified && changed == o.changed;
        }
    };
    static std::optional<FileStamp> stampOf(const QString &path);

    QString path_;
    Node root_;
    // What the last successful flush wrote, and the file it left.
    QByteArray written_;
    std::optional<FileStamp> writtenStamp_;
    bool malformed_ = false;
    bool movedAside_ = false;
    bool unreadable_ = false;
    bool refusalLogged_ = false;
};
