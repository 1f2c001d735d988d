#include "component_test_support.h"

#include "components/korvel_datasave.h"
#include "components/korvel_inictrl.h"
#include "components/registry_store.h"
#include "core/errors.h"
#include "main/main_window_stores.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Root, path and section as they stand joined in the header line of the registry file. It has to
// agree with the path and section set in SetUp.
const char kVideoWindowKey[] = "HKEY_CURRENT_USER\\Software\\Tamsel Vexo Player\\VideoWindow";

// One data store on either target, counting its OnError calls.
class DataStoreTest : public ::testing::TestWithParam<TKorvel_Datatype> {
protected:
    // Both targets are set up whatever the parameter is; the data type alone decides which one is
    // used. The handler holds a pointer to the fixture, which works because the store is a member
    // of it.
    void SetUp() override {
        store.SetOnError([this](TKorvel_DataSave *sender) {
            EXPECT_EQ(sender, &store);
            ++errors;
        });
        store.DataStore().SetDatatype(GetParam());
        store.DataStore().SetSection("VideoWindow");
        store.DataStore().Registry().SetPath("\\Software\\Tamsel Vexo Player");
        store.DataStore().Inifile().SetIniFilename(files.filePath("store.ini"));
    }

    // Puts a raw text under `name` in the current section, as a hand edit would.
    void storeRaw(const QString &name, const QString &text) {
        // Either branch replaces the whole file, so no older value stays beside the new one. The
        // text goes in without any escaping, so it has to be plain.
        if (GetParam() == sIniFile) {
            writeFile(files.filePath("store.ini"),
                      "[VideoWindow]\n" + name.toUtf8() + "=" + text.toUtf8() + "\n");
        } else {
            // The folder may not exist yet, since no write of the store has come before.
            QDir().mkpath(QFileInfo(RegistryFile::filePath()).absolutePath());
            writeFile(RegistryFile::filePath(), QByteArray("[") + kVideoWindowKey + "]\n" +
                                                    name.toUtf8() + "=\"" + text.toUtf8() + "\"\n");
        }
    }
    // The file behind the current parameter, which lets one test body check the bytes of either
    // target.
    QString targetFile() const {
        return GetParam() == sIniFile ? files.filePath("store.ini") : RegistryFile::filePath();
    }

    // Declared first, so it is in place before the store is built and goes after the store is
    // gone.
    IsolatedConfig config;
    QTemporaryDir files;
    TKorvel_DataSave store;
    // Only ever counts up; a test that checks several reads one by one has to set it back itself.
    int errors = 0;
};

} // namespace

// A store used as it comes keeps its values as plain text in the current
// user's registry, in the section and key it starts with.
TEST(DataStoreSettings, AsCreatedItWritesPlainTextToTheUsersRegistry) {
    IsolatedConfig config;
    TKorvel_DataSave store;
    int errors = 0;
    store.SetOnError([&](TKorvel_DataSave *) { ++errors; });
    store.WriteString("Caption", "Hello");
    store.WriteInteger("Left", 42);
    const QByteArray stored = fileBytes(RegistryFile::filePath());
    // Path, section and root are all the store's own defaults here; nothing but the handler has
    // been set.
    EXPECT_TRUE(stored.contains("[HKEY_CURRENT_USER\\Software\\Company\\Product\\MySection]\n"
                                "Caption=\"Hello\"\n"))
        << stored.constData();
    // The default differs from the stored 42 on purpose: a read that returns its default calls
    // OnError, and the count below would no longer be zero.
    EXPECT_EQ(store.ReadInteger("Left", 0), 42);
    EXPECT_EQ(errors, 0);

    // The password is a setting nothing reads; an empty one brings the
    // built-in text back rather than leaving it blank.
    TKorvel_DataStore settings;
    settings.SetPassword("other");
    EXPECT_EQ(settings.Password(), "other");
    settings.SetPassword("");
    EXPECT_EQ(settings.Password(), kDataStoreDefaultPassword);
}

