#include "components/korvel_datasave.h"

#include "components/ini_file.h"
#include "components/korvel_inictrl.h"
#include "components/registry_store.h"
#include "core/errors.h"
#include "core/log.h"

#include <QFileInfo>

namespace {

RegRootHandle rootHandle(TKorvel_RootKey key) {
    switch (key) {
    case hkeyClassesRoot:
        return RegRootHandle::ClassesRoot;
    case hkeyCurrentUser:
        return RegRootHandle::CurrentUser;
    case hkeyLocalMachine:
        return RegRootHandle::LocalMachine;
    case hkeyUsers:
        return RegRootHandle::Users;
    case hkeyCurrentConfig:
        return RegRootHandle::CurrentConfig;
    case hkeyDynData:
        return RegRootHandle::DynData;
    }
    return RegRootHandle::None;
}

// A missing text, one that isn't decimal and one outside 32 bits all give the fallback: "12" gives
// 12, but "0x10" and "3000000000" don't parse.
qint32 numberOr(const std::optional<QString> &text, qint32 fallback) {
    if (!text)
        return fallback;
    bool ok = false;
    const qint32 value = text->toInt(&ok, 10);
    return ok ? value : fallback;
}

} // namespace

void TKorvel_Registry::SetPath(const QString &value) {
    QString path = value;
    // Slashes are turned first, so "/Software/App" already starts with a backslash at the test
    // below and doesn't get a second one.
    path.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (!path.isEmpty() && !path.startsWith(QLatin1Char('\\')))
        path.prepend(QLatin1Char('\\'));
    path_ = path;
}

void TKorvel_DataStore::SetPassword(const QString &value) {
    password_ = value.isEmpty() ? kDataStoreDefaultPassword : value;
}

TKorvel_DataSave::TKorvel_DataSave(QObject *owner) : QObject(owner) {}

void TKorvel_DataSave::raiseError() {
    // Calling an empty std::function throws, so a handler that was never set has to be skipped.
    if (onError_)
        onError_(this);
}

bool TKorvel_DataSave::mayUseStore() {
    // Tested before the section, so a disabled store raises nothing even when its section is
    // empty.
    if (!dataStore_.Enabled())
        return false;
    if (dataStore_.Section().isEmpty()) {
        raiseError();
        return false;
    }
    return true;
}

std::optional<QString> TKorvel_DataSave::readStored(const QString &name) {
    const QString section = dataStore_.Section();
    if (dataStore_.Datatype() == sIniFile) {
        const QString file = dataStore_.Inifile().IniFilename();
        if (file.isEmpty())
            return std::nullopt;
        IniDocument doc;
        IniDocument::load(Korvel_IniCtrl::NativePath(file), doc);
        return doc.value(section, name);
    }
    const QString path = dataStore_.Registry().Path();
    if (path.isEmpty())
        return std::nullopt;
    // The key is not created for a read: a read never changes the store.
    RegistryFile store;
    store.load();
    // Two steps build the key: root and path give the base key, then the section is added as a
    // subkey that holds the values. writeStored must build it the same way, or reads would miss
    // what it wrote.
    const QString key = RegistryFile::keyName(rootHandle(dataStore_.Registry().Rootkey()), path);
    return store.readString(RegistryFile::subKeyName(key, section), name);
}

void TKorvel_DataSave::writeStored(const QString &name, const QString &value) {
    const QString section = dataStore_.Section();
    lastRefusal_.clear();
    if (dataStore_.Datatype() == sIniFile) {
        const QString file = dataStore_.Inifile().IniFilename();
        if (file.isEmpty())
            return;
        const QString nativePath = Korvel_IniCtrl::NativePath(file);
        Korvel_IniCtrl::PrepareWriteFolder(nativePath);
        try {
            PrivateProfile::WriteString(nativePath, section, name, value);
        } catch (const VexoError &e) {
            lastRefusal_ = e.message();
            throw;
        }
        return;
    }
    const QString refused = QStringLiteral("Unable to write to ") + RegistryFile::filePath();
    const QString path = dataStore_.Registry().Path();
    if (path.isEmpty())
        return;
    const QString dataFailed = QStringLiteral("Failed to set data for '%1'").arg(name);
    RegistryFile store;
    if (!store.load()) {
        // A file left alone on purpose is no refusal to tell of; the log
        // says why.
        WriteLog(QStringLiteral("Err - ") + refused + QStringLiteral(": it could not be read"));
        throw VexoError(dataFailed);
    }
    const QString key = RegistryFile::keyName(rootHandle(dataStore_.Registry().Rootkey()), path);
    store.writeString(RegistryFile::subKeyName(key, section), name, value);
    QString why;
    switch (store.save(&why)) {
    case RegistryFile::SaveResult::Ok:
        return;
    case RegistryFile::SaveResult::NoFolder:
        lastRefusal_ = refused + QStringLiteral(": its folder cannot be made");
        throw VexoError(QStringLiteral("Failed to create key %1").arg(section));
    case RegistryFile::SaveResult::Refused:
        break;
    }
    // A file marked read-only was not even tried.
    const QFileInfo file(RegistryFile::filePath());
    if (!file.exists() || (file.permissions() & QFileDevice::WriteOwner))
        lastRefusal_ = refused + QStringLiteral(": ") + why;
    throw VexoError(dataFailed);
}

QString TKorvel_DataSave::ReadString(const QString &name, const QString &defaultValue) {
    if (!mayUseStore())
        return defaultValue;
    const QString result = readStored(name).value_or(defaultValue);
    // The test compares results, not presence: a stored "a" read with the default "a" raises
    // OnError just as a missing value does.
    if (result == defaultValue)
        raiseError();
    return result;
}

void TKorvel_DataSave::WriteString(const QString &name, const QString &value) {
    if (mayUseStore())
        writeStored(name, value);
}

qint32 TKorvel_DataSave::ReadInteger(const QString &name, qint32 defaultValue) {
    if (!mayUseStore())
        return defaultValue;
    const qint32 result = numberOr(readStored(name), defaultValue);
    if (result == defaultValue)
        raiseError();
    return result;
}

void TKorvel_DataSave::WriteInteger(const QString &name, qint32 value) {
    if (mayUseStore())
        writeStored(name, QString::number(value));
}

bool TKorvel_DataSave::ReadBool(const QString &name, bool defaultValue) {
    if (!mayUseStore())
        return defaultValue;
    // Any non-zero number counts as true, so "2" and "-1" do too; a text such as "true" doesn't
    // parse and gives the default. Unlike the other reads, a result equal to the default raises
    // nothing here.
    return numberOr(readStored(name), defaultValue ? 1 : 0) != 0;
}

void TKorvel_DataSave::WriteBool(const QString &name, bool value) {
    if (mayUseStore())
        writeStored(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}
