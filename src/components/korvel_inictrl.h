#pragma once

#include "components/registry_store.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// The ini-file control: read a text, write a text, list the sections, erase a
// section, over either an ini file or a registry key. Which store, which file
// or key and how section names are formed are properties, set once when the
// owning window is made.
//
// Paths in the properties are written the Windows way, with "\" between
// folders (".\Favorites.vexo"); they become real paths only when a file is
// opened (see Korvel_IniCtrl::NativePath). Ini files are UTF-8.

enum TPathPrefix { ppWindows, ppSystem, ppProgram, ppFixed };
enum TKorvelIniTarget { itIniFile, itRegistry, itAuto };
// A fixed underlying type: a stored or cast number outside the list is a
// value the component must answer (RootKeyHandle gives None), not undefined.
enum TKorvelRegRootKey : int {
    rpClassesRoot,
    rpCurrentUser,
    rpLocalMachine,
    rpUsers,
    rpCurrentConfig,
    rpDynData
};

// Utilities of the unit.
namespace Korvel_IniCtrl {

// Empty or only spaces (a tab is not blank).
bool IsBlank(const QString &text);
// `text` + "\" unless it is not blank and already ends with "\".
QString IncludeBackslash(const QString &text);
// `text` without one trailing "\"; a blank text comes back unchanged.
QString ExcludeBackslash(const QString &text);

// The program's folder, ending in "\".
QString GetProgramDir();
// Our stand-ins for the Windows folders: "windows" in the user's configuration
// folder and "system" inside it. Neither carries a trailing separator.
QString GetWindowsDir();
QString GetSystemDir();
// The folder for ppWindows, ppSystem, ppProgram, an empty text otherwise; with
// a trailing "\" added or removed as asked.
QString GetPrefixDir(TPathPrefix prefix, bool withBackslash);

// The account name of the effective user, or "(Unknown)".
QString SystemUserName();
// The name rule on its own: the name must fit a 63-character buffer with its
// terminating zero.
QString AcceptedUserName(bool lookupOk, const QByteArray &accountName);

// The root for a TKorvelRegRootKey value; None for anything else.
RegRootHandle RootKeyHandle(TKorvelRegRootKey rootKey);

// The real path for a component path: "\" becomes "/"; a bare file name lies
// in the Windows folder (as the private-profile functions had it); any other
// relative path is taken from the program's folder.
QString NativePath(const QString &componentPath);
// Writes into the stand-in Windows and system folders must not fail just
// because the folder was never made, nor writes into the program's folder
// because someone removed it while the program ran (the settings make it
// again too); nowhere else is a folder created.
void PrepareWriteFolder(const QString &nativePath);

// Scrambled text may hold characters a line of an ini file can't carry or
// that the engine would change (control characters, blanks at the ends, a
// leading quote, lone surrogates). Each such character and every '%' is
// stored as '%' and four hex digits of its UTF-16 code.
QString EscapeForLine(const QString &text);
QString UnescapeFromLine(const QString &text);

} // namespace Korvel_IniCtrl

// One step of TKorvel_IniCtrl::Change: a WriteString or an EraseSection.
struct TKorvelIniChange {
    static TKorvelIniChange Write(const QString &section, const QString &ident,
                                  const QString &value) {
        return {false, section, ident, value};
    }
    static TKorvelIniChange Erase(const QString &section) { return {true, section, {}, {}}; }
    bool erase = false;
    QString section;
    QString ident;
    QString value;
};

// A section with one of its values, as TKorvel_IniCtrl::ReadSectionStrings
// gives them.
struct TKorvelSectionString {
    QString section;
    QString value;
};

// A registry key seen through an ini-style interface: sections are subkeys of
// the key, idents are text values in them. The empty section stands for the
// values of the key itself.
class TKorvelRegIniFile {
public:
    TKorvelRegIniFile(RegRootHandle rootKey, const QString &keyPath, bool readOnly);

    // The key path, as given.
    const QString &FileName() const { return fileName_; }

    // Throws VexoError "Invalid data type for '<ident>'" for a non-text value.
    QString ReadString(const QString &section, const QString &ident,
                       const QString &defaultValue) const;
    // Throws VexoError "Failed to create key <key>" when the store's folder
    // can't be made, "Failed to set data for '<ident>'" when the write is refused.
    void WriteString(const QString &section, const QString &ident, const QString &value);
    void ReadSections(QStringList &strings) const;
    // Deletes the subkey with everything below it. A refused erase is not
    // reported, as the registry class never reported a failed key deletion.
    void EraseSection(const QString &section);
    // The steps in their order with one save, which fails as WriteString's.
    void Apply(const QList<TKorvelIniChange> &changes);

private:
    QString keyFor(const QString &section) const;

