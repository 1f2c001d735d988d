#include "components/korvel_inictrl.h"

#include "components/ini_file.h"
#include "core/app_paths.h"
#include "core/errors.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace Korvel_IniCtrl {

namespace {
const QChar kBackslash(QLatin1Char('\\'));
const QChar kEscape(QLatin1Char('%'));

// Everything after the last "\", "/" or ":".
QString fileNamePart(const QString &path) {
    // Starting at -1 makes the cut below return the whole text when there is no separator.
    int cut = -1;
    for (int i = 0; i < path.size(); ++i) {
        const QChar c = path.at(i);
        if (c == kBackslash || c == QLatin1Char('/') || c == QLatin1Char(':'))
            cut = i;
    }
    return path.mid(cut + 1);
}
int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}
} // namespace

// Only the space counts: a tab makes the text non-blank, and an empty text is blank.
bool IsBlank(const QString &text) {
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

QString IncludeBackslash(const QString &text) {
    // An empty text also gets a backslash, so callers that want "no path" to stay empty must test
    // for it first, as GetRegKeyPath does.
    if (!IsBlank(text) && text.endsWith(kBackslash))
        return text;
    return text + kBackslash;
}

QString ExcludeBackslash(const QString &text) {
    // At most one backslash is taken off, so a text ending in two keeps one.
    if (!IsBlank(text) && text.endsWith(kBackslash))
        return text.left(text.size() - 1);
    return text;
}

QString GetProgramDir() {
    // The backslash is added to a native folder name; the result is meant for joining and needs
    // NativePath before it is opened.
    return IncludeBackslash(AppPaths::programDir());
}

QString GetWindowsDir() {
    return AppPaths::userConfigDir() + QStringLiteral("/windows");
}

QString GetSystemDir() {
    return GetWindowsDir() + QStringLiteral("/system");
}

QString GetPrefixDir(TPathPrefix prefix, bool withBackslash) {
    QString dir;
    switch (prefix) {
    case ppWindows:
        dir = GetWindowsDir();
        break;
    case ppSystem:
        dir = GetSystemDir();
        break;
    case ppProgram:
        dir = GetProgramDir();
        break;
    // ppFixed has no folder of its own and leaves dir empty; GetIniFileName returns before it
    // would ask for that one.
    default:
        break;
    }
    return withBackslash ? IncludeBackslash(dir) : ExcludeBackslash(dir);
}

QString AcceptedUserName(bool lookupOk, const QByteArray &accountName) {
    // The name had to fit 63 characters including the terminating zero.
    if (!lookupOk || accountName.size() >= 63)
        return QStringLiteral("(Unknown)");
    return QString::fromLocal8Bit(accountName);
}

QString SystemUserName() {
    // sysconf gives -1 when the system states no limit, hence the fallback size.
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<std::size_t>(size));
    struct passwd entry {};
    struct passwd *found = nullptr;
    const int rc = getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found);
    // getpwuid_r returns 0 with a null result when the user has no entry, so the return code alone
    // doesn't prove success.
    const bool ok = rc == 0 && found != nullptr && found->pw_name != nullptr;
    // pw_name points into buffer, so the name is copied into a QByteArray while buffer still
    // lives.
    return AcceptedUserName(ok, ok ? QByteArray(found->pw_name) : QByteArray());
}

RegRootHandle RootKeyHandle(TKorvelRegRootKey rootKey) {
    switch (rootKey) {
    case rpClassesRoot:
        return RegRootHandle::ClassesRoot;
    case rpCurrentUser:
        return RegRootHandle::CurrentUser;
    case rpLocalMachine:
        return RegRootHandle::LocalMachine;
    case rpUsers:
        return RegRootHandle::Users;
    case rpCurrentConfig:
        return RegRootHandle::CurrentConfig;
    case rpDynData:
        return RegRootHandle::DynData;
    }
    // A value outside the enum ends here; TKorvelRegIniFile takes None as having no root to work
    // on.
    return RegRootHandle::None;
}

QString NativePath(const QString &componentPath) {
    QString path = componentPath;
    // Backslashes go first, so the tests below need to look for one separator only.
    path.replace(kBackslash, QLatin1Char('/'));
    if (path.isEmpty())
        return path;
    if (path.startsWith(QLatin1Char('/')))
        return QDir::cleanPath(path);
    // A bare "my.ini" goes to the Windows folder, while "sub\my.ini" is taken as relative to the
    // program folder. A leading slash was handled above and keeps the path absolute.
    if (!path.contains(QLatin1Char('/')))
        return GetWindowsDir() + QLatin1Char('/') + path;
    return QDir::cleanPath(AppPaths::programDir() + QLatin1Char('/') + path);
}

