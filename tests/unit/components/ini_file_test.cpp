#include "components/ini_file.h"
#include "core/errors.h"
#include "core/log.h"

#include "test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Owns a temporary folder that is removed with its contents when the object goes, so a test needs
// no cleanup unless it takes away its own right to delete there.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
    // Truncate lets one name be reused from row to row. A failed ASSERT_TRUE leaves only this
    // function: the test is marked as failed but runs on, so errors after it may be mere
    // consequences.
    void write(const QString &name, const QByteArray &bytes) const {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // The marker text keeps a file that can't be opened apart from an empty one, which gives an
    // empty array. Rows that expect no file compare against it.
    QByteArray read(const QString &name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

// One file, one lookup and its answer. Rows are filled by position, so the order of the fields is
// part of the table.
struct ReadCase {
    const char *what;
    // Built from a C string literal, which ends at its first zero byte, so a row can't hold one
    // this way.
    QByteArray file;
    QString section;
    QString ident;
    QString expected; // "<default>" when the default must come back
};

} // namespace

// The rows also fix the order of the steps: trim, take off one pair of quotes, then cut. For
// k=""x"" the outer pair goes and "x" stays with its quotes. A quoted value of 2047 letters is
// 2049 characters long in the file; cutting before the quotes were taken off would leave an
// opening quote and 2046 letters, and the last row would fail.
TEST(IniEngine, ReadsLikePrivateProfile) {
    // Together with `exact` this closes in on the limit from both sides: a limit of 2046 would
    // shorten `exact`, and a limit of 2048 would return one character too many here.
    const QString longValue(3000, QLatin1Char('v'));
    const QString exact(2047, QLatin1Char('e'));
    const ReadCase cases[] = {
        {"plain entry", "[Main]\nName=abc\n", "Main", "Name", "abc"},
        {"case of section and ident", "[MaIn]\nNAME=abc\n", "main", "name", "abc"},
        {"blanks and tabs around names and value", "  [ Main ]\t\n \t Name \t=  a b c \t\n", "Main",
         "Name", "a b c"},
        {"blanks around the looked-up names", "[Main]\nName=x\n", " Main ", " Name\t", "x"},
        {"double quotes keep inner blanks", "[M]\nk=\"  padded \"\n", "M", "k", "  padded "},
        {"single quotes", "[M]\nk='x'\n", "M", "k", "x"},
        {"only one pair of quotes", "[M]\nk=\"\"x\"\"\n", "M", "k", "\"x\""},
        {"mismatched quotes stay", "[M]\nk=\"x'\n", "M", "k", "\"x'"},
        {"a lone quote stays", "[M]\nk=\"\n", "M", "k", "\""},
        {"quotes inside stay", "[M]\nk=a \"b\" c\n", "M", "k", "a \"b\" c"},
        {"value after the first equals sign", "[M]\nk = a=b\n", "M", "k", "a=b"},
        {"empty value is a value", "[M]\nk=\n", "M", "k", ""},
        {"missing ident", "[M]\nk=1\n", "M", "other", "<default>"},
        {"missing section", "[M]\nk=1\n", "N", "k", "<default>"},
        {"ident of another section", "[A]\nx=1\n[B]\ny=2\n", "B", "x", "<default>"},
        {"entry before the first header", "x=1\n[A]\ny=2\n", "A", "x", "<default>"},
        {"comment line is no entry", "[A]\n;x=1\n", "A", "x", "<default>"},
        {"header without bracket is no header", "[A\nx=1\n", "A", "x", "<default>"},
        {"first section and first ident win", "[A]\nx=1\nx=2\n[a]\nx=3\n", "A", "x", "1"},
        {"CR LF line ends", "[A]\r\nx=1\r\ny=2\r\n", "A", "x", "1"},
        {"byte-order mark", "\xEF\xBB\xBF[A]\nx=1\n", "A", "x", "1"},
        {"UTF-8 and case of non-ASCII names", "[Ünïcode]\nSchlüssel=Grüße\n", "üNÏCODE",
         "SCHLÜSSEL", "Grüße"},
        {"value cut at 2047", "[A]\nx=" + longValue.toUtf8() + "\n", "A", "x",
         longValue.left(2047)},
        {"2047 characters stay whole", "[A]\nx=" + exact.toUtf8() + "\n", "A", "x", exact},
        {"cut after the quotes are gone", "[A]\nx=\"" + exact.toUtf8() + "\"\n", "A", "x", exact},
    };
    // One folder and one file name serve all rows, so an engine that answered from an earlier
    // reading of the same path would fail from the second row on.
    Folder folder;
    for (const ReadCase &c : cases) {
        folder.write("t.ini", c.file);
        // The marker stands for the default passed below. The row with an empty value expects ""
        // and not "DEF", which proves that an empty entry counts as found.
        const QString expected =
            c.expected == QLatin1String("<default>") ? QStringLiteral("DEF") : c.expected;
        EXPECT_EQ(PrivateProfile::ReadString(folder.path("t.ini"), c.section, c.ident, "DEF"),
                  expected)
            << c.what;
    }
}

// A lookup and a listing both have to cope with a path that doesn't exist.
TEST(IniEngine, ReadOfMissingFileGivesDefaultsAndCreatesNothing) {
    Folder folder;
    const QString path = folder.path("none.ini");
    EXPECT_EQ(PrivateProfile::ReadString(path, "A", "x", "def"), "def");
    EXPECT_TRUE(PrivateProfile::ReadSectionNames(path).isEmpty());
    // Asked after both reads, so a file made by either of them would show.
    EXPECT_FALSE(QFileInfo::exists(path));
}

namespace {
// An Erase row leaves ident and value empty, because EraseSection takes nothing but the section.
enum class Op { Write, Erase };
// Both states are whole files, so line ends, comments, blank lines and foreign bytes count as much
// as the entry itself.
struct WriteCase {
    const char *what;
    QByteArray before; // "<none>": no file
    Op op;
    QString section;
    QString ident;
    QString value;
    QByteArray after;
};
} // namespace

// In the replace row "x = 1 ; c" becomes "x=9": the line is rebuilt from the file's own spelling
// of the ident, so the blanks and the trailing text go, while CR LF and the unterminated last line
// stay. When a section is added to "[A]\r\nx=1", the open line first gets the file's line end, and
// only then does the new header follow.
TEST(IniEngine, WritesChangeOnlyWhatTheyMust) {
    // Line breaks become blanks one for one: "a\r\n[X]\ny=1" is stored as "a  [X] y=1", with two
    // blanks for CR LF and one for LF. Written raw, that value would open a section of its own.
    // The rows with breaks in names show that a header already in the file takes the write,
    // whether it holds the control character itself or the blank in its place.
    const WriteCase cases[] = {
        {"new file", "<none>", Op::Write, "Main", "Name", "v", "[Main]\nName=v\n"},
        {"replace in place, foreign lines and CR LF kept",
         "; top comment\r\n\r\n[A]\r\nx = 1 ; c\r\ny=2\r\n\r\n[B]\r\nz=3", Op::Write, "a", "X", "9",
         "; top comment\r\n\r\n[A]\r\nx=9\r\ny=2\r\n\r\n[B]\r\nz=3"},
        {"missing ident after the section's last line, before the blank separator",
         "[A]\nx=1\n; note\n\n[B]\nz=3\n", Op::Write, "A", "new", "v",
         "[A]\nx=1\n; note\nnew=v\n\n[B]\nz=3\n"},
        {"missing ident in an unterminated last section", "[A]", Op::Write, "A", "k", "v",
         "[A]\nk=v\n"},
        {"missing section at the end, the file's line end", "[A]\r\nx=1", Op::Write, "B", "y", "2",
         "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"},
        {"section matched without case", "[Fav]\nDescription=old\nCategory=c\n", Op::Write, "FAV",
         "description", "new", "[Fav]\nDescription=new\nCategory=c\n"},
        {"value written as given", "[A]\n", Op::Write, "A", "k", " 'q' ", "[A]\nk= 'q' \n"},
        {"line breaks can't add lines", "[A]\n", Op::Write, "A", "k", "a\r\n[X]\ny=1",
         "[A]\nk=a  [X] y=1\n"},
        {"line breaks in a section name", "", Op::Write, "ev\nil", "k", "v", "[ev il]\nk=v\n"},
        {"a name read with a control character in it is written in place", "[a\rb]\nk\rx=old\n",
         Op::Write, "a\rb", "k\rx", "new", "[a\rb]\nk\rx=new\n"},
        {"a one-line name already there takes the write", "[ev il]\nk=1\n", Op::Write, "ev\nil",
         "k", "2", "[ev il]\nk=2\n"},
        {"byte-order mark and foreign bytes kept", "\xEF\xBB\xBF[A]\n\xFF\xFE junk\nx=1\n",
         Op::Write, "A", "x", "2", "\xEF\xBB\xBF[A]\n\xFF\xFE junk\nx=2\n"},
        {"erase header and every line of it", "[A]\nx=1\n\n[B]\n;c\ny=2\n\n[C]\nz=3\n", Op::Erase,
         "b", "", "", "[A]\nx=1\n\n[C]\nz=3\n"},
        {"erase every section of the name", "[A]\nx=1\n[B]\ny=2\n[a]\nz=3\n", Op::Erase, "A", "",
         "", "[B]\ny=2\n"},
        {"erase a missing section changes nothing", "[A]\r\nx=1", Op::Erase, "Z", "", "",
         "[A]\r\nx=1"},
        {"erase on a missing file creates none", "<none>", Op::Erase, "Z", "", "", "<missing>"},
    };
    for (const WriteCase &c : cases) {
        Folder folder;
        // An empty `before` still makes an empty file; only the marker leaves the file out.
        if (c.before != "<none>")
            folder.write("t.ini", c.before);
        if (c.op == Op::Write)
            PrivateProfile::WriteString(folder.path("t.ini"), c.section, c.ident, c.value);
        else
            PrivateProfile::EraseSection(folder.path("t.ini"), c.section);
        EXPECT_EQ(folder.read("t.ini"), c.after) << c.what;
    }
}

// "Sec", "sec" and "SEC" have to meet in one section, and "a" and "A" in one ident. The fourth
// write therefore replaces "one" with "three", leaves the "a" of Other alone, and the list shows
// the spelling that was written first.
TEST(IniEngine, WrittenValuesReadBack) {
    Folder folder;
    const QString path = folder.path("t.ini");
    PrivateProfile::WriteString(path, "Sec", "a", "one");
    PrivateProfile::WriteString(path, "Other", "a", "two");
    PrivateProfile::WriteString(path, "sec", "b", "Grüße, 世界");
    PrivateProfile::WriteString(path, "SEC", "A", "three");
    // A name with brackets of its own must come back whole. A reader that ended the header at the
    // first closing bracket would see just "odd".
    PrivateProfile::WriteString(path, "odd]name[", "k", "four");
    EXPECT_EQ(PrivateProfile::ReadString(path, "odd]name[", "k", ""), "four");
    EXPECT_EQ(PrivateProfile::ReadString(path, "Sec", "a", ""), "three");
    EXPECT_EQ(PrivateProfile::ReadString(path, "Other", "a", ""), "two");
    EXPECT_EQ(PrivateProfile::ReadString(path, "Sec", "b", ""), "Grüße, 世界");
    EXPECT_EQ(PrivateProfile::ReadSectionNames(path), QStringList({"Sec", "Other", "odd]name["}));
    // Erased in another case than the one it was created with; the default coming back below shows
    // that the entries went with the header.
    PrivateProfile::EraseSection(path, "sec");
    EXPECT_EQ(PrivateProfile::ReadString(path, "Sec", "a", "gone"), "gone");
    PrivateProfile::EraseSection(path, "odd]name[");
    EXPECT_EQ(PrivateProfile::ReadSectionNames(path), QStringList({"Other"}));
}

// The mark is dropped at the very start of a file only. Further in it belongs to the text, so "k"
// with the mark and "k" without it are two different idents.
TEST(IniEngine, AByteOrderMarkInsideTheFileIsACharacterOfTheLine) {
    Folder folder;
    const QString path = folder.path("t.ini");
    const QString bomK = QString(QChar(0xFEFF)) + "k";
    // The letter k and the bracket end the hex escapes before them. A digit or a letter from a to
    // f in their place would be read as part of the escape.
    folder.write("t.ini", "[A]\n\t\xEF\xBB\xBFk=1\n\xEF\xBB\xBF[B]\nx=2\n");
    EXPECT_EQ(PrivateProfile::ReadString(path, "A", bomK, ""), "1");
    // The write puts the name at the start of its line; it must still be
    // the same name.
    PrivateProfile::WriteString(path, "A", bomK, "3");
    // The tab is gone because the line is written anew as name and value, but the mark stays,
    // being part of the name. The third line is left as it was.
    EXPECT_EQ(folder.read("t.ini"), "[A]\n\xEF\xBB\xBFk=3\n\xEF\xBB\xBF[B]\nx=2\n");
    EXPECT_EQ(PrivateProfile::ReadString(path, "A", bomK, ""), "3");
    EXPECT_EQ(PrivateProfile::ReadString(path, "A", "k", "none"), "none");
    // Not blank, so the line after it is no header.
    EXPECT_EQ(PrivateProfile::ReadSectionNames(path), QStringList({"A"}));
}

// The empty header, the commented one and the one without a closing bracket are passed over, and
// the blanks around "alpha" are trimmed. Zeta is listed twice: the list doesn't merge repeated
// sections, though a lookup uses the first.
TEST(IniEngine, SectionNamesInFileOrder) {
    Folder folder;
    folder.write("t.ini", "x=0\n[Zeta]\n[]\n;[Comment]\n[ alpha ]\n[Mid\n[Zeta]\n");
    EXPECT_EQ(PrivateProfile::ReadSectionNames(folder.path("t.ini")),
              QStringList({"Zeta", "alpha", "Zeta"}));
}

// A name costs its UTF-8 bytes plus one zero byte, and the whole list one zero more: 163 * 100 +
// 83 + 1 = 16384. The limit is tried on the bare function first and then through a real file.
TEST(IniEngine, SectionNameListStopsAtTheBuffer) {
    // 163 names of 99 bytes take 16300 bytes, the list's closing zero one
    // more; a name of 82 bytes then fills the 16384 bytes exactly.
    QStringList names;
    // One letter, three digits and 95 times x make 99 bytes. Padding the number with zeros keeps
    // all the names equally long.
    for (int i = 0; i < 163; ++i)
        names << QStringLiteral("s%1").arg(i, 3, 10, QLatin1Char('0')) + QString(95, 'x');
    names << QString(82, 'y');
    QStringList beyond{"z", "short"};

    EXPECT_EQ(PrivateProfile::FitSectionNameBuffer(names), names);
    EXPECT_EQ(PrivateProfile::FitSectionNameBuffer(names + beyond), names)
        << "nothing after the first name that doesn't fit";
    // Non-ASCII names count in UTF-8 bytes: "é" needs 2 + 1.
    QStringList almost = names;
    // 16300 + 81 + 1 = 16382, so two bytes remain. "é" needs three and is dropped, while "e" needs
    // two and fills the buffer exactly; counting characters instead of bytes would let both in.
    almost.last() = QString(80, 'y'); // two bytes left
    EXPECT_EQ(PrivateProfile::FitSectionNameBuffer(almost + QStringList{"é"}), almost);
    EXPECT_EQ(PrivateProfile::FitSectionNameBuffer(almost + QStringList{"e"}),
              almost + QStringList{"e"});

    Folder folder;
    QByteArray file;
    // The same list as a file: the reader has to stop at the same name as the function called
    // directly.
    for (const QString &n : names + beyond)
        file += "[" + n.toUtf8() + "]\nk=v\n";
    folder.write("big.ini", file);
    EXPECT_EQ(PrivateProfile::ReadSectionNames(folder.path("big.ini")), names);
}

TEST(IniEngine, RefusedWriteRaisesAndKeepsTheOldFile) {
    Folder folder;
    // A name so long that no temporary file can be made beside it: the
    // system refuses the write even for root.
    const QString longName = QString(249, 'a') + ".ini";
    const QByteArray old = "[A]\r\nx=1\r\n";
    folder.write(longName, old);
    const QString path = folder.path(longName);
    try {
        PrivateProfile::WriteString(path, "A", "x", "2");
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path + ": File name too long");
    }
    EXPECT_THROW(PrivateProfile::EraseSection(path, "A"), VexoError);
    EXPECT_EQ(folder.read(longName), old);
    EXPECT_EQ(QDir(folder.dir.path()).entryList(QDir::Files), QStringList{longName})
        << "no temporary file left behind";
}

