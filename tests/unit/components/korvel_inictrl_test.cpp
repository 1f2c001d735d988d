#include "component_test_support.h"

#include "components/korvel_inictrl.h"
#include "components/registry_store.h"
#include "core/app_paths.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "main/main_window_stores.h"
#include "test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cstring>
#include <pwd.h>
#include <unistd.h>

using namespace Korvel_IniCtrl;

namespace {

// Gives a fixed user name, so that expected section names don't depend on the account the tests
// run under.
class NamedUserCtrl : public TKorvel_IniCtrl {
public:
    QString CurrentUserName() const override { return QStringLiteral("alice"); }
};

// Asks anew on each call, because a test may redirect the configuration folder in between.
QString registryPath() {
    return RegistryFile::filePath();
}

} // namespace

// --- utilities ---------------------------------------------------------------

TEST(IniCtrlUtilities, BackslashAndBlankRules) {
    // Blank means empty or nothing but spaces. A tab isn't blank, so it can be a section name, as
    // SectionNameRules shows.
    EXPECT_TRUE(IsBlank(""));
    EXPECT_TRUE(IsBlank("   "));
    EXPECT_FALSE(IsBlank("\t"));
    EXPECT_FALSE(IsBlank(" a "));

    // A backslash is added unless one is already last, even to an empty text. A slash at the end
    // doesn't count, so "a/" becomes "a/\".
    const std::pair<QString, QString> include[] = {
        {"", "\\"}, {"   ", "   \\"}, {"a", "a\\"}, {"a\\", "a\\"}, {"\\", "\\"}, {"a/", "a/\\"}};
    for (const auto &[in, out] : include)
        EXPECT_EQ(IncludeBackslash(in), out) << qPrintable(in);
    // Takes off one backslash at most: a text ending in two keeps the first.
    const std::pair<QString, QString> exclude[] = {{"", ""},     {"  ", "  "},     {"a", "a"},
                                                   {"a\\", "a"}, {"a\\\\", "a\\"}, {"\\", ""}};
    for (const auto &[in, out] : exclude)
        EXPECT_EQ(ExcludeBackslash(in), out) << qPrintable(in);
}

// GetProgramDir ends in a backslash while GetWindowsDir and GetSystemDir don't. GetPrefixDir evens
// this out through its second argument, so callers that join paths should go by that argument.
// ppFixed stands for no folder, which leaves an empty text or a lone backslash.
TEST(IniCtrlUtilities, PrefixFolders) {
    testenv::TempHome home;
    IsolatedConfig config;
    EXPECT_EQ(GetProgramDir(), AppPaths::programDir() + "\\");
    EXPECT_EQ(GetWindowsDir(), config.path() + "/Tamsel Vexo Player/windows");
    EXPECT_EQ(GetSystemDir(), GetWindowsDir() + "/system");
    EXPECT_EQ(GetPrefixDir(ppWindows, true), GetWindowsDir() + "\\");
    EXPECT_EQ(GetPrefixDir(ppSystem, false), GetSystemDir());
    EXPECT_EQ(GetPrefixDir(ppProgram, false), AppPaths::programDir());
    EXPECT_EQ(GetPrefixDir(ppProgram, true), GetProgramDir());
    EXPECT_EQ(GetPrefixDir(ppFixed, false), "");
    EXPECT_EQ(GetPrefixDir(ppFixed, true), "\\");
}

TEST(IniCtrlUtilities, RootKeyHandles) {
    EXPECT_EQ(RootKeyHandle(rpClassesRoot), RegRootHandle::ClassesRoot);
    EXPECT_EQ(RootKeyHandle(rpCurrentUser), RegRootHandle::CurrentUser);
    EXPECT_EQ(RootKeyHandle(rpLocalMachine), RegRootHandle::LocalMachine);
    EXPECT_EQ(RootKeyHandle(rpUsers), RegRootHandle::Users);
    EXPECT_EQ(RootKeyHandle(rpCurrentConfig), RegRootHandle::CurrentConfig);
    EXPECT_EQ(RootKeyHandle(rpDynData), RegRootHandle::DynData);
    // A number outside the listed root keys must end at None, whose name is empty, and not at one
    // of the real roots.
    EXPECT_EQ(RootKeyHandle(static_cast<TKorvelRegRootKey>(9)), RegRootHandle::None);
    EXPECT_EQ(RegRootName(RegRootHandle::CurrentUser), "HKEY_CURRENT_USER");
    EXPECT_EQ(RegRootName(RegRootHandle::None), "");
}