void PrepareWriteFolder(const QString &nativePath) {
    const QString dir = QFileInfo(nativePath).absolutePath();
    for (const QString &made : {GetWindowsDir(), GetSystemDir(), QString(AppPaths::programDir())}) {
        if (!made.isEmpty() && dir == QDir::cleanPath(made)) {
            QDir().mkpath(dir);
            return;
        }
    }
}

QString EscapeForLine(const QString &text) {
    QString out;
    out.reserve(text.size());
    const qsizetype last = text.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        // Reading an ini value trims blanks at its ends, so an edge blank must be escaped to
        // survive; blanks inside are kept as they are.
        const bool edgeBlank = u == ' ' && (i == 0 || i == last);
        // Quotes are removed only as an enclosing pair, so hiding the first one is enough to keep
        // both.
        const bool leadingQuote = (u == '"' || u == '\'') && i == 0;
        // Control characters would break the line or be changed on writing, and a surrogate left
        // alone by the encoding has no valid UTF-8 form. The escape sign itself is escaped too, so
        // that a plain "%0041" doesn't come back as "A".
        if (u < 0x20 || u == 0x7F || c == kEscape || c.isSurrogate() || u >= 0xFFFE || edgeBlank ||
            leadingQuote) {
            out += kEscape;
            // Exactly four digits, so the reader knows where the escape ends: a line feed becomes
            // "%000A" and a percent sign "%0025".
            out += QStringLiteral("%1").arg(u, 4, 16, QLatin1Char('0')).toUpper();
        } else {
            out += c;
        }
    }
    return out;
}

QString UnescapeFromLine(const QString &text) {
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        // The last of the four digits must still lie inside the text; "50%" therefore keeps its
        // sign.
        if (text.at(i) == kEscape && i + 4 < text.size()) {
            ushort u = 0;
            bool hex = true;
            for (int k = 1; k <= 4 && hex; ++k) {
                const int digit = hexDigit(text.at(i + k));
                hex = digit >= 0;
                u = static_cast<ushort>(u * 16 + digit);
            }
            if (hex) {
                out += QChar(u);
                // Skips the digits; the loop's own step passes the percent sign.
                i += 4;
                continue;
            }
        }
        // Anything else is kept as it is, so a hand-edited value never fails.
        out += text.at(i);
    }
    return out;
}

} // namespace Korvel_IniCtrl

using namespace Korvel_IniCtrl;

// --- TKorvelRegIniFile -------------------------------------------------------

TKorvelRegIniFile::TKorvelRegIniFile(RegRootHandle rootKey, const QString &keyPath, bool readOnly)
    : root_(rootKey), fileName_(keyPath), key_(RegistryFile::keyName(rootKey, keyPath)),
      readOnly_(readOnly) {}

// Reads, writes and erasing all take their key from here, so they agree on where a section lies.
QString TKorvelRegIniFile::keyFor(const QString &section) const {
    return RegistryFile::subKeyName(key_, section);
}

QString TKorvelRegIniFile::ReadString(const QString &section, const QString &ident,
                                      const QString &defaultValue) const {
    if (root_ == RegRootHandle::None)
        return defaultValue;
    RegistryFile store;
    // The result of load is not checked, since a read has the default to fall back on; WriteString
    // below must check it before it saves.
    store.load();
    return store.readString(keyFor(section), ident).value_or(defaultValue);
}

void TKorvelRegIniFile::WriteString(const QString &section, const QString &ident,
                                    const QString &value) {
    // With an empty section the values belong to the key itself, so the message names the key path
    // instead.
    const QString failedKey = section.isEmpty() ? fileName_ : section;
    if (root_ == RegRootHandle::None)
        throw VexoError(QStringLiteral("Failed to create key %1").arg(failedKey));
    RegistryFile store;
    // readOnly_ is tested first, so a read-only object doesn't even load the store.
    if (readOnly_ || !store.load())
        throw VexoError(QStringLiteral("Failed to set data for '%1'").arg(ident));
    store.writeString(keyFor(section), ident, value);
    switch (store.save()) {
    case RegistryFile::SaveResult::Ok:
        return;
    case RegistryFile::SaveResult::NoFolder:
        throw VexoError(QStringLiteral("Failed to create key %1").arg(failedKey));
    case RegistryFile::SaveResult::Refused:
        break;
    }
    throw VexoError(QStringLiteral("Failed to set data for '%1'").arg(ident));
}