// Slashes turn into backslashes and a leading one is added when it lacks: "a\b/c" gives "\a\b\c".
// An empty path stays empty and doesn't become a single backslash, because empty means that no
// target is set.
TEST(DataStoreSettings, PathNormalisation) {
    const std::pair<QString, QString> cases[] = {
        {"Software/Tamsel/X", "\\Software\\Tamsel\\X"},
        {"\\Software\\X", "\\Software\\X"},
        {"/Software/X", "\\Software\\X"},
        {"a\\b/c", "\\a\\b\\c"},
        {"", ""},
    };
    // One object takes all the paths in turn, so the last row also shows that a path can be
    // cleared again.
    TKorvel_Registry reg;
    for (const auto &[in, out] : cases) {
        reg.SetPath(in);
        EXPECT_EQ(reg.Path(), out) << qPrintable(in);
    }
}

// Fixes the settings the main window relies on. A changed path or section would leave the values
// stored before unread.
TEST(DataStoreSettings, MainWindowInstance) {
    IsolatedConfig config;
    TKorvel_DataSave store;
    ConfigureMainWindowDataStore(store);
    EXPECT_EQ(store.objectName(), "Korvel_DataStore1");
    EXPECT_EQ(store.DataStore().Datatype(), sRegistry);
    EXPECT_EQ(store.DataStore().Registry().Rootkey(), hkeyCurrentUser);
    EXPECT_EQ(store.DataStore().Registry().Path(), "\\Software\\Tamsel Vexo Player");
    EXPECT_EQ(store.DataStore().Section(), "VideoWindow");
    EXPECT_TRUE(store.DataStore().Enabled());

    store.WriteInteger("Left", -12);
    store.WriteBool("Visible", true);
    store.WriteString("State", "Normal");
    // Compared byte for byte: all three types are stored as quoted text, true as "1", and the
    // values stand in the order they were written.
    EXPECT_EQ(fileBytes(RegistryFile::filePath()),
              QByteArray("[") + kVideoWindowKey +
                  "]\nLeft=\"-12\"\nVisible=\"1\"\nState=\"Normal\"\n");
}

// Text and integer reads call OnError whenever the result equals the default, even if that very
// value is stored: "3" with default 3 counts as one. 2147483648 is one above the largest qint32,
// so the default comes back. The boolean reads in this table stay silent, even with nothing
// stored; an empty section does make them report.
TEST_P(DataStoreTest, ReadsAndOnError) {
    struct Case {
        const char *what;
        // Without a value not even the target file exists when the read runs.
        std::optional<QString> stored;
        // Turns the typed result into text, so that the three types can share one table.
        std::function<QString(TKorvel_DataSave &)> read;
        QString expected;
        // The calls expected from this one read, not a running total.
        int onError;
    };
    // `def` is captured by value, because the parameter of the outer lambda is gone by the time a
    // row's read runs.
    auto str = [](QString def) {
        return [def](TKorvel_DataSave &s) { return s.ReadString("v", def); };
    };
    auto num = [](qint32 def) {
        return [def](TKorvel_DataSave &s) { return QString::number(s.ReadInteger("v", def)); };
    };
    // QString::number takes the bool as an integer, so the rows expect "1" and "0".
    auto boo = [](bool def) {
        return [def](TKorvel_DataSave &s) { return QString::number(s.ReadBool("v", def)); };
    };
    const Case cases[] = {
        {"text missing", std::nullopt, str("d"), "d", 1},
        {"text equal to the default", QString("d"), str("d"), "d", 1},
        {"text differs", QString("x y"), str("d"), "x y", 0},
        {"integer not a number", QString("abc"), num(3), "3", 1},
        {"negative integer", QString("-5"), num(3), "-5", 0},
        {"integer equal to the default", QString("3"), num(3), "3", 1},
        {"integer missing", std::nullopt, num(0), "0", 1},
        {"integer too large", QString("2147483648"), num(1), "1", 1},
        {"boolean 2 is true", QString("2"), boo(false), "1", 0},
        {"boolean missing gives the default silently", std::nullopt, boo(true), "1", 0},
        {"boolean 0", QString("0"), boo(true), "0", 0},
        {"boolean not a number gives the default", QString("abc"), boo(false), "0", 0},
    };
    for (const Case &c : cases) {
        // Clears what the row before stored; without it, the rows with nothing stored would find
        // an old value.
        QFile::remove(targetFile());
        if (c.stored)
            storeRaw("v", *c.stored);
        errors = 0;
        EXPECT_EQ(c.read(store), c.expected) << c.what;
        EXPECT_EQ(errors, c.onError) << c.what;
    }
}