TEST(IniCtrlUtilities, UserName) {
    // A name of 62 bytes is taken and one of 63 isn't. A failed lookup gives "(Unknown)" no matter
    // what text came with it.
    EXPECT_EQ(AcceptedUserName(true, "bob"), "bob");
    EXPECT_EQ(AcceptedUserName(true, QByteArray(62, 'n')), QString(62, 'n'));
    EXPECT_EQ(AcceptedUserName(true, QByteArray(63, 'n')), "(Unknown)");
    EXPECT_EQ(AcceptedUserName(false, "bob"), "(Unknown)");

    const passwd *pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    // Repeats the length limit from above: with a longer account name, SystemUserName would
    // rightly give "(Unknown)" and the comparison would fail.
    if (strlen(pw->pw_name) < 63) {
        EXPECT_EQ(SystemUserName(), QString::fromLocal8Bit(pw->pw_name));
    }
    TKorvel_IniCtrl ctrl;
    EXPECT_EQ(ctrl.CurrentUserName(), SystemUserName());
}

// Absolute paths only have their backslashes turned. A bare name goes to the Windows folder, but
// one with a folder part, even just ".\", goes to the program's folder.
TEST(IniCtrlUtilities, NativePaths) {
    testenv::TempHome home;
    IsolatedConfig config;
    EXPECT_EQ(NativePath("/abs/dir\\file.lng"), "/abs/dir/file.lng");
    EXPECT_EQ(NativePath("MyFile.ini"), GetWindowsDir() + "/MyFile.ini");
    EXPECT_EQ(NativePath(".\\Favorites.vexo"), AppPaths::programFile("Favorites.vexo"));
    EXPECT_EQ(NativePath("sub\\f.ini"), AppPaths::programFile("sub/f.ini"));
}

// --- properties --------------------------------------------------------------

// A control used as it comes: with no file named it keeps its values as
// plain text under the current user's registry key, and writes no file of
// its own anywhere.
TEST(IniCtrlProperties, AsCreatedItKeepsPlainTextUnderTheUsersRegistryKey) {
    testenv::TempHome home;
    IsolatedConfig config;
    TKorvel_IniCtrl ctrl;
    ctrl.SetRegPath("Software\\Tamsel Probe");
    ctrl.WriteString("Window", "Caption", "Hello");
    EXPECT_EQ(ctrl.ActiveTarget(), itRegistry);
    const QByteArray stored = fileBytes(registryPath());
    EXPECT_TRUE(
        stored.contains("[HKEY_CURRENT_USER\\Software\\Tamsel Probe\\Window]\nCaption=\"Hello\"\n"))
        << stored.constData();
    EXPECT_EQ(ctrl.ReadString("Window", "Caption", ""), "Hello");
    QStringList written;
    // Collects the files below both folders, so a stray ini file beside the registry file would
    // make the list too long.
    for (const QString &root : {config.path(), home.path()}) {
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            written << it.next();
    }
    EXPECT_EQ(written, QStringList{registryPath()});
}

// Only the last part of the path is searched for a dot: "dir.d\notes" still gets its extension. A
// dot at the very end counts as an extension already. An empty name stays empty, because
// GetIniFileName gives it a meaning of its own.
TEST(IniCtrlProperties, IniFileGetsAnExtension) {
    const std::pair<QString, QString> cases[] = {
        {"notes", "notes.INI"},
        {"notes.", "notes."},
        {".\\Favorites.vexo", ".\\Favorites.vexo"},
        {".INI", ".INI"},
        {"dir.d\\notes", "dir.d\\notes.INI"},
        {"/opt/a.b/notes", "/opt/a.b/notes.INI"},
        {"C:notes", "C:notes.INI"},
        {"", ""},
    };
    TKorvel_IniCtrl ctrl;
    for (const auto &[in, out] : cases) {
        ctrl.SetIniFile(in);
        EXPECT_EQ(ctrl.IniFile(), out) << qPrintable(in);
    }
}

