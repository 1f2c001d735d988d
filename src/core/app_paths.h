#pragma once

#include <QString>

// Where the program keeps its files. By default that is the executable's
// folder, as for a portable install; `--home DIR` or VEXO_HOME move it, which
// is also how tests give every player a folder of its own.
namespace AppPaths {

// The program directory, without a trailing separator.
QString programDir();
void setProgramDir(const QString &dir);

// A file or folder inside the program directory.
QString programFile(const QString &name);

// Folder for per-user settings that stand in for the registry:
// $XDG_CONFIG_HOME/Tamsel Vexo Player (default ~/.config/...).
QString userConfigDir();

} // namespace AppPaths