// The defaults of the text and integer reads differ from what was written, or OnError would fire
// and the zero below would fail. 2147483647 is the upper end of the integer range.
TEST_P(DataStoreTest, WritesReadBack) {
    store.WriteString("Caption", "Tamsel Vexo Player");
    store.WriteInteger("Left", -12);
    store.WriteInteger("Top", 2147483647);
    store.WriteBool("Visible", true);
    store.WriteBool("Max", false);
    EXPECT_EQ(store.ReadString("Caption", ""), "Tamsel Vexo Player");
    EXPECT_EQ(store.ReadInteger("Left", 0), -12);
    EXPECT_EQ(store.ReadInteger("Top", 0), 2147483647);
    EXPECT_TRUE(store.ReadBool("Visible", false));
    EXPECT_FALSE(store.ReadBool("Max", true));
    EXPECT_EQ(errors, 0);
    const QByteArray bytes = fileBytes(targetFile());
    // The registry file puts quotes around its values and the ini file doesn't, so either form
    // will do.
    EXPECT_TRUE(bytes.contains("Left=\"-12\"") || bytes.contains("Left=-12")) << bytes.constData();
    EXPECT_TRUE(bytes.contains("Visible=\"1\"") || bytes.contains("Visible=1"));
}

// The section belongs to the store and applies to the calls that follow, so going back to the
// first section must bring the first value back.
TEST_P(DataStoreTest, SectionsKeepSeparateValues) {
    store.WriteString("Name", "first");
    store.DataStore().SetSection("Other");
    store.WriteString("Name", "second");
    EXPECT_EQ(store.ReadString("Name", ""), "second");
    store.DataStore().SetSection("VideoWindow");
    EXPECT_EQ(store.ReadString("Name", ""), "first");
}

// An empty section makes each call report once and do nothing else: three writes give 3, and three
// reads bring it to 6. The boolean read reports here as well, unlike one whose value is merely
// missing.
TEST_P(DataStoreTest, EmptySectionOnlyRaisesOnError) {
    store.DataStore().SetSection("");
    store.WriteString("a", "x");
    store.WriteInteger("b", 1);
    store.WriteBool("c", true);
    EXPECT_EQ(errors, 3);
    EXPECT_FALSE(QFileInfo::exists(targetFile()));
    EXPECT_EQ(store.ReadString("a", "d"), "d");
    EXPECT_EQ(store.ReadInteger("b", 4), 4);
    EXPECT_FALSE(store.ReadBool("c", false));
    EXPECT_EQ(errors, 6) << "once per call, not again for the default";

    store.SetOnError(nullptr);
    EXPECT_EQ(store.ReadString("a", "d"), "d") << "no handler, no harm";
}