TEST(IniCtrlProperties, AlphaCounterBoundsMaxEntries) {
    TKorvel_IniCtrl ctrl;
    ctrl.SetAlphaCounter(true);
    // Ignored, not cut down: the value stays at its initial 16 and doesn't become 26.
    ctrl.SetMaxEntries(30);
    EXPECT_EQ(ctrl.MaxEntries(), 16) << "above 26 is ignored while AlphaCounter is on";
    ctrl.SetMaxEntries(26);
    EXPECT_EQ(ctrl.MaxEntries(), 26);
    ctrl.SetMaxEntries(3);
    EXPECT_EQ(ctrl.MaxEntries(), 3);

    TKorvel_IniCtrl other;
    other.SetMaxEntries(40);
    EXPECT_EQ(other.MaxEntries(), 40);
    // Switching the counter on does cut a value that is too large, from 40 to 26. After switching
    // it off, 200 is accepted again.
    other.SetAlphaCounter(true);
    EXPECT_EQ(other.MaxEntries(), 26);
    other.SetAlphaCounter(false);
    other.SetMaxEntries(200);
    EXPECT_EQ(other.MaxEntries(), 200);
}

// The name is taken at the moment NetUser changes from false to true. Setting it to true a second
// time leaves a User entered in between alone, and switching it off doesn't bring the old name
// back.
TEST(IniCtrlProperties, NetUserTakesTheCurrentUserName) {
    NamedUserCtrl ctrl;
    ctrl.SetUser("bob");
    ctrl.SetNetUser(false);
    EXPECT_EQ(ctrl.User(), "bob") << "no change, no effect";
    ctrl.SetNetUser(true);
    EXPECT_EQ(ctrl.User(), "alice");
    ctrl.SetUser("bob");
    ctrl.SetNetUser(true);
    EXPECT_EQ(ctrl.User(), "bob") << "only a change to true takes the name";
    ctrl.SetNetUser(false);
    EXPECT_EQ(ctrl.User(), "bob");
}

TEST(IniCtrlProperties, TargetDecidesTheActiveStore) {
    TKorvel_IniCtrl ctrl;
    ctrl.SetTarget(itIniFile);
    EXPECT_EQ(ctrl.ActiveTarget(), itIniFile);
    // With nothing else set on the control, the automatic choice is the registry.
    ctrl.SetTarget(itAuto);
    EXPECT_EQ(ctrl.ActiveTarget(), itRegistry);
    ctrl.SetTarget(itIniFile);
    ctrl.SetTarget(itRegistry);
    EXPECT_EQ(ctrl.ActiveTarget(), itRegistry);
}

// Fixes how the main window sets up its two controls. The language control starts with a mere
// extension for a name; LanguageFileByFullPath shows the real path being given to it afterwards.
TEST(IniCtrlProperties, MainWindowInstances) {
    TKorvel_IniCtrl lang;
    ConfigureLangIni(lang);
    EXPECT_EQ(lang.objectName(), "Lang_ini");
    EXPECT_EQ(lang.IniFile(), ".INI");
    EXPECT_EQ(lang.IniPrefix(), ppFixed);
    EXPECT_EQ(lang.ActiveTarget(), itIniFile);
    EXPECT_TRUE(lang.Common());
    EXPECT_FALSE(lang.Encoded());

    TKorvel_IniCtrl fav;
    ConfigureFavIni(fav);
    EXPECT_EQ(fav.objectName(), "fav_inifile");
    EXPECT_EQ(fav.IniFile(), ".\\Favorites.vexo");
    EXPECT_EQ(fav.IniPrefix(), ppProgram);
    EXPECT_EQ(fav.ActiveTarget(), itIniFile);
}

// --- file and key paths ------------------------------------------------------

