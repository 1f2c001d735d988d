#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <unistd.h>

#ifndef VEXO_BIN_TO_DATA
#define VEXO_BIN_TO_DATA "../share/tamsel-vexo-player"
#endif

namespace {
QString &overrideDir() {
    static QString dir;
    return dir;
}
QString &overrideDataDir() {
    static QString dir;
    return dir;
}
// Empty stays empty, because QDir would read it as the current folder and an unset override would
// turn into a set one.
QString absoluteClean(const QString &dir) {
    return dir.isEmpty() ? QString() : QDir::cleanPath(QDir(dir).absolutePath());
}
bool holdsLanguages(const QString &dir) {
    return !dir.isEmpty() && QFileInfo(dir + QStringLiteral("/Languages")).isDir();
}
bool canWrite(const QString &dir) {
    // access() asks the kernel, which also answers for root on a read-only
    // mount; the permission bits alone would not.
    return ::access(QFile::encodeName(dir).constData(), W_OK | X_OK) == 0;
}
} // namespace

namespace AppPaths {

QString programDir() {
    if (!overrideDir().isEmpty())
        return overrideDir();
    // applicationDirPath() needs the application object, so before that exists the current folder
    // is used.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

void setProgramDir(const QString &dir) {
    overrideDir() = absoluteClean(dir);
    // Drops a data folder set earlier, so that dataDir() falls back to the new home.
    overrideDataDir().clear();
}

QString programFile(const QString &name) {
    return programDir() + QLatin1Char('/') + name;
}

QString dataDir() {
    return overrideDataDir().isEmpty() ? programDir() : overrideDataDir();
}

QString dataFile(const QString &name) {
    return dataDir() + QLatin1Char('/') + name;
}

QString userConfigDir() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Tamsel Vexo Player");
}

LayoutDecision DecideLayout(const LayoutInputs &in) {
    const QString exeDir = absoluteClean(in.executableDir);
    const bool dataBesideExe = holdsLanguages(exeDir);
    const QString sharedData =
        dataBesideExe ? exeDir : QDir::cleanPath(absoluteClean(in.installedDataDir));

    LayoutDecision d;
    if (!in.explicitHome.isEmpty()) {
        d.layout = Layout::Explicit;
        d.home = absoluteClean(in.explicitHome);
        d.dataDir = holdsLanguages(d.home) ? d.home : sharedData;
        return d;
    }
    // Both tests are needed: a read-only unpacked copy goes on to the installed layout, yet still
    // reads its data beside the executable through sharedData.
    if (dataBesideExe && canWrite(exeDir)) {
        d.layout = Layout::Portable;
        d.home = exeDir;
        d.dataDir = exeDir;
        return d;
    }
    // Relative values are to be ignored, as if unset.
    QString base = in.xdgDataHome;
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = in.userHome + QStringLiteral("/.local/share");
    d.layout = Layout::Installed;
    d.home = QDir::cleanPath(base + QStringLiteral("/Tamsel Vexo Player"));
    d.dataDir = sharedData;
    return d;
}

QString InstalledDataDir(const QString &executableDir) {
    // With the default relative path, "/usr/bin" gives "/usr/share/tamsel-vexo-player".
    return QDir::cleanPath(executableDir + QLatin1Char('/') + QStringLiteral(VEXO_BIN_TO_DATA));
}

void ApplyLayout(const LayoutDecision &decision) {
    // Both overrides are set directly, since setProgramDir() would clear the data folder.
    overrideDir() = decision.home;
    overrideDataDir() = decision.dataDir;
}

} // namespace AppPaths
