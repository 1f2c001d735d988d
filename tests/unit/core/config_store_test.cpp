/*
 * Exercises a settings store that loads an XML file, answers typed reads from memory and saves on
 * Flush or on destruction. Most tests write through one store in a temporary home, then check the
 * raw bytes or open a second store on the same path, so that values must have passed through the
 * file. The rest set up files that are read-only, broken, unreadable or too deeply nested and
 * check what is kept, replaced or refused. Inode numbers show whether a save really took place.
 */
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/log.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
QString cfgPath(const testenv::TempHome &home) {
    return home.file("VexoPlayer.xml");
}

// Every save makes a new file (renamed over the old one), so a file that keeps
// its inode was not written again.
ino_t inodeOf(const QString &path) {
    // A failed stat gives 0, so callers must rule out 0 before taking two equal results as proof
    // that the file was untouched.
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}
} // namespace

TEST(ConfigStore, WritesTheExactFileFormat) {
    testenv::TempHome home;
    {
        // The inner scope ends this store, and with it the flush in its destructor, before the
        // file is inspected.
        ConfigStore store(cfgPath(home));
        store.WriteBoolean(ConfigKeys::Size, false);
        store.WriteInteger(ConfigKeys::UsedSkin, 4);
        store.WriteInteger(ConfigKeys::CategoryIndex, -1);
        store.WriteString(ConfigKeys::Language, "English");
        store.WriteString("Settings\\Empty", "");
        // A leading root name in the key is optional: this value lands in Other directly under the
        // root and is read back below as Other\Deep.
        store.WriteString("Configuration\\Other\\Deep", "a<b & c>d");
        store.WriteInteger(ConfigKeys::UsedSkin, 2); // rewriting keeps the element in place
        ASSERT_TRUE(store.Flush());
    }
    // Elements appear in the order of their first write, so UsedSkin stays second although it was
    // written last. Booleans are stored in upper case, an empty string as a self-closing element,
    // and lines end in CR LF.
    const QByteArray expected = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n"
                                "  <Settings>\r\n"
                                "    <Size>FALSE</Size>\r\n"
                                "    <UsedSkin>2</UsedSkin>\r\n"
                                "    <CategoryIndex>-1</CategoryIndex>\r\n"
                                "    <Language>English</Language>\r\n"
                                "    <Empty/>\r\n"
                                "  </Settings>\r\n"
                                "  <Other>\r\n"
                                "    <Deep>a&lt;b &amp; c&gt;d</Deep>\r\n"
                                "  </Other>\r\n"
                                "</Configuration>\r\n";
    EXPECT_EQ(home.read("VexoPlayer.xml"), expected);

    ConfigStore again(cfgPath(home));
    EXPECT_EQ(again.ReadString("Other\\Deep", "x"), "a<b & c>d");
    // The defaults passed here differ from the stored values, so a lookup that missed the key
    // would show up.
    EXPECT_EQ(again.ReadInteger(ConfigKeys::UsedSkin, 4), 2);
    EXPECT_FALSE(again.ReadBoolean(ConfigKeys::Size, true));
    // An element that is present but empty counts as a value, so the default is not used.
    EXPECT_EQ(again.ReadString("Settings\\Empty", "default"), "");
    EXPECT_EQ(again.serialize(), expected); // round trip keeps order and form
}

TEST(ConfigStore, TextBeyondLatin1RoundTripsAsCharacterReferences) {
    testenv::TempHome home;
    const QString text = QString::fromUtf8("Ærø – 日本語 😀 é\r\nnext line");
    {
        ConfigStore store(cfgPath(home));
        store.WriteString(ConfigKeys::Language, text);
        ASSERT_TRUE(store.Flush());
    }
    const QByteArray bytes = home.read("VexoPlayer.xml");
    // The en dash is U+2013, decimal 8211. It has no Latin-1 byte and must be written as a
    // reference.
    EXPECT_TRUE(bytes.contains("&#8211;"));
    // The emoji is two UTF-16 units in a QString but must become one reference to U+1F600, decimal
    // 128512, since XML does not allow references to surrogate halves.
    EXPECT_TRUE(bytes.contains("&#128512;"));
    EXPECT_TRUE(bytes.contains("\xC6r\xF8")); // Latin-1 stays single bytes
    ConfigStore again(cfgPath(home));
    // The text also holds a CR LF. XML parsers turn a literal CR LF into a lone LF, so full
    // equality shows that the CR survives too.
    EXPECT_EQ(again.ReadString(ConfigKeys::Language, ""), text);
}

