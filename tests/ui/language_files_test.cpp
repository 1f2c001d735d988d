#include "main_window_fixture.h"
#include "player/chat_panel.h"
#include "window/layout_room.h"

#include "components/korvel_inictrl.h"
#include "favorites/add_channel_dialog.h"
#include "favorites/search_window.h"
#include "justin/justin_query.h"
#include "ui/captions.h"
#include "ui/language.h"
#include "window/settings_dialog.h"
#include "window/window_keys.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);
// Handed to ReadString as the default, so an absent key can be told from one whose value is empty.
const QString kMissing = QStringLiteral("\x01missing");

// Reads entries of a shipped language file through the same ini control the
// player uses.
class LanguageFile {
public:
    // Takes the bare name: "German" reads data/Languages/German.lng in the source tree.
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
    // Group 1 is the text between the quotes, so Translate("Hide List") yields Hide List. A
    // backslash is matched together with the character after it, so an escaped quote does not end
    // the literal. Calls that pass a variable do not match.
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
    // One literal may occur in several calls; the caller's minimum counts distinct keys.
    keys.removeDuplicates();
    return keys;
}

} // namespace

TEST(LanguageFiles, EnglishReferenceHasEveryKeyTheProgramAsksFor) {
    LanguageFile english("English");
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    w.layoutRoom().toggleList();
    w.layoutRoom().toggleList();
    w.chat().toggle();
    w.chat().toggle();

    // The main window's section: every captioned component, with its design
    // caption as the English text.
    MainWindowFixture design;
    TVexo_Main &fresh = design.create();
    for (QObject *c : fresh.components()) {
        if (!HasCaption(c) || CaptionOf(c).isEmpty() || CaptionOf(c) == "-")
            continue;
        EXPECT_NE(english.value("TVWindow", c->objectName()), kMissing) << c->objectName();
    }

    // The dialogs' sections, the same way.
    TVexo_AddChannel add(fresh.fav_inifile, fresh.state(), -1, "d", "http://d");
    Tsearch_form search(fresh.fav_inifile, fresh.state(), fresh.addresses());
    Tsettings_form settings(fresh.config(), fresh.state());
    const QList<QPair<QString, const ComponentOwner *>> dialogs = {
        {"AddChannelWindow", &add}, {"SearchWindow", &search}, {"SettingsWindow", &settings}};
    for (const auto &d : dialogs)
        for (QObject *c : d.second->components()) {
            if (!HasCaption(c) || CaptionOf(c).isEmpty() || CaptionOf(c) == "-")
                continue;
            EXPECT_NE(english.value(d.first, c->objectName()), kMissing) << c->objectName();
        }

    QStringList messages = translateLiterals();
    EXPECT_GE(messages.size(), 9); // the scan itself must find the calls
    messages << JustinQuery::categoryItems() << JustinQuery::languageItems() << KeyListTexts()
             << TranslatedKeysSeen();
    messages.removeDuplicates();
    for (const QString &key : messages)
        EXPECT_EQ(english.value("Messages", key), key) << key;
}

TEST(LanguageFiles, TranslationsHoldExactlyTheEnglishKeys) {
    // Every section's keys, as a set of "section/key" (sections and keys
    // compared without regard to case, as the ini engine reads them).
    auto keysOf = [](const QString &name) {
        QFile file(kSourceDir + "/data/Languages/" + name + ".lng");
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        QSet<QString> keys;
        QString section;
        for (const QByteArray &raw : file.readAll().split('\n')) {
            // Trimming also removes the carriage return that splitting at the line feed leaves
            // behind.
            const QString line = QString::fromUtf8(raw).trimmed();
            if (line.startsWith('[')) {
                // For "[TVWindow]" the bracket closes at index 9, so 8 characters are taken and
                // the section becomes "tvwindow".
                section = line.mid(1, line.indexOf(']') - 1).trimmed().toLower();
            } else if (line.contains('=') && !line.startsWith(';')) {
                // Cut at the first equals sign, so a value may contain more of them. Under
                // [Messages], "Hide List=x" becomes "messages/hide list".
                keys.insert(section + '/' + line.left(line.indexOf('=')).trimmed().toLower());
            }
        }
        return keys;
    };
    const QSet<QString> english = keysOf("English");
    // Guards the parser: if it found no keys in any file, the comparisons below would all pass.
    EXPECT_GT(english.size(), 150);
    for (const char *name : {"German", "Romanian"}) {
        SCOPED_TRACE(name);
        const QSet<QString> keys = keysOf(name);
        // Starts with all English keys and drops those the translation has; what is left is
        // missing. The extra list is built the other way round.
        QStringList missing = QStringList(english.cbegin(), english.cend());
        missing.erase(std::remove_if(missing.begin(), missing.end(),
                                     [&](const QString &k) { return keys.contains(k); }),
                      missing.end());
        QStringList extra = QStringList(keys.cbegin(), keys.cend());
        extra.erase(std::remove_if(extra.begin(), extra.end(),
                                   [&](const QString &k) { return english.contains(k); }),
                    extra.end());
        // A QSet has no fixed order; sorting makes the failure message the same on each run.
        missing.sort();
        extra.sort();
        EXPECT_EQ(missing, QStringList()) << "keys the translation lacks";
        EXPECT_EQ(extra, QStringList()) << "keys English does not have";
        // And none of them empty.
        LanguageFile other(name);
        for (const QString &k : keys) {
            // The section ends at the first slash, so a key that contains a slash itself stays
            // whole.
            const QString section = k.left(k.indexOf('/'));
            EXPECT_FALSE(other.value(section, k.mid(k.indexOf('/') + 1)).isEmpty()) << k;
        }
    }
}

TEST(LanguageFiles, StartupAppliesTheSavedLanguage) {
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    QFile::copy(kSourceDir + "/data/Languages/German.lng", f.home.file("Languages/German.lng"));
    f.writeConfig("    <Language>German</Language>\r\n");
    TVexo_Main &w = f.createAndShow();
    LanguageFile german("German");
    EXPECT_EQ(control<QAction>(w, "MenuItem22")->text(), german.value("TVWindow", "MenuItem22"));
    EXPECT_EQ(control<QLabel>(w, "Label3")->text(), german.value("Messages", "Channels List"));
    EXPECT_EQ(control<QPushButton>(w, "hidelist")->text(), german.value("Messages", "Hide List"));
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->itemText(0),
              german.value("Messages", "Entertainment"));
    EXPECT_EQ(control<QComboBox>(w, "ComboBox2")->itemText(19),
              german.value("Messages", "All Languages"));
    EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->currentIndex(),
              0); // positions survive the translation
    EXPECT_EQ(w.state().PreviewCategory, german.value("Messages", "Entertainment"));
    EXPECT_NE(control<QAction>(w, "MenuItem22")->text(), "Close");
}
