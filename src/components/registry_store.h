#pragma once

#include "components/ini_file.h"

#include <QString>
#include <QStringList>

#include <optional>

// The registry stand-in: one ini-format file, "registry.ini" in the user's
// configuration folder, driven by our ini engine. Every key is a section
// named by its full path from the root, e.g.
//   [HKEY_CURRENT_USER\Software\Tamsel Vexo Player\VideoWindow]
// and its values are the entries of that section. Parent keys need no section
// of their own: a key exists as soon as it or any key below it has one.
//
// Text values are stored in double quotes so that every text, blanks and
// quotes included, comes back exactly. A value written as `dword:...`,
// `qword:...` or `hex...:` (as an exported registry file would carry it) is a
// value of another type, and reading it as text is an error, as it is on the
// real registry. All roots share the one file.

// The predefined roots. `None` is what an unknown root gives.
enum class RegRootHandle {
    None = 0,
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
    DynData
};

// "HKEY_CURRENT_USER" and so on; empty for None.
QString RegRootName(RegRootHandle root);

class RegistryFile {
public:
    enum class SaveResult { Ok, NoFolder, Refused };

    static QString filePath();
    // Full key name for a path below a root: separators "\" with empty
    // segments dropped, so "\Software\X\" and "Software\X" name one key.
    static QString keyName(RegRootHandle root, const QString &path);
    // `key` + "\" + `subKey` (the same key when subKey is empty).
    static QString subKeyName(const QString &key, const QString &subKey);

    // Reads the file as it is now; false when it exists but can't be read.
    bool load();

    bool keyExists(const QString &key) const;
    // Names of the keys one level below `key`, in file order, each once.
    QStringList subKeys(const QString &key) const;
    bool valueExists(const QString &key, const QString &name) const;
    // The text value, nothing when key or value is missing. Throws VexoError
    // "Invalid data type for '<name>'" for a value of another type.
    std::optional<QString> readString(const QString &key, const QString &name) const;

    void writeString(const QString &key, const QString &name, const QString &value);
    // Deletes the key with everything below it; false when nothing was there.
    bool deleteKey(const QString &key);

    // Writes the file atomically, creating the configuration folder first;
    // `why` says what the system answered when the file refused the write.
    SaveResult save(QString *why = nullptr) const;

private:
    IniDocument doc_;
};