// An integer needs the whole trimmed text to be a number: " 7 " gives 7, but "3.5" and "abc" give
// -1. A boolean is true for a nonzero integer or for true, yes and y in either case; other text,
// such as "maybe", is false.
TEST(ConfigStore, ReadingRules) {
    struct Case {
        const char *text;
        int asInt;
        bool asBool;
    } cases[] = {
        {"12", 12, true},  {"-5", -5, true},   {"0", 0, false},    {"abc", -1, false},
        {"", -1, false},   {"TRUE", -1, true}, {"true", -1, true}, {"yes", -1, true},
        {"Y", -1, true},   {"y", -1, true},    {"1", 1, true},     {"FALSE", -1, false},
        {"No", -1, false}, {"n", -1, false},   {"2", 2, true},     {"maybe", -1, false},
        {" 7 ", 7, true},  {"3.5", -1, false},
    };
    testenv::TempHome home;
    // Declared after the home, so the store is destroyed first and its last flush runs while the
    // home object still exists.
    ConfigStore store(cfgPath(home));
    for (const Case &c : cases) {
        store.WriteString(ConfigKeys::ShowChat, QString::fromLatin1(c.text));
        // The default of 99 is never expected: text that is present but not a number gives -1, and
        // the default is kept for missing keys.
        EXPECT_EQ(store.ReadInteger(ConfigKeys::ShowChat, 99), c.asInt) << c.text;
        // The default is the opposite of the expected answer, so falling back to it fails in every
        // row.
        EXPECT_EQ(store.ReadBoolean(ConfigKeys::ShowChat, !c.asBool), c.asBool) << c.text;
    }
}

TEST(ConfigStore, MissingKeysGiveDefaultsAndReadingCreatesNothing) {
    testenv::TempHome home;
    ConfigStore store(cfgPath(home));
    EXPECT_EQ(store.ReadInteger(ConfigKeys::ChatWidth, 200), 200);
    EXPECT_EQ(store.ReadString(ConfigKeys::Language, "English"), "English");
    EXPECT_TRUE(store.ReadBoolean(ConfigKeys::HDVeetle, true));
    // If a read added its key with the default, a later save would fix that default in the file.
    // The root therefore stays empty here.
    EXPECT_EQ(store.serialize(),
              "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration/>\r\n");
}

TEST(ConfigStore, FlushCreatesMissingFolder) {
    testenv::TempHome home;
    // Two folder levels are missing, so creating just the direct parent would not be enough.
    const QString path = home.file("deeper/still/VexoPlayer.xml");
    ConfigStore store(path);
    store.WriteInteger(ConfigKeys::DisplayMode, 1);
    EXPECT_TRUE(store.Flush());
    EXPECT_TRUE(QFile::exists(path));
}

TEST(ConfigStore, AFlushWithNothingNewWritesOnlyWhenTheFileIsNoLongerItsLastWrite) {
    testenv::TempHome home;
    const QString path = cfgPath(home);
    ConfigStore store(path);
    store.WriteInteger(ConfigKeys::UsedSkin, 2);
    ASSERT_TRUE(store.Flush());
    const QByteArray saved = home.read("VexoPlayer.xml");
    const ino_t first = inodeOf(path);
    // Without this check a missing file would give 0 each time, and the equality tests below would
    // pass without any file.
    ASSERT_NE(first, ino_t(0));
    // The window's flush at exit, then the store's own: one write.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(inodeOf(path), first);
    // The same value again is nothing new either.
    store.WriteInteger(ConfigKeys::UsedSkin, 2);
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(inodeOf(path), first);

    // A file changed, replaced or removed meanwhile gets the settings back.
    home.write("VexoPlayer.xml", "edited in place");
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(home.read("VexoPlayer.xml"), saved);
    // Created while the saved file still exists, so it cannot share that file's inode. Its bytes
    // are the same, which means comparing content alone would not reveal the replacement.
    const QString other = home.file("other.xml");
    home.write("other.xml", saved);
    ASSERT_TRUE(QFile::remove(path) && QFile::rename(other, path));
    const ino_t replaced = inodeOf(path);
    ASSERT_TRUE(store.Flush());
    // A save makes its new file before the old one goes away, so the number cannot simply have
    // been reused.
    EXPECT_NE(inodeOf(path), replaced);
    EXPECT_EQ(home.read("VexoPlayer.xml"), saved);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(home.read("VexoPlayer.xml"), saved);

    // A changed value is written.
    const ino_t before = inodeOf(path);
    store.WriteInteger(ConfigKeys::UsedSkin, 3);
    ASSERT_TRUE(store.Flush());
    EXPECT_NE(inodeOf(path), before);
    EXPECT_TRUE(home.read("VexoPlayer.xml").contains("<UsedSkin>3</UsedSkin>"));
}