void TKorvelRegIniFile::ReadSections(QStringList &strings) const {
    // Cleared before the root test, so a caller's old list never passes for a result.
    strings.clear();
    if (root_ == RegRootHandle::None)
        return;
    RegistryFile store;
    store.load();
    strings = store.subKeys(key_);
}

void TKorvelRegIniFile::EraseSection(const QString &section) {
    const QString key = keyFor(section);
    // The empty section would name the root itself; a root is never deleted.
    if (readOnly_ || root_ == RegRootHandle::None || key == RegRootName(root_))
        return;
    RegistryFile store;
    // Without a deleted key there is nothing to save, and the store file is not rewritten. Unlike
    // WriteString, these early exits raise no error.
    if (!store.load() || !store.deleteKey(key))
        return;
    store.save();
}

void TKorvelRegIniFile::Apply(const QList<TKorvelIniChange> &changes) {
    if (changes.isEmpty())
        return;
    // The first write's failure is the one a sequence of calls would have
    // met first.
    QString firstIdent;
    QString failedKey = fileName_;
    for (const TKorvelIniChange &c : changes)
        if (!c.erase) {
            firstIdent = c.ident;
            failedKey = c.section.isEmpty() ? fileName_ : c.section;
            break;
        }
    const bool writes = !firstIdent.isNull();
    if (root_ == RegRootHandle::None) {
        if (writes)
            throw VexoError(QStringLiteral("Failed to create key %1").arg(failedKey));
        return;
    }
    RegistryFile store;
    if (readOnly_ || !store.load()) {
        if (writes)
            throw VexoError(QStringLiteral("Failed to set data for '%1'").arg(firstIdent));
        return;
    }
    bool changed = false;
    for (const TKorvelIniChange &c : changes) {
        if (!c.erase) {
            store.writeString(keyFor(c.section), c.ident, c.value);
            changed = true;
        } else if (keyFor(c.section) != RegRootName(root_)) {
            changed = store.deleteKey(keyFor(c.section)) || changed;
        }
    }
    if (!changed)
        return;
    switch (store.save()) {
    case RegistryFile::SaveResult::Ok:
        return;
    case RegistryFile::SaveResult::NoFolder:
        if (writes)
            throw VexoError(QStringLiteral("Failed to create key %1").arg(failedKey));
        return;
    case RegistryFile::SaveResult::Refused:
        break;
    }
    if (writes)
        throw VexoError(QStringLiteral("Failed to set data for '%1'").arg(firstIdent));
}

// --- TKorvel_IniCtrl ---------------------------------------------------------

TKorvel_IniCtrl::TKorvel_IniCtrl(QObject *owner) : QObject(owner) {}

QString TKorvel_IniCtrl::CurrentUserName() const {
    return SystemUserName();
}

void TKorvel_IniCtrl::SetAlphaCounter(bool value) {
    if (value == alphaCounter_)
        return;
    alphaCounter_ = value;
    if (maxEntries_ > 26)
        maxEntries_ = 26;
}

void TKorvel_IniCtrl::SetIniFile(const QString &value) {
    // An extension is a point in the file-name part, even a lone trailing one.
    if (value.isEmpty() || fileNamePart(value).contains(QLatin1Char('.')))
        iniFile_ = value;
    else
        iniFile_ = value + QStringLiteral(".INI");
}

void TKorvel_IniCtrl::SetMaxEntries(quint8 value) {
    if (value == maxEntries_)
        return;
    // A value too large for the letters is ignored, not cut: 30 leaves the old count in place, 26
    // is accepted.
    if (alphaCounter_ && value > 26)
        return;
    maxEntries_ = value;
}

void TKorvel_IniCtrl::SetNetUser(bool value) {
    if (value == netUser_)
        return;
    netUser_ = value;
    // Switching the option off leaves this name in user_, where GetSectionName goes on using it as
    // the prefix.
    if (netUser_)
        user_ = CurrentUserName();
}