TEST(IniCtrlPaths, IniFileName) {
    testenv::TempHome home;
    IsolatedConfig config;

    TKorvel_IniCtrl fav;
    ConfigureFavIni(fav);
    EXPECT_EQ(fav.GetIniFileName(), GetProgramDir() + "Favorites.vexo");
    // GetIniFileName may mix slashes and backslashes, so NativePath has to turn its result into a
    // path on disk.
    EXPECT_EQ(NativePath(fav.GetIniFileName()), AppPaths::programFile("Favorites.vexo"));
    EXPECT_EQ(fav.IniFile(), ".\\Favorites.vexo");

    TKorvel_IniCtrl ctrl;
    // With a prefix other than ppFixed, folder and drive are dropped: "C:\Other\dir\x.ini" and
    // "D:y.ini" leave x.ini and y.ini in the prefix folder. With ppFixed the name is used as it
    // stands.
    ctrl.SetIniPrefix(ppProgram);
    ctrl.SetIniFile("C:\\Other\\dir\\x.ini");
    EXPECT_EQ(ctrl.GetIniFileName(), GetProgramDir() + "x.ini") << "folder part ignored";
    ctrl.SetIniFile("D:y.ini");
    EXPECT_EQ(ctrl.GetIniFileName(), GetProgramDir() + "y.ini");
    ctrl.SetIniPrefix(ppWindows);
    EXPECT_EQ(ctrl.GetIniFileName(), GetWindowsDir() + "\\y.ini");
    ctrl.SetIniPrefix(ppFixed);
    ctrl.SetIniFile("D:\\z.ini");
    EXPECT_EQ(ctrl.GetIniFileName(), "D:\\z.ini");

    // An empty IniFile becomes the program's own name with ".INI".
    const QString exe = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    TKorvel_IniCtrl own;
    own.SetIniPrefix(ppProgram);
    // This call also stores the name it made in IniFile, so the check on the next line only holds
    // after it.
    EXPECT_EQ(own.GetIniFileName(), GetProgramDir() + exe + ".INI");
    EXPECT_EQ(own.IniFile(), GetProgramDir() + exe + ".INI");
    EXPECT_EQ(NativePath(own.GetIniFileName()), AppPaths::programFile(exe + ".INI"));
}

// The path always ends in one backslash, so a section can be put straight after it. A blank path
// gives an empty text and not a lone backslash.
TEST(IniCtrlPaths, RegKeyPath) {
    TKorvel_IniCtrl ctrl;
    EXPECT_EQ(ctrl.GetRegKeyPath(), "");
    ctrl.SetRegPath("   ");
    EXPECT_EQ(ctrl.GetRegKeyPath(), "");
    ctrl.SetRegPath("Software\\Tamsel");
    EXPECT_EQ(ctrl.GetRegKeyPath(), "Software\\Tamsel\\");
    ctrl.SetRegPath("Software\\Tamsel\\");
    EXPECT_EQ(ctrl.GetRegKeyPath(), "Software\\Tamsel\\");
}

// --- section names -----------------------------------------------------------

TEST(IniCtrlSections, SectionNameRules) {
    // The settings of one call, the name it must return, and what the control must remember
    // afterwards.
    struct Step {
        const char *what;
        TKorvelIniTarget target;
        bool common;
        bool netUser;
        QString user;
        QString section;
        QString expected;
        // Remembered in its final form, with the user prefix if one was added. A blank section
        // that turns into "Common" leaves it empty.
        QString lastAfter;
    };
    // One control walks through the steps: LastSection carries over.
    const Step steps[] = {
        {"blank before any call", itIniFile, true, false, "", "", "Common", ""},
        {"Common keeps the name", itIniFile, true, false, "", "abc", "abc", "abc"},
        {"blank takes the last section", itIniFile, true, false, "", "   ", "abc", "abc"},
        {"a tab is not blank", itIniFile, true, false, "", "\t", "\t", "\t"},
        {"User prefix", itIniFile, false, false, "bob", "Main", "bob.Main", "bob.Main"},
        {"empty User", itIniFile, false, false, "", "Main", ".Main", ".Main"},
        {"NetUser prefix", itIniFile, false, true, "bob", "Main", "alice.Main", "alice.Main"},
        {"Common wins over NetUser", itIniFile, true, true, "bob", "Main", "Main", "Main"},
        {"registry ignores the user rules", itRegistry, false, false, "bob", "Main", "Main",
         "Main"},
        {"#ROOT is the key itself", itRegistry, true, false, "", "#ROOT", "", ""},
        {"blank after #ROOT", itRegistry, true, false, "", "", "Common", ""},
        {"#ROOT only in that spelling", itRegistry, true, false, "", "#root", "#root", "#root"},
        {"#ROOT means nothing for ini files", itIniFile, true, false, "", "#ROOT", "#ROOT",
         "#ROOT"},
    };
    // Shows how the steps hang together: "abc" is remembered, so three spaces give "abc" again;
    // "#ROOT" empties the memory, so the blank after it gives "Common".
    NamedUserCtrl ctrl;
    for (const Step &s : steps) {
        ctrl.SetTarget(s.target);
        ctrl.SetCommon(s.common);
        // NetUser is set before User, so switching it on takes "alice" and the next line puts
        // "bob" in its place. The expected "alice.Main" then proves that the prefix comes from
        // CurrentUserName and not from User.
        ctrl.SetNetUser(s.netUser);
        ctrl.SetUser(s.user);
        // Must come before the check of LastSection, because this call is what changes it.
        EXPECT_EQ(ctrl.GetSectionName(s.section), s.expected) << s.what;
        EXPECT_EQ(ctrl.LastSection(), s.lastAfter) << s.what;
    }
}