TEST(ConfigStore, ReadOnlyFileIsReadButNeverWritten) {
    testenv::TempHome home;
    const QByteArray original = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n  <Settings>\r\n"
                                "    <DisplayMode>2</DisplayMode>\r\n"
                                "  </Settings>\r\n</Configuration>\r\n";
    home.write("VexoPlayer.xml", original);
    // Renaming over a file needs write permission on the folder, not on the file, so an atomic
    // save would replace this one unless the store checked the file's own permissions.
    QFile::setPermissions(cfgPath(home), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    {
        ConfigStore store(cfgPath(home));
        EXPECT_TRUE(store.isReadOnly());
        EXPECT_EQ(store.ReadInteger(ConfigKeys::DisplayMode, 0), 2);
        // The stored 2 becomes 0 in memory, which gives both flushes something they must refuse to
        // write.
        store.WriteInteger(ConfigKeys::DisplayMode, 0);
        EXPECT_FALSE(store.Flush());
    } // the destructor's flush must not write either
    EXPECT_EQ(home.read("VexoPlayer.xml"), original);
    QFile::setPermissions(cfgPath(home), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TEST(ConfigStore, MalformedFileStartsOnDefaultsAndIsKeptAside) {
    testenv::TempHome home;
    // The log is started afresh so that the count of error lines below belongs to this test alone.
    ResetLogForNewRun();
    SetLogEnabled(true);
    // The text breaks off inside UsedSkin, after the 3. Nothing from such a file is used, so the
    // read below gives its default of 4.
    const QByteArray broken = "<?xml version=\"1.0\"?><Configuration><Settings><UsedSkin>3";
    home.write("VexoPlayer.xml", broken);
    // An earlier copy under the same name must give way to the newly broken file.
    home.write("VexoPlayer.xml.bad", "an older broken file");
    {
        ConfigStore store(cfgPath(home));
        EXPECT_TRUE(store.wasMalformed());
        EXPECT_EQ(store.ReadInteger(ConfigKeys::UsedSkin, 4), 4);
        store.WriteInteger(ConfigKeys::UsedSkin, 5);
        ASSERT_TRUE(store.Flush());
        ASSERT_TRUE(store.Flush()); // a second flush keeps the saved copy
    }
    // The log switch is not tied to a store, so it is turned off again here rather than left on
    // for later tests.
    SetLogEnabled(false);
    EXPECT_EQ(home.read("VexoPlayer.xml.bad"), broken);
    ConfigStore again(cfgPath(home));
    EXPECT_FALSE(again.wasMalformed());
    EXPECT_EQ(again.ReadInteger(ConfigKeys::UsedSkin, 4), 5);
    const QByteArray log = home.read("VexoPlayer.log");
    // Loading, two explicit flushes and the one in the destructor together report the problem
    // once.
    EXPECT_EQ(log.count("Err - "), 1);
    EXPECT_TRUE(log.contains("VexoPlayer.xml.bad"));
}

TEST(ConfigStore, ElementNames) {
    // Hyphen, dot, colon and underscore are kept as they are.
    EXPECT_EQ(ConfigStore::elementName("Used-Skin.v2:x_y"), "Used-Skin.v2:x_y");
    EXPECT_EQ(ConfigStore::elementName("a/b*c"), "a_b_c");
    // A space is not replaced as the slash and star are; it makes the whole name invalid, and the
    // result is empty.
    EXPECT_EQ(ConfigStore::elementName("has space"), "");
}

TEST(ConfigStore, UnreadableFileIsNeverReplaced) {
    testenv::TempHome home;
    // A folder where the file should be: it exists, yet cannot be read.
    QDir(home.path()).mkpath("VexoPlayer.xml");
    ConfigStore store(cfgPath(home));
    EXPECT_EQ(store.ReadInteger(ConfigKeys::UsedSkin, 4), 4);
    store.WriteInteger(ConfigKeys::UsedSkin, 2);
    // The store must remember that loading failed, and report failure instead of putting defaults
    // over something it could not read.
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(QFileInfo(cfgPath(home)).isDir());
    // Only content that was read and found malformed is set aside; an unreadable entry stays where
    // it is.
    EXPECT_FALSE(QFile::exists(cfgPath(home) + ".bad"));
}

TEST(ConfigStore, AFolderClosedToNewFilesStillGetsItsWritableFileRewritten) {
    testenv::TempHome home;
    // The child runs without the owner's rights, so the files must be open to others as well.
    const QFileDevice::Permissions everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther;
    home.write("VexoPlayer.xml", "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                 "<Configuration>\r\n  <Settings>\r\n"
                                 "    <UsedSkin>1</UsedSkin>\r\n  </Settings>\r\n"
                                 "</Configuration>\r\n");
    // The log must exist beforehand, because the child cannot create it once the folder is closed.
    home.write("VexoPlayer.log", "");
    QFile::setPermissions(cfgPath(home), everyone);
    QFile::setPermissions(home.file("VexoPlayer.log"), everyone);
    // A shared install: the folder takes no new files (no temporary file for
    // an atomic save), the files themselves are writable.
    QFile::setPermissions(home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString missing = home.file("Other.xml");
    // The child reports through its return value: 1 means the writable file was not saved, 2 means
    // saving a missing file wrongly claimed success, and 0 means both behaved as expected.
    const int rc = testenv::runUnprivileged([&] {
        ResetLogForNewRun();
        SetLogEnabled(true);
        ConfigStore store(cfgPath(home));
        store.WriteInteger(ConfigKeys::UsedSkin, 3);
        if (!store.Flush())
            return 1;
        // Where nothing at all can be written, the log says so.
        ConfigStore nowhere(missing);
        nowhere.WriteInteger(ConfigKeys::UsedSkin, 3);
        return nowhere.Flush() ? 2 : 0;
    });
    // Write permission on the folder comes back before any check, since entries in a closed folder
    // cannot be removed.
    QFile::setPermissions(home.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(rc, 0);
    // A fresh store in the parent sees 3 instead of the initial 1, so the child's value reached
    // the disk.
    EXPECT_EQ(ConfigStore(cfgPath(home)).ReadInteger(ConfigKeys::UsedSkin, 0), 3);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_TRUE(
        home.read("VexoPlayer.log").contains("Err - Unable to write to " + missing.toUtf8()))
        << home.read("VexoPlayer.log").constData();
}

TEST(ConfigStore, TheRootIsAlwaysWrittenAsConfiguration) {
    testenv::TempHome home;
    home.write("VexoPlayer.xml", "<?xml version=\"1.0\"?><Settings_File><Settings>"
                                 "<UsedSkin>2</UsedSkin></Settings></Settings_File>");
    {
        ConfigStore store(cfgPath(home));
        EXPECT_FALSE(store.wasMalformed());
        // The root's name plays no part in lookup: Settings\UsedSkin is found under Settings_File
        // as well.
        EXPECT_EQ(store.ReadInteger(ConfigKeys::UsedSkin, 4), 2);
        // No value was changed, yet this flush writes, because the file on disk is not one this
        // store has saved.
        ASSERT_TRUE(store.Flush());
    }
    const QByteArray written = home.read("VexoPlayer.xml");
    EXPECT_TRUE(written.contains("\r\n<Configuration>\r\n  <Settings>\r\n")) << written.constData();
    EXPECT_FALSE(written.contains("Settings_File"));
}

TEST(ConfigStore, NestingDeeperThanTheFormatIsAMalformedFile) {
    // Depth counts the root as level 1 and Settings as level 2, so the loops add depth minus 2
    // nested elements. For 16 that is 14 of them, the deepest still accepted; 17 adds one more and
    // the whole file is rejected.
    struct Case {
        int depth;
        bool malformed;
    } cases[] = {{4, false}, {16, false}, {17, true}, {50000, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.depth);
        testenv::TempHome home;
        QByteArray doc = "<?xml version=\"1.0\"?><Configuration><Settings><UsedSkin>2</UsedSkin>";
        for (int i = 2; i < c.depth; ++i)
            doc += "<d>";
        for (int i = 2; i < c.depth; ++i)
            doc += "</d>";
        doc += "</Settings></Configuration>";
        home.write("VexoPlayer.xml", doc);
        ConfigStore store(cfgPath(home));
        EXPECT_EQ(store.wasMalformed(), c.malformed);
        // UsedSkin stands before the deep part, yet a rejected file gives up none of its values,
        // so the default of 4 comes back.
        EXPECT_EQ(store.ReadInteger(ConfigKeys::UsedSkin, 4), c.malformed ? 4 : 2);
        ASSERT_TRUE(store.Flush());
        // Each level is indented two spaces more than its parent. At 16 levels that adds a few
        // hundred bytes, but 50000 levels would need roughly 5 GB of spaces.
        const qint64 size = QFileInfo(cfgPath(home)).size();
        EXPECT_LT(size, 4000); // never the quadratic blow-up of a deep rewrite
    }
}