void TKorvel_IniCtrl::SetTarget(TKorvelIniTarget value) {
    if (value == target_)
        return;
    target_ = value;
    // target_ keeps what was asked for, activeTarget_ what is used; the read and write calls test
    // only the latter, so itAuto must be resolved here.
    activeTarget_ = value == itAuto ? itRegistry : value;
}

QString TKorvel_IniCtrl::GetIniFileName() {
    if (iniFile_.isEmpty()) {
        // applicationFilePath needs an application object, so without one the fixed name below is
        // used.
        QString exe = QCoreApplication::instance()
                          ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                          : QString();
        if (exe.isEmpty())
            exe = QStringLiteral("vexo-player");
        const qsizetype dot = exe.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            exe.truncate(dot);
        // The default is stored in iniFile_, so it is built once and later calls return the same
        // name.
        iniFile_ = GetProgramDir() + exe + QStringLiteral(".INI");
    }
    if (iniPrefix_ == ppFixed)
        return iniFile_;
    // A prefix replaces the whole folder: with ppWindows, "sub\a.INI" becomes "a.INI" in the
    // Windows folder.
    return GetPrefixDir(iniPrefix_, true) + fileNamePart(iniFile_);
}

QString TKorvel_IniCtrl::GetRegKeyPath() const {
    return IsBlank(regPath_) ? QString() : IncludeBackslash(regPath_);
}

QString TKorvel_IniCtrl::GetSectionName(const QString &section) {
    // A blank name means the section used last. That name is returned as stored, already with its
    // user prefix, so it doesn't go through the prefixing below again.
    if (IsBlank(section))
        return IsBlank(lastSection_) ? QStringLiteral("Common") : lastSection_;
    QString result;
    // Only ini sections carry the user: "Colors" becomes "ann.Colors" for the user "ann", or stays
    // "Colors" when common_ is set.
    if (activeTarget_ == itIniFile) {
        if (common_)
            result = section;
        else if (netUser_)
            result = CurrentUserName() + QLatin1Char('.') + section;
        else
            result = user_ + QLatin1Char('.') + section;
    } else {
        // "#ROOT" gives an empty section, which stands for the registry key itself.
        result = section == QLatin1String("#ROOT") ? QString() : section;
    }
    lastSection_ = result;
    return result;
}

QString TKorvel_IniCtrl::EncodeText(const QString &text) const {
    QString out(text.size(), Qt::Uninitialized);
    quint32 key = encKey_;
    for (int i = 0; i < text.size(); ++i) {
        // Only the high byte of the 16-bit key is mixed in: with key 0x1234, 0x41 becomes 0x41 ^
        // 0x12 = 0x53. The text keeps its length.
        const ushort c = text.at(i).unicode() ^ static_cast<ushort>(key >> 8);
        out[i] = QChar(c);
        // The next key depends on the encoded character, which DecodeText also has at hand, so
        // both sides walk through the same keys. Changing the formula or the mask on one side
        // makes stored values unreadable.
        key = ((key + c) * kScrambleMultiplier + kScrambleAddend) & 0xFFFFu;
    }
    return out;
}

QString TKorvel_IniCtrl::DecodeText(const QString &text) const {
    QString out(text.size(), Qt::Uninitialized);
    quint32 key = encKey_;
    for (int i = 0; i < text.size(); ++i) {
        const ushort c = text.at(i).unicode();
        out[i] = QChar(static_cast<ushort>(c ^ static_cast<ushort>(key >> 8)));
        // c is the character as stored, not the decoded one just written; feeding back the decoded
        // one would go wrong from the second character on.
        key = ((key + c) * kScrambleMultiplier + kScrambleAddend) & 0xFFFFu;
    }
    return out;
}

QString TKorvel_IniCtrl::storeText(const QString &plain) const {
    // Encoding can yield any 16-bit character, including line breaks, so escaping must come last;
    // plainText undoes the two steps in reverse order.
    return EscapeForLine(EncodeText(plain));
}

QString TKorvel_IniCtrl::plainText(const QString &stored) const {
    return DecodeText(UnescapeFromLine(stored));
}

QString TKorvel_IniCtrl::ReadString(const QString &section, const QString &ident,
                                    const QString &defaultValue) {
    const QString sec = GetSectionName(section);
    // The default is encoded as well, because the value is decoded at the end whether it was found
    // or not; this way a missing entry gives back the plain default.
    const QString def = encoded_ ? storeText(defaultValue) : defaultValue;
    QString value;
    if (activeTarget_ == itIniFile) {
        value = PrivateProfile::ReadString(NativePath(GetIniFileName()), sec, ident, def);
    } else {
        const TKorvelRegIniFile reg(RootKeyHandle(regRoot_), GetRegKeyPath(), true);
        value = reg.ReadString(sec, ident, def);
    }
    return encoded_ ? plainText(value) : value;
}