// --- ini-file operations -----------------------------------------------------

class IniCtrlFile : public ::testing::Test {
protected:
    // Most tests in this group use the favourites settings, so their sections land in one file in
    // the program's folder.
    void SetUp() override { ConfigureFavIni(fav); }
    QString file() const { return AppPaths::programFile("Favorites.vexo"); }

    // The two folders stand before the control, so they are in place when it is built and are
    // removed after it is gone.
    testenv::TempHome home;
    IsolatedConfig config;
    TKorvel_IniCtrl fav;
};

// Goes through the life of a favourites file. The file uses CR LF, and the lines added for
// "second" must do so too; the comment at the top has to survive all the steps.
TEST_F(IniCtrlFile, FavoritesRoundTrip) {
    writeFile(file(), "; kept\r\n[first]\r\nDescription=One\r\nCategory=Gaming\r\n");
    fav.WriteString("second", "Description", "Two");
    fav.WriteString("second", "Category", "Music");
    // Finds the existing section and ident despite the different case, and the file keeps its own
    // spelling of both.
    fav.WriteString("FIRST", "description", "Uno");
    EXPECT_EQ(fileBytes(file()), "; kept\r\n[first]\r\nDescription=Uno\r\nCategory=Gaming\r\n"
                                 "[second]\r\nDescription=Two\r\nCategory=Music\r\n");

    // The old content shows that ReadSections replaces the list and doesn't add to it.
    QStringList sections{"stale"};
    fav.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"first", "second"}));
    EXPECT_EQ(fav.ReadString("second", "Description", "Channel 1"), "Two");
    EXPECT_EQ(fav.ReadString("second", "Missing", "Channel 1"), "Channel 1");

    fav.EraseSection("first");
    EXPECT_EQ(fileBytes(file()), "; kept\r\n[second]\r\nDescription=Two\r\nCategory=Music\r\n");
}

// The first blank gives "Common", as no section has been used yet. After "abc", a blank means
// "abc", and that holds for an erase too: EraseSection with an empty name deletes the section last
// used.
TEST_F(IniCtrlFile, BlankSectionsFollowLastSection) {
    writeFile(file(), "[Common]\nk=common\n[abc]\nk=abc\n[other]\nk=other\n");
    EXPECT_EQ(fav.ReadString("", "k", "d"), "common");
    EXPECT_EQ(fav.ReadString("abc", "k", "d"), "abc");
    EXPECT_EQ(fav.ReadString(" ", "k", "d"), "abc");
    QStringList names;
    fav.ReadSections(names);
    EXPECT_EQ(fav.LastSection(), "abc") << "ReadSections names no section";
    fav.EraseSection("");
    EXPECT_EQ(fileBytes(file()), "[Common]\nk=common\n[other]\nk=other\n");
}

// The prefix is added on the way in and again on the way back, so a caller uses plain "Main"
// throughout while the file holds "bob.Main".
TEST_F(IniCtrlFile, UserSectionsReachTheFile) {
    fav.SetCommon(false);
    fav.SetUser("bob");
    fav.WriteString("Main", "k", "v");
    EXPECT_EQ(fileBytes(file()), "[bob.Main]\nk=v\n");
    EXPECT_EQ(fav.ReadString("Main", "k", ""), "v");
}