    RegRootHandle root_;
    QString fileName_;
    QString key_;
    bool readOnly_;
};

class TKorvel_IniCtrl : public QObject {
    Q_OBJECT
public:
    // Scrambler constants. They only keep casual readers from reading the
    // text; this is no protection for secrets.
    static constexpr quint16 kDefaultEncKey = 0x6B3D;
    static constexpr quint16 kScrambleMultiplier = 0x9E35;
    static constexpr quint16 kScrambleAddend = 0x3C6B;

    explicit TKorvel_IniCtrl(QObject *owner = nullptr);

    // The name used for `NetUser` sections; a derived control may supply
    // another one.
    virtual QString CurrentUserName() const;

    bool AlphaCounter() const { return alphaCounter_; }
    void SetAlphaCounter(bool value);
    bool Common() const { return common_; }
    void SetCommon(bool value) { common_ = value; }
    QString IniFile() const { return iniFile_; }
    void SetIniFile(const QString &value);
    TPathPrefix IniPrefix() const { return iniPrefix_; }
    void SetIniPrefix(TPathPrefix value) { iniPrefix_ = value; }
    quint8 MaxEntries() const { return maxEntries_; }
    void SetMaxEntries(quint8 value);
    bool NetUser() const { return netUser_; }
    void SetNetUser(bool value);
    QString User() const { return user_; }
    void SetUser(const QString &value) { user_ = value; }
    QString RegPath() const { return regPath_; }
    void SetRegPath(const QString &value) { regPath_ = value; }
    TKorvelRegRootKey RegRoot() const { return regRoot_; }
    void SetRegRoot(TKorvelRegRootKey value) { regRoot_ = value; }
    TKorvelIniTarget Target() const { return target_; }
    void SetTarget(TKorvelIniTarget value);
    quint16 EncKey() const { return encKey_; }
    void SetEncKey(quint16 value) { encKey_ = value; }
    bool Encoded() const { return encoded_; }
    void SetEncoded(bool value) { encoded_ = value; }

    // itIniFile or itRegistry.
    TKorvelIniTarget ActiveTarget() const { return activeTarget_; }
    QString LastSection() const { return lastSection_; }

    QString ReadString(const QString &section, const QString &ident, const QString &defaultValue);
    void WriteString(const QString &section, const QString &ident, const QString &value);
    // Clears `strings` and fills it with the section (or subkey) names.
    void ReadSections(QStringList &strings);
    void EraseSection(const QString &section);

    // Several WriteString and EraseSection steps, in their order, as one save
    // of the store: afterwards it holds all of them or, when the save is
    // refused (the error WriteString would raise), none. Each step's section
    // goes through GetSectionName as the single call's would.
    void Change(const QList<TKorvelIniChange> &changes);
    // Every section ReadSections lists, each with ReadString(section, ident,
    // defaultFor(position)), from one reading of the store instead of one per
    // section. A section whose value can't be read (a registry value of
    // another type) is left out.
    QList<TKorvelSectionString> ReadSectionStrings(const QString &ident,
                                                   const std::function<QString(int)> &defaultFor);

    // The ini file's path in component form; an empty `IniFile` is first set
    // to the program's path with ".INI".
    QString GetIniFileName();
    QString GetRegKeyPath() const;
    QString GetSectionName(const QString &section);

    // Same-length scrambling; DecodeText(EncodeText(s)) == s.
    QString EncodeText(const QString &text) const;
    QString DecodeText(const QString &text) const;

private:
    QString storeText(const QString &plain) const;
    QString plainText(const QString &stored) const;

    bool alphaCounter_ = false;
    bool common_ = true;
    QString iniFile_;
    TPathPrefix iniPrefix_ = ppWindows;
    quint8 maxEntries_ = 16;
    bool netUser_ = false;
    QString user_;
    QString regPath_;
    TKorvelRegRootKey regRoot_ = rpCurrentUser;
    TKorvelIniTarget target_ = itAuto;
    quint16 encKey_ = kDefaultEncKey;
    bool encoded_ = false;

    TKorvelIniTarget activeTarget_ = itRegistry;
    QString lastSection_;
};