TEST(IniEngine, WriteIntoAMissingFolderIsRefused) {
    Folder folder;
    folder.write("plain", "not a folder");
    const QString path = folder.path("plain/t.ini");
    try {
        PrivateProfile::WriteString(path, "A", "x", "1");
        FAIL() << "write was not refused";
    } catch (const VexoError &e) {
        EXPECT_EQ(e.message(), "Unable to write to " + path + ": Not a directory");
    }
    EXPECT_EQ(folder.read("plain"), "not a folder");
}

// Reading treats a folder in this place like a file that isn't there and gives the default;
// writing must raise and must not remove the folder.
TEST(IniEngine, FolderInThePlaceOfTheFileIsRefused) {
    Folder folder;
    QDir(folder.dir.path()).mkdir("t.ini");
    EXPECT_EQ(PrivateProfile::ReadString(folder.path("t.ini"), "A", "x", "d"), "d");
    EXPECT_THROW(PrivateProfile::WriteString(folder.path("t.ini"), "A", "x", "1"), VexoError);
    EXPECT_TRUE(QFileInfo(folder.path("t.ini")).isDir());
}

// Neither way of writing is open here: the file can't be opened for writing, and its folder takes
// no new files from other users.
TEST(IniEngine, ReadOnlyFileIsLeftAlone) {
    Folder folder;
    folder.write("ro.ini", "[A]\nx=1\n");
    QFile::setPermissions(folder.path("ro.ini"),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    // Other users get the right to list and enter the folder but not to write in it. A temporary
    // folder starts out closed to them, and then the file couldn't even be reached.
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    // The refusals are counted inside the call and compared outside it; 2 means that the write and
    // the erase were both turned down.
    const int refusals = testenv::runUnprivileged([&] {
        int refused = 0;
        try {
            PrivateProfile::WriteString(folder.path("ro.ini"), "A", "x", "2");
        } catch (const VexoError &) {
            ++refused;
        }
        try {
            PrivateProfile::EraseSection(folder.path("ro.ini"), "A");
        } catch (const VexoError &) {
            ++refused;
        }
        return refused;
    });
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(folder.read("ro.ini"), "[A]\nx=1\n");
}

// No rights are dropped here and the folder stays writable, so the system alone would let the file
// be replaced, and root could even open it. The refusal has to come from the engine looking at the
// file's permissions.
TEST(IniEngine, AFileMarkedReadOnlyIsLeftAloneEvenByRoot) {
    Folder folder;
    folder.write("ro.ini", "[A]\nx=1\n");
    QFile::setPermissions(folder.path("ro.ini"),
                          QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    EXPECT_THROW(PrivateProfile::WriteString(folder.path("ro.ini"), "A", "x", "2"), VexoError);
    EXPECT_THROW(PrivateProfile::EraseSection(folder.path("ro.ini"), "A"), VexoError);
    EXPECT_EQ(folder.read("ro.ini"), "[A]\nx=1\n");
}

// No file can be created beside fav.ini, so the engine has to write into the existing file itself.
// A new file in the same folder must still be refused, and that refusal must reach the log.
TEST(IniEngine, AFolderClosedToNewFilesStillGetsItsWritableFileRewritten) {
    testenv::TempHome home; // the log lands here
    Folder folder;
    const QFile::Permissions everyone = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    folder.write("fav.ini", "[A]\nx=1\n");
    QFile::setPermissions(folder.path("fav.ini"), everyone);
    // The log is made beforehand and opened to all users, because the home folder below doesn't
    // let others create files.
    home.write("VexoPlayer.log", "");
    QFile::setPermissions(home.file("VexoPlayer.log"), everyone);
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                           QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder.dir.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    // Gives 0 when the new file is refused and 1 when it gets written.
    const int rc = testenv::runUnprivileged([&] {
        ResetLogForNewRun();
        SetLogEnabled(true);
        PrivateProfile::WriteString(folder.path("fav.ini"), "B", "y", "2");
        try {
            PrivateProfile::WriteString(folder.path("new.ini"), "A", "x", "1");
        } catch (const VexoError &) {
            return 0;
        }
        return 1;
    });
    // Gives back the right to write, which the removal of the temporary folder and its files needs
    // when the test doesn't run as root.
    QFile::setPermissions(folder.dir.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(folder.read("fav.ini"), "[A]\nx=1\n[B]\ny=2\n");
    EXPECT_FALSE(QFile::exists(folder.path("new.ini")));
    EXPECT_TRUE(home.read("VexoPlayer.log")
                    .contains("Err - Unable to write to " + folder.path("new.ini").toUtf8()));
}