// Reading, listing and erasing are all tried before the check that no file has appeared.
TEST_F(IniCtrlFile, MissingFileReadsDefaultsWithoutCreatingIt) {
    EXPECT_EQ(fav.ReadString("x", "Description", "Channel 0"), "Channel 0");
    QStringList names{"stale"};
    fav.ReadSections(names);
    EXPECT_TRUE(names.isEmpty());
    fav.EraseSection("x");
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(IniCtrlFile, EverySectionsStringInOneReadingAnswersAsTheCallsOneByOne) {
    // Names far beyond what the section-name list holds (some 270 of these
    // long ones fit), and a name again past that point. Long names keep the
    // calls one by one, which read the file once each, quick enough for the
    // sanitizer build.
    const QByteArray pad(58, 'x');
    QByteArray many;
    for (int i = 0; i < 700; ++i)
        many += "[c" + QByteArray::number(i) + pad + "]\r\nDescription=T" + QByteArray::number(i) +
                "\r\nCategory=x\r\n";
    const QByteArray files[] = {
        "",
        "; no sections\n",
        // A mark, a name whose first section is another spelling's, a
        // section without the value, a quoted value, a header without a name.
        "\xEF\xBB\xBF[a]\nDescription=A\n[B]\n[b]\nDescription=later\n[c]\nCategory=x\n"
        "[ d ]\r\n description = \"quoted\" \r\n[]\nDescription=none\n[e]\nDescription=E",
        many,
        many + "[c5" + pad + "]\nDescription=again\n",
        // One name that takes the list nearly whole, then one that no longer fits.
        "[" + QByteArray(16380, 'n') + "]\nDescription=long\n[tail]\nDescription=y\n",
    };
    const auto numbered = [](int i) { return "Channel " + QString::number(i); };
    for (const QByteArray &bytes : files) {
        writeFile(file(), bytes);
        QStringList names;
        fav.ReadSections(names);
        QList<QPair<QString, QString>> expected;
        for (int i = 0; i < names.size(); ++i)
            expected.append({names.at(i), fav.ReadString(names.at(i), "Description", numbered(i))});
        QList<QPair<QString, QString>> got;
        for (const TKorvelSectionString &s : fav.ReadSectionStrings("Description", numbered))
            got.append({s.section, s.value});
        EXPECT_EQ(got, expected) << bytes.left(200).constData();
        EXPECT_EQ(fav.LastSection(), names.isEmpty() ? QString() : names.last());
    }
}

TEST_F(IniCtrlFile, AProgramFolderRemovedWhileRunningIsMadeAgainForAFavoriteAsForTheSettings) {
    writeFile(file(), "[first]\nDescription=One\n");
    ConfigStore settings(AppPaths::programFile("VexoPlayer.xml"));
    ASSERT_TRUE(QDir(AppPaths::programDir()).removeRecursively());
    fav.Change({TKorvelIniChange::Write("second", "Description", "Two"),
                TKorvelIniChange::Write("second", "Category", "Music")});
    EXPECT_EQ(fileBytes(file()), "[second]\nDescription=Two\nCategory=Music\n");
    ASSERT_TRUE(QDir(AppPaths::programDir()).removeRecursively());
    fav.WriteString("third", "Description", "Three");
    EXPECT_EQ(fileBytes(file()), "[third]\nDescription=Three\n");
    ASSERT_TRUE(QDir(AppPaths::programDir()).removeRecursively());
    settings.WriteInteger(ConfigKeys::UsedSkin, 2);
    EXPECT_TRUE(settings.Flush());
    EXPECT_EQ(
        ConfigStore(AppPaths::programFile("VexoPlayer.xml")).ReadInteger(ConfigKeys::UsedSkin, 0),
        2);
}

TEST_F(IniCtrlFile, RefusedWriteNamesTheFile) {
    TKorvel_IniCtrl ctrl;
    ctrl.SetTarget(itIniFile);
    ctrl.SetIniPrefix(ppFixed);
    writeFile(AppPaths::programFile("blocker"), "x");
    ctrl.SetIniFile(AppPaths::programFile("blocker") + "\\t.ini");
    try {
        ctrl.WriteString("A", "k", "v");
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + AppPaths::programFile("blocker/t.ini") +
                                   ": Not a directory");
    }
}