// A disabled store is silent in both directions. With 5 in the file, a write of 9 leaves the bytes
// alone and the read gives its default 7, neither of them calling OnError.
TEST_P(DataStoreTest, DisabledDoesNothing) {
    store.DataStore().SetEnabled(false);
    store.WriteString("a", "x");
    EXPECT_FALSE(QFileInfo::exists(targetFile()));
    storeRaw("b", "5");
    const QByteArray before = fileBytes(targetFile());
    store.WriteInteger("b", 9);
    EXPECT_EQ(fileBytes(targetFile()), before);
    EXPECT_EQ(store.ReadInteger("b", 7), 7);
    EXPECT_EQ(store.ReadString("missing", "d"), "d");
    EXPECT_EQ(errors, 0);
}

// Path and file name are both cleared, so the test holds for either parameter. The write passes
// without a report, unlike one to an empty section, so the single error comes from the read.
TEST_P(DataStoreTest, UnsetTargetDoesNothing) {
    store.DataStore().Registry().SetPath("");
    store.DataStore().Inifile().SetIniFilename("");
    store.WriteString("a", "x");
    EXPECT_FALSE(QFileInfo::exists(targetFile()));
    EXPECT_EQ(store.ReadInteger("a", 5), 5);
    EXPECT_EQ(errors, 1) << "the read of the default still reports";
}

INSTANTIATE_TEST_SUITE_P(BothTargets, DataStoreTest, ::testing::Values(sRegistry, sIniFile),
                         [](const auto &target) {
                             // gtest wants each suffix to be unique and made of letters and
                             // digits.
                             return std::string(target.param == sRegistry ? "Registry" : "IniFile");
                         });

// No file name is set, so the default name is used. It has no folder part, which is what sends it
// to the Windows folder.
TEST(DataStoreIni, BareFileNameLivesInTheWindowsFolder) {
    IsolatedConfig config;
    TKorvel_DataSave store;
    store.DataStore().SetDatatype(sIniFile);
    store.WriteString("k", "v");
    EXPECT_EQ(fileBytes(Korvel_IniCtrl::GetWindowsDir() + "/MyFile.ini"), "[MySection]\nk=v\n");
}

TEST(DataStoreIni, RefusedWriteRaises) {
    IsolatedConfig config;
    QTemporaryDir files;
    writeFile(files.filePath("blocker"), "x");
    TKorvel_DataSave store;
    int errors = 0;
    store.SetOnError([&](TKorvel_DataSave *) { ++errors; });
    store.DataStore().SetDatatype(sIniFile);
    store.DataStore().Inifile().SetIniFilename(files.filePath("blocker/s.ini"));
    try {
        store.WriteInteger("k", 1);
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(),
                  "Unable to write to " + files.filePath("blocker/s.ini") + ": Not a directory");
    }
    EXPECT_EQ(errors, 0);
}

// Three failures at three depths: a value of the wrong type, a store that can't be replaced, and a
// configuration folder that can't be made. Each stage changes the surroundings for the next, so
// their order matters.
TEST(DataStoreRegistry, PlatformErrorsReachTheCaller) {
    IsolatedConfig config;
    TKorvel_DataSave store;
    ConfigureMainWindowDataStore(store);
    QDir().mkpath(QFileInfo(RegistryFile::filePath()).absolutePath());
    // A number value must raise even though the caller asks for an integer, because the store
    // keeps its integers as text.
    writeFile(RegistryFile::filePath(),
              QByteArray("[") + kVideoWindowKey + "]\nLeft=dword:00000010\n");
    try {
        store.ReadInteger("Left", 0);
        FAIL() << "no error for a number value";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Invalid data type for 'Left'");
    }

    // The file has to go before a folder can take its name.
    QFile::remove(RegistryFile::filePath());
    QDir().mkpath(RegistryFile::filePath());
    try {
        store.WriteInteger("Left", 1);
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Failed to set data for 'Left'");
    }

    // With a plain file as the configuration folder, the write already fails at the key, so the
    // message names the section and not the value.
    writeFile(config.path() + "/file", "x");
    config.redirect(config.path() + "/file");
    try {
        store.WriteBool("Visible", true);
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Failed to create key VideoWindow");
    }
}