void TKorvel_IniCtrl::WriteString(const QString &section, const QString &ident,
                                  const QString &value) {
    const QString sec = GetSectionName(section);
    const QString stored = encoded_ ? storeText(value) : value;
    if (activeTarget_ == itIniFile) {
        const QString path = NativePath(GetIniFileName());
        // Must precede the write, as the Windows folder may not exist before the first save.
        PrepareWriteFolder(path);
        PrivateProfile::WriteString(path, sec, ident, stored);
    } else {
        TKorvelRegIniFile reg(RootKeyHandle(regRoot_), GetRegKeyPath(), false);
        reg.WriteString(sec, ident, stored);
    }
}

void TKorvel_IniCtrl::ReadSections(QStringList &strings) {
    strings.clear();
    if (activeTarget_ == itIniFile) {
        // Names come back as stored, so ini sections still show their user prefix.
        strings = PrivateProfile::ReadSectionNames(NativePath(GetIniFileName()));
    } else {
        const TKorvelRegIniFile reg(RootKeyHandle(regRoot_), GetRegKeyPath(), true);
        reg.ReadSections(strings);
    }
}

void TKorvel_IniCtrl::Change(const QList<TKorvelIniChange> &changes) {
    QList<TKorvelIniChange> stored;
    for (const TKorvelIniChange &c : changes) {
        TKorvelIniChange s = c;
        s.section = GetSectionName(c.section);
        if (!c.erase && encoded_)
            s.value = storeText(c.value);
        stored << s;
    }
    if (activeTarget_ == itIniFile) {
        std::vector<PrivateProfile::Change> steps;
        for (const TKorvelIniChange &c : stored)
            steps.push_back({c.erase ? PrivateProfile::Change::Kind::Erase
                                     : PrivateProfile::Change::Kind::Write,
                             c.section, c.ident, c.value});
        const QString path = NativePath(GetIniFileName());
        PrepareWriteFolder(path);
        PrivateProfile::Apply(path, steps);
    } else {
        TKorvelRegIniFile reg(RootKeyHandle(regRoot_), GetRegKeyPath(), false);
        reg.Apply(stored);
    }
}

QList<TKorvelSectionString>
TKorvel_IniCtrl::ReadSectionStrings(const QString &ident,
                                    const std::function<QString(int)> &defaultFor) {
    QList<TKorvelSectionString> out;
    QStringList sections;
    if (activeTarget_ != itIniFile) {
        ReadSections(sections);
        for (int i = 0; i < sections.size(); ++i) {
            try {
                out.append({sections.at(i), ReadString(sections.at(i), ident, defaultFor(i))});
            } catch (const VexoError &) {
                // Only this entry is lost, as with the calls one by one.
            }
        }
        return out;
    }
    const QString path = NativePath(GetIniFileName());
    IniDocument doc;
    // With the names unchanged, the part of the file the list covers holds
    // every section read here; a user's prefix names other sections, which
    // may lie anywhere.
    if (common_)
        IniDocument::loadListed(path, doc);
    else
        IniDocument::load(path, doc);
    sections = PrivateProfile::FitSectionNameBuffer(doc.sectionNames());
    out.reserve(sections.size());
    for (int i = 0; i < sections.size(); ++i) {
        const QString sec = GetSectionName(sections.at(i));
        const QString def = encoded_ ? storeText(defaultFor(i)) : defaultFor(i);
        const QString value = doc.value(sec, ident).value_or(def);
        out.append({sections.at(i), encoded_ ? plainText(value) : value});
    }
    return out;
}

void TKorvel_IniCtrl::EraseSection(const QString &section) {
    // A blank name erases the section used last, and the name erased becomes the one the next
    // blank name refers to.
    const QString sec = GetSectionName(section);
    if (activeTarget_ == itIniFile) {
        PrivateProfile::EraseSection(NativePath(GetIniFileName()), sec);
    } else {
        TKorvelRegIniFile reg(RootKeyHandle(regRoot_), GetRegKeyPath(), false);
        reg.EraseSection(sec);
    }
}