// Idents may contain blanks and end in a dot, and values lose the blanks around them. Both
// spellings of the path, with backslashes and in native form, must lead to the same file.
TEST_F(IniCtrlFile, LanguageFileByFullPath) {
    QDir(home.path()).mkpath("Languages");
    writeFile(
        AppPaths::programFile("Languages/German.lng"),
        "[Messages]\nhide list = Liste ausblenden \nchannels have been found.=Kanäle gefunden.\n");
    TKorvel_IniCtrl lang;
    ConfigureLangIni(lang);
    lang.SetIniFile(GetProgramDir() + "Languages\\German.lng");
    EXPECT_EQ(lang.ReadString("Messages", "Hide List", "Hide List"), "Liste ausblenden");
    EXPECT_EQ(lang.ReadString("Messages", "channels have been found.", "x"), "Kanäle gefunden.");
    lang.SetIniFile(AppPaths::programFile("Languages/German.lng"));
    EXPECT_EQ(lang.ReadString("messages", "HIDE LIST", ""), "Liste ausblenden");
}

// Two rules meet here: SetIniFile adds the extension, and a name without a folder goes to the
// Windows folder.
TEST_F(IniCtrlFile, BareFixedNameLivesInTheWindowsFolder) {
    TKorvel_IniCtrl ctrl;
    ctrl.SetTarget(itIniFile);
    ctrl.SetIniPrefix(ppFixed);
    ctrl.SetIniFile("bare");
    ctrl.WriteString("S", "k", "v");
    EXPECT_EQ(fileBytes(GetWindowsDir() + "/bare.INI"), "[S]\nk=v\n");
}

// --- registry target ---------------------------------------------------------

class IniCtrlRegistry : public ::testing::Test {
protected:
    // The target is set outright, so these tests don't lean on what the automatic choice would
    // pick.
    void SetUp() override {
        reg.SetTarget(itRegistry);
        reg.SetRegPath("Software\\Tamsel Test");
    }
    IsolatedConfig config;
    TKorvel_IniCtrl reg;
};

// A section may hold a backslash and then lies one key deeper. ReadSections lists only the direct
// subkeys, so "Window\Deeper" isn't shown, but erasing "Window" takes it along.
TEST_F(IniCtrlRegistry, SectionsAreSubkeys) {
    reg.WriteString("Window", "Left", "10");
    reg.WriteString("Window", "Caption", "  \"spaced\" ");
    reg.WriteString("Window\\Deeper", "x", "1");
    reg.WriteString("Other", "y", "2");
    EXPECT_EQ(reg.ReadString("window", "left", ""), "10");
    // Outer blanks and quotes come back unchanged here, whereas the ini engine would trim the
    // blanks and take off the quotes.
    EXPECT_EQ(reg.ReadString("Window", "Caption", ""), "  \"spaced\" ");
    EXPECT_EQ(reg.ReadString("Window", "Missing", "def"), "def");

    const QByteArray stored = fileBytes(registryPath());
    EXPECT_TRUE(
        stored.contains("[HKEY_CURRENT_USER\\Software\\Tamsel Test\\Window]\nLeft=\"10\"\n"))
        << stored.constData();

    QStringList subkeys;
    reg.ReadSections(subkeys);
    EXPECT_EQ(subkeys, QStringList({"Window", "Other"}));

    reg.EraseSection("Window");
    EXPECT_EQ(reg.ReadString("Window\\Deeper", "x", "gone"), "gone");
    reg.ReadSections(subkeys);
    EXPECT_EQ(subkeys, QStringList({"Other"}));
}

// The value goes to the key named by RegPath itself. Seen from the parent key, that same key is an
// ordinary section, which is how the second control finds the value.
TEST_F(IniCtrlRegistry, RootSectionIsTheKeyItself) {
    reg.WriteString("#ROOT", "Version", "4.30");
    EXPECT_EQ(reg.LastSection(), "");
    EXPECT_EQ(reg.ReadString("#ROOT", "Version", ""), "4.30");
    EXPECT_TRUE(fileBytes(registryPath())
                    .contains("[HKEY_CURRENT_USER\\Software\\Tamsel Test]\nVersion=\"4.30\"\n"));

    TKorvel_IniCtrl parent;
    parent.SetRegPath("Software");
    QStringList subkeys;
    parent.ReadSections(subkeys);
    EXPECT_EQ(subkeys, QStringList({"Tamsel Test"}));
    EXPECT_EQ(parent.ReadString("Tamsel Test", "Version", ""), "4.30");
}

