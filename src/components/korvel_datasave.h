#pragma once

#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// The data store: single named values (text, integer, boolean) in one section
// of the registry or of an ini file. The code that uses it only names values;
// where they live is the component's settings.
//
// Integers are stored as decimal text, booleans as "0" or "1", in both
// targets. Every operation opens the store, does its one read or write and
// lets go again.

enum TKorvel_Datatype { sRegistry, sIniFile };
enum TKorvel_RootKey {
    hkeyClassesRoot,
    hkeyCurrentUser,
    hkeyLocalMachine,
    hkeyUsers,
    hkeyCurrentConfig,
    hkeyDynData
};

class TKorvel_DataSave;
using TKorvelNotifyEvent = std::function<void(TKorvel_DataSave *sender)>;

// What `Password` holds until something else is assigned. Nothing reads it:
// the values are stored as plain text.
inline const QString kDataStoreDefaultPassword = QStringLiteral("VexoDataStore");

class TKorvel_Registry {
public:
    TKorvel_RootKey Rootkey() const { return rootkey_; }
    void SetRootkey(TKorvel_RootKey value) { rootkey_ = value; }
    QString Path() const { return path_; }
    // "/" becomes "\" and a non-empty path gets one leading "\".
    void SetPath(const QString &value);

private:
    TKorvel_RootKey rootkey_ = hkeyCurrentUser;
    QString path_ = QStringLiteral("\\Software\\Company\\Product");
};

class TKorvel_IniFile {
public:
    // A name without a folder lies in the Windows folder, never beside the
    // program (see Korvel_IniCtrl::NativePath).
    QString IniFilename() const { return iniFilename_; }
    void SetIniFilename(const QString &value) { iniFilename_ = value; }

private:
    QString iniFilename_ = QStringLiteral("MyFile.ini");
};

class TKorvel_DataStore {
public:
    // Kept with the settings; the component raises its own OnError instead.
    const TKorvelNotifyEvent &OnError() const { return onError_; }
    void SetOnError(TKorvelNotifyEvent handler) { onError_ = std::move(handler); }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }
    QString Section() const { return section_; }
    void SetSection(const QString &value) { section_ = value; }
    QString Password() const { return password_; }
    // An empty text brings the built-in default back.
    void SetPassword(const QString &value);
    TKorvel_Datatype Datatype() const { return datatype_; }
    void SetDatatype(TKorvel_Datatype value) { datatype_ = value; }

    TKorvel_Registry &Registry() { return registry_; }
    const TKorvel_Registry &Registry() const { return registry_; }
    TKorvel_IniFile &Inifile() { return inifile_; }
    const TKorvel_IniFile &Inifile() const { return inifile_; }

private:
    TKorvelNotifyEvent onError_;
    bool enabled_ = true;
    QString section_ = QStringLiteral("MySection");
    QString password_ = kDataStoreDefaultPassword;
    TKorvel_Datatype datatype_ = sRegistry;
    TKorvel_Registry registry_;
    TKorvel_IniFile inifile_;
};

class TKorvel_DataSave : public QObject {
    Q_OBJECT
public:
    explicit TKorvel_DataSave(QObject *owner = nullptr);

    // Raised for an empty Section and after a text or integer read whose
    // result equals the caller's default.
    const TKorvelNotifyEvent &OnError() const { return onError_; }
    void SetOnError(TKorvelNotifyEvent handler) { onError_ = std::move(handler); }

    TKorvel_DataStore &DataStore() { return dataStore_; }
    const TKorvel_DataStore &DataStore() const { return dataStore_; }

    // Errors of the store reach the caller as VexoError: "Invalid data type
    // for '<name>'", "Failed to create key <section>", "Failed to set data for
    // '<name>'" (registry) and "Unable to write to <path>" (ini file).
    QString ReadString(const QString &name, const QString &defaultValue);
    void WriteString(const QString &name, const QString &value);
    qint32 ReadInteger(const QString &name, qint32 defaultValue);
    void WriteInteger(const QString &name, qint32 value);
    bool ReadBool(const QString &name, bool defaultValue);
    void WriteBool(const QString &name, bool value);

    // What the file answered when the last write was tried and refused, in
    // words a user can act on ("Unable to write to <file>: No space left on
    // device"); empty once a write went through, and for a file left alone
    // on purpose (marked read-only, or unreadable).
    QString LastRefusal() const { return lastRefusal_; }

private:
    // False when the operation must not touch the store (disabled, or no
    // section, which raises OnError).
    bool mayUseStore();
    // The stored text, nothing when it is missing or the target is unset.
    std::optional<QString> readStored(const QString &name);
    void writeStored(const QString &name, const QString &value);
    void raiseError();

    TKorvelNotifyEvent onError_;
    TKorvel_DataStore dataStore_;
    QString lastRefusal_;
};
