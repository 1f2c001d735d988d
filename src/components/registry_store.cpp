#include "components/registry_store.h"

#include "core/app_paths.h"
#include "core/errors.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// True only for keys strictly below `key`: the backslash must follow directly and at least one
// character must come after it. With key "A\B", the name "A\B\C" matches, while "A\B", "A\B\" and
// "A\BC" do not.
bool startsWithKey(const QString &name, const QString &key) {
    return name.size() > key.size() + 1 && name.startsWith(key, Qt::CaseInsensitive) &&
           name.at(key.size()) == QLatin1Char('\\');
}

QString joinSegments(const QStringList &parts) {
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(QLatin1Char('\\'));
}

} // namespace

QString RegRootName(RegRootHandle root) {
    switch (root) {
    case RegRootHandle::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRootHandle::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRootHandle::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegRootHandle::Users:
        return QStringLiteral("HKEY_USERS");
    case RegRootHandle::CurrentConfig:
        return QStringLiteral("HKEY_CURRENT_CONFIG");
    case RegRootHandle::DynData:
        return QStringLiteral("HKEY_DYN_DATA");
    case RegRootHandle::None:
        break;
    }
    return QString();
}

QString RegistryFile::filePath() {
    return AppPaths::userConfigDir() + QStringLiteral("/registry.ini");
}

QString RegistryFile::keyName(RegRootHandle root, const QString &path) {
    // For None the root name is empty and is dropped like any empty segment, leaving the path
    // alone as the key.
    return joinSegments(QStringList{RegRootName(root)} + path.split(QLatin1Char('\\')));
}

QString RegistryFile::subKeyName(const QString &key, const QString &subKey) {
    return joinSegments(QStringList{key} + subKey.split(QLatin1Char('\\')));
}

bool RegistryFile::load() {
    return IniDocument::load(filePath(), doc_);
}

bool RegistryFile::keyExists(const QString &key) const {
    const QStringList names = doc_.sectionNames();
    for (const QString &name : names) {
        if (QString::compare(name, key, Qt::CaseInsensitive) == 0 || startsWithKey(name, key))
            return true;
    }
    return false;
}

QStringList RegistryFile::subKeys(const QString &key) const {
    QStringList result;
    const QStringList names = doc_.sectionNames();
    for (const QString &name : names) {
        if (!startsWithKey(name, key))
            continue;
        // Takes the first segment after the key: below "A", both "A\B\C" and "A\B\D" give "B",
        // which is listed once, in the spelling met first.
        const QString segment = name.mid(key.size() + 1).section(QLatin1Char('\\'), 0, 0);
        if (!segment.isEmpty() && !result.contains(segment, Qt::CaseInsensitive))
            result << segment;
    }
    return result;
}

bool RegistryFile::valueExists(const QString &key, const QString &name) const {
    return doc_.rawValue(key, name).has_value();
}

std::optional<QString> RegistryFile::readString(const QString &key, const QString &name) const {
    const std::optional<QString> raw = doc_.rawValue(key, name);
    if (!raw)
        return std::nullopt;
    const QString &v = *raw;
    // Needing two characters keeps a lone quote from counting as both ends. This test comes before
    // the type test, so a quoted "dword:1" is still text.
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"'))
        return v.mid(1, v.size() - 2);
    static const QRegularExpression otherType(
        QStringLiteral("^(dword|qword|hex(\\([0-9a-f]+\\))?):"),
        QRegularExpression::CaseInsensitiveOption);
    if (otherType.match(v).hasMatch())
        throw VexoError(QStringLiteral("Invalid data type for '%1'").arg(name));
    // Hand-written text without quotes still counts as text.
    return v;
}

void RegistryFile::writeString(const QString &key, const QString &name, const QString &value) {
    // Inner quotes are not escaped, because readString() strips just the outer pair: a"b is stored
    // as "a"b" and comes back as a"b.
    doc_.setValue(key, name, QLatin1Char('"') + value + QLatin1Char('"'));
}

bool RegistryFile::deleteKey(const QString &key) {
    bool deleted = false;
    const QStringList names = doc_.sectionNames();
    for (const QString &name : names) {
        // eraseSection() stands left of the ||, otherwise the first success would short-circuit
        // the later erasures and leave subkeys behind.
        if (QString::compare(name, key, Qt::CaseInsensitive) == 0 || startsWithKey(name, key))
            deleted = doc_.eraseSection(name) || deleted;
    }
    return deleted;
}

RegistryFile::SaveResult RegistryFile::save(QString *why) const {
    const QString path = filePath();
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return SaveResult::NoFolder;
    return doc_.save(path, why) ? SaveResult::Ok : SaveResult::Refused;
}