// The same path, section and ident under another root is a different value, so changing the root
// in between must neither find nor overwrite the first one.
TEST_F(IniCtrlRegistry, RootsAreSeparate) {
    reg.WriteString("S", "v", "user");
    reg.SetRegRoot(rpLocalMachine);
    EXPECT_EQ(reg.ReadString("S", "v", "none"), "none");
    reg.WriteString("S", "v", "machine");
    reg.SetRegRoot(rpCurrentUser);
    EXPECT_EQ(reg.ReadString("S", "v", ""), "user");
}

// The erase belongs here too: with nothing to remove, it must not create the store.
TEST_F(IniCtrlRegistry, ReadsCreateNothing) {
    EXPECT_EQ(reg.ReadString("S", "v", "d"), "d");
    QStringList subkeys{"stale"};
    reg.ReadSections(subkeys);
    EXPECT_TRUE(subkeys.isEmpty());
    reg.EraseSection("S");
    EXPECT_FALSE(QFileInfo::exists(registryPath()));
}

// A number or binary value raises and doesn't fall back to the default, which would hide it from
// the caller. Text without quotes, as one might type it by hand, is accepted.
TEST_F(IniCtrlRegistry, ValueOfAnotherTypeIsAnError) {
    QDir().mkpath(QFileInfo(registryPath()).absolutePath());
    writeFile(registryPath(), "[HKEY_CURRENT_USER\\Software\\Tamsel Test\\S]\n"
                              "n=dword:0000002a\nb=hex:01,02\nplain=typed by hand\n");
    try {
        reg.ReadString("S", "n", "d");
        FAIL() << "no error for a number value";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Invalid data type for 'n'");
    }
    EXPECT_THROW(reg.ReadString("S", "b", "d"), VexoError);
    EXPECT_EQ(reg.ReadString("S", "plain", "d"), "typed by hand");
}

TEST_F(IniCtrlRegistry, RefusedWrites) {
    // The configuration folder can't be made: a file is in its way.
    writeFile(config.path() + "/file", "x");
    // The failure comes while the key is being made, so the message names the section. In the
    // second half the key step passes, and the message names the value.
    config.redirect(config.path() + "/file");
    try {
        reg.WriteString("S", "v", "1");
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Failed to create key S");
    }
    // The store itself can't be replaced: a folder stands in its place.
    config.redirect(config.path());
    // The path is asked for after the second redirect, so the folder is made at the place the
    // store now uses.
    QDir().mkpath(registryPath());
    try {
        reg.WriteString("S", "v", "1");
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Failed to set data for 'v'");
    }
}

// Writing a section and erasing it again must give back the very same bytes, including the
// comment, the CR LF line ends and the closing blank line, so neither step may leave a separator
// behind.
TEST_F(IniCtrlRegistry, StoreKeepsForeignLines) {
    QDir().mkpath(QFileInfo(registryPath()).absolutePath());
    const QByteArray before = "; hand notes\r\n[HKEY_USERS\\X]\r\na=\"1\"\r\n\r\n";
    writeFile(registryPath(), before);
    reg.WriteString("S", "v", "1");
    reg.EraseSection("S");
    EXPECT_EQ(fileBytes(registryPath()), before);
}

// Leading, doubled and trailing backslashes vanish from a key name, so different spellings of a
// path meet in one key. An empty path or subkey adds nothing, not even a backslash.
TEST(RegistryStandIn, KeyNames) {
    EXPECT_EQ(RegistryFile::keyName(RegRootHandle::CurrentUser, "\\Software\\\\X\\"),
              "HKEY_CURRENT_USER\\Software\\X");
    EXPECT_EQ(RegistryFile::keyName(RegRootHandle::Users, ""), "HKEY_USERS");
    EXPECT_EQ(RegistryFile::subKeyName("HKEY_USERS\\A", ""), "HKEY_USERS\\A");
    EXPECT_EQ(RegistryFile::subKeyName("HKEY_USERS\\A", "B\\C"), "HKEY_USERS\\A\\B\\C");
}
