#include "core/app_paths.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using AppPaths::Layout;

namespace {

// A scratch tree: exe/ (the executable's folder), home/ (a --home folder),
// share/ (the installed data), user/ (the user's $HOME), xdg/.
class LayoutTree {
public:
    LayoutTree() {
        for (const char *d : {"exe", "home", "share/Languages", "user", "xdg"})
            QDir().mkpath(path(d));
        // Readable by the unprivileged child of runUnprivileged.
        QFile::setPermissions(root_.path(), QFile::permissions(root_.path()) | QFile::ReadOther |
                                                QFile::ExeOther);
    }
    QString path(const QString &name) const { return root_.filePath(name); }
    void addLanguages(const QString &dir) const { QDir().mkpath(path(dir) + "/Languages"); }
    AppPaths::LayoutInputs inputs(const QString &explicitHome, const QString &xdg) const {
        return {explicitHome, path("exe"), path("share"), xdg, path("user")};
    }

private:
    QTemporaryDir root_;
};

QString describe(const AppPaths::LayoutDecision &d) {
    return QString("%1 home=%2 data=%3").arg(int(d.layout)).arg(d.home, d.dataDir);
}

} // namespace

TEST(AppPathsLayout, DecisionTable) {
    // Folder names are relative to the scratch tree; "@" marks an absolute
    // path outside it and "" an empty value.
    const struct {
        const char *label;
        bool languagesBesideExe;
        bool languagesInHome;
        const char *explicitHome;
        const char *xdg;
        Layout layout;
        const char *home;
        const char *data;
    } cases[] = {
        {"build tree or unpacked portable copy", true, false, "", "xdg", Layout::Portable, "exe",
         "exe"},
        // Root may write /usr/bin; no data beside the executable keeps it installed.
        {"installed in a writable bin folder", false, false, "", "xdg", Layout::Installed,
         "xdg/Tamsel Vexo Player", "share"},
        {"installed, no XDG_DATA_HOME", false, false, "", "", Layout::Installed,
         "user/.local/share/Tamsel Vexo Player", "share"},
        {"installed, relative XDG_DATA_HOME is ignored", false, false, "", "@relative/dir",
         Layout::Installed, "user/.local/share/Tamsel Vexo Player", "share"},
        {"--home with its own languages", true, true, "home", "xdg", Layout::Explicit, "home",
         "home"},
        {"--home without languages reads them beside the executable", true, false, "home", "xdg",
         Layout::Explicit, "home", "exe"},
        {"--home without languages, installed copy", false, false, "home", "xdg", Layout::Explicit,
         "home", "share"},
        {"--home that does not exist yet", false, false, "home/new", "", Layout::Explicit,
         "home/new", "share"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        LayoutTree tree;
        if (c.languagesBesideExe)
            tree.addLanguages("exe");
        if (c.languagesInHome)
            tree.addLanguages("home");
        const QString xdg = QString(c.xdg).startsWith('@') ? QString(c.xdg).mid(1)
                            : QString(c.xdg).isEmpty()     ? QString()
                                                           : tree.path(c.xdg);
        const QString explicitHome =
            QString(c.explicitHome).isEmpty() ? QString() : tree.path(c.explicitHome);
        const AppPaths::LayoutDecision d = AppPaths::DecideLayout(tree.inputs(explicitHome, xdg));
        EXPECT_EQ(d.layout, c.layout) << describe(d).toStdString();
        EXPECT_EQ(d.home, QDir::cleanPath(tree.path(c.home)));
        EXPECT_EQ(d.dataDir, QDir::cleanPath(tree.path(c.data)));
    }
}

// A copy unpacked by someone else (say root, under /opt) that the user cannot
// write: its own languages are read, but the writes go to the user's folder.
// The decision runs in an unprivileged child so this holds under root as well.
TEST(AppPathsLayout, ReadOnlyCopyWithDataIsNotPortable) {
    LayoutTree tree;
    tree.addLanguages("exe");
    ASSERT_TRUE(QFile::setPermissions(tree.path("exe"), QFile::ReadOwner | QFile::ExeOwner |
                                                            QFile::ReadOther | QFile::ExeOther));
    const AppPaths::LayoutInputs in = tree.inputs(QString(), tree.path("xdg"));
    const QString exe = tree.path("exe");
    const QString home = tree.path("xdg/Tamsel Vexo Player");
    const int rc = testenv::runUnprivileged([&] {
        const AppPaths::LayoutDecision d = AppPaths::DecideLayout(in);
        if (d.layout != Layout::Installed)
            return 1;
        if (d.home != home)
            return 2;
        return d.dataDir == exe ? 0 : 3;
    });
    QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(rc, 0);
}

TEST(AppPathsLayout, ApplyingSeparatesDataAndHomeUntilTheHomeMoves) {
    const QString previous = AppPaths::programDir();
    AppPaths::ApplyLayout({Layout::Installed, "/w/home", "/r/data"});
    EXPECT_EQ(AppPaths::programFile("VexoPlayer.xml"), "/w/home/VexoPlayer.xml");
    EXPECT_EQ(AppPaths::dataFile("Languages/German.lng"), "/r/data/Languages/German.lng");
    // Tests and --home move both together, as before.
    AppPaths::setProgramDir("/t/home");
    EXPECT_EQ(AppPaths::dataDir(), "/t/home");
    AppPaths::setProgramDir(previous);
    // Relative to the executable, so a package under any prefix finds its data.
    EXPECT_EQ(AppPaths::InstalledDataDir("/opt/vexo/bin"), "/opt/vexo/share/tamsel-vexo-player");
}
