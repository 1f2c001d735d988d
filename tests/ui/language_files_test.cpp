#include "main_window_fixture.h"

#include "components/korvel_inictrl.h"
#include "justin/justin_query.h"
#include "shell/captions.h"
#include "shell/language.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);
const QString kMissing = QStringLiteral("\x01missing");

// Reads entries of a shipped language file through the same ini control the
// player uses.
class LanguageFile {
public:
    explicit LanguageFile(const QString &name) {
        ini_.SetIniPrefix(ppFixed);
        ini_.SetTarget(itIniFile);
        ini_.SetIniFile(kSourceDir + "/data/Languages/" + name + ".lng");
    }
    QString value(const QString &section, const QString &key) {
        return ini_.ReadString(section, key, kMissing);
    }

private:
    TKorvel_IniCtrl ini_;
};

// Every literal the sources hand to Translate.
QStringList translateLiterals() {
    QStringList keys;
    const QRegularExpression call(
        R"re(Translate\(\s*(?:QStringLiteral|QLatin1String|QString::fromLatin1)?\(?\s*"((?:[^"\\]|\\.)*)")re");
    QDirIterator it(kSourceDir + "/src", {"*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(f.readAll());
        auto m = call.globalMatch(text);
        while (m.hasNext())
            keys << m.next().captured(1);
    }
    keys.removeDuplicates();
    return keys;
}

} // namespace

TEST(LanguageFiles, EnglishReferenceHasEveryKeyTheProgramAsksFor) {
    LanguageFile english("English");
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    w.ShowHide1Click();
    w.ShowHide1Click();
    w.ShowChat1Click();
    w.ShowChat1Click();

    // The main window's section: every captioned component, with its design
    // caption as the English text.
    MainWindowFixture design;
    TVexo_Main &fresh = design.create();
    for (QObject *c : fresh.components()) {
        if (!HasCaption(c) || CaptionOf(c).isEmpty() || CaptionOf(c) == "-")
            continue;
        EXPECT_NE(english.value("TVWindow", c->objectName()), kMissing) << c->objectName();
    }

    QStringList messages = translateLiterals();
    EXPECT_GE(messages.size(), 9); // the scan itself must find the calls
    messages << JustinQuery::categoryItems() << JustinQuery::languageItems()
             << TranslatedKeysSeen();
    messages.removeDuplicates();
    for (const QString &key : messages)
        EXPECT_EQ(english.value("Messages", key), key) << key;
}

TEST(LanguageFiles, TranslationsCoverTheSameKeys) {
    LanguageFile english("English");
    for (const char *name : {"German", "Romanian"}) {
        LanguageFile other(name);
        QFile file(kSourceDir + "/data/Languages/" + name + ".lng");
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QString section;
        int keys = 0;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('[')) {
                section = line.mid(1, line.size() - 2);
            } else if (line.contains('=') && !line.startsWith(';')) {
                const QString key = line.left(line.indexOf('='));
                EXPECT_NE(english.value(section, key), kMissing) << name << " " << key;
                EXPECT_FALSE(other.value(section, key).isEmpty()) << name << " " << key;
                ++keys;
            }
        }
        EXPECT_GT(keys, 150) << name;
    }
}

TEST(LanguageFiles, StartupAppliesTheSavedLanguage) {
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    QFile::copy(kSourceDir + "/data/Languages/German.lng", f.home.file("Languages/German.lng"));
    f.writeConfig("    <Language>German</Language>\r\n");
    TVexo_Main &w = f.createAndShow();
    LanguageFile german("German");
    EXPECT_EQ(w.MenuItem22->text(), german.value("TVWindow", "MenuItem22"));
    EXPECT_EQ(w.Label3->text(), german.value("Messages", "Channels List"));
    EXPECT_EQ(w.hidelist->text(), german.value("Messages", "Hide List"));
    EXPECT_EQ(w.ComboBox1->itemText(0), german.value("Messages", "Entertainment"));
    EXPECT_EQ(w.ComboBox2->itemText(19), german.value("Messages", "All Languages"));
    EXPECT_EQ(w.ComboBox1->currentIndex(), 0); // positions survive the translation
    EXPECT_EQ(w.state().PreviewCategory, german.value("Messages", "Entertainment"));
    EXPECT_NE(w.MenuItem22->text(), "Close");
}
