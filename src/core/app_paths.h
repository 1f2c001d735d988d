#pragma once

#include <QString>

// Where the program keeps its files. Two folders matter:
//  - the home (programDir): everything the player writes (settings, log,
//    favorites, search reply) and the optional Addresses.ini;
//  - the data folder (dataDir): what it only reads (Languages/).
// A portable copy and `--home DIR` / VEXO_HOME keep both in one folder; an
// installed copy reads from <prefix>/share/tamsel-vexo-player and writes into
// $XDG_DATA_HOME/Tamsel Vexo Player. DecideLayout holds the rule.
namespace AppPaths {

// The home, without a trailing separator.
QString programDir();
// Moves the home and the data folder together (tests, --home).
void setProgramDir(const QString &dir);

// A file or folder inside the home.
QString programFile(const QString &name);

// The read-only data folder; the home unless set apart.
QString dataDir();
// A file or folder inside the data folder.
QString dataFile(const QString &name);

// Folder for per-user settings that stand in for the registry:
// $XDG_CONFIG_HOME/Tamsel Vexo Player (default ~/.config/...).
QString userConfigDir();

enum class Layout {
    Explicit, // --home DIR or VEXO_HOME
    Portable, // data beside the executable in a folder we may write
    Installed // data under <prefix>/share, writable files in the user's data folder
};

struct LayoutInputs {
    QString explicitHome;     // --home / VEXO_HOME, empty when neither
    QString executableDir;    // the folder of vexo-player
    QString installedDataDir; // <prefix>/share/tamsel-vexo-player
    QString xdgDataHome;      // $XDG_DATA_HOME as found (may be empty or relative)
    QString userHome;         // $HOME
};

struct LayoutDecision {
    Layout layout = Layout::Installed;
    QString home;    // writable files
    QString dataDir; // read-only files
};

// A home named by `--home DIR` or VEXO_HOME wins over everything, so that a
// test runs in a folder of its own and never in the user's; its data is read
// from DIR when DIR holds Languages/, else from where the player would read it
// without the home. A copy with Languages/ beside the executable in a folder it
// can write is portable and keeps both there. The copy is recognised by its
// data, not by a writable folder alone, because root can write /usr/bin and an
// installed copy must not turn portable for root. Anything else is installed:
// the home is $XDG_DATA_HOME/Tamsel Vexo Player (~/.local/share/... when the
// variable is unset, empty or relative, as the XDG rules ask), and the data is
// Languages/ beside the executable when a read-only unpacked copy has it, else
// the installed data folder.
// Only reads the file system; creating the home is the caller's.
LayoutDecision DecideLayout(const LayoutInputs &inputs);

// <executable folder>/<the installed path from bin to share>/tamsel-vexo-player.
QString InstalledDataDir(const QString &executableDir);

// Points the home and the data folder at a decision's folders.
void ApplyLayout(const LayoutDecision &decision);

} // namespace AppPaths
