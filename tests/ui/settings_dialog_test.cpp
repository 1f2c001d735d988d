// The settings dialog: each setting in force and stored at once, the
// language list from the program's folder.
#include "main_window_fixture.h"
#include "window/appearance_room.h"

#include "core/config_keys.h"
#include "ui/error_box.h"
#include "window/settings_dialog.h"
#include "window/skin_engine.h"

#include "full_disk.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {
const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);

// Opens the dialog through the menu entry, runs `steps` in it, closes it.
void withDialog(TVexo_Main &w, const std::function<void(Tsettings_form &)> &steps) {
    bool ran = false;
    w.appearance().setDialogObserver([&](QDialog *d) {
        auto *s = qobject_cast<Tsettings_form *>(d);
        QTimer::singleShot(0, d, [&, s] {
            steps(*s);
            ran = true;
            s->closeButton->click();
        });
    });
    control<QAction>(w, "MenuItem19")->trigger();
    EXPECT_TRUE(ran);
    w.appearance().setDialogObserver(nullptr);
}

// Qt emits activated() for a user's choice but not for setCurrentIndex(), so the signal is sent by
// hand to reach handlers that listen for it.
void pick(QComboBox *box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

TEST(SettingsDialog, LanguageNamesFromTheFolder) {
    testenv::TempHome home;
    // Creates Languages and, inside it, a directory whose name ends like a language file: the list
    // must leave it out. Below, ".lng" has no name before its suffix and must be left out too.
    QDir(home.path()).mkpath("Languages/Folder.lng");
    for (const char *name : {"German.lng", "English.lng", "My.Dutch.lng", "notes.txt", ".lng"})
        home.write(QString("Languages/") + name, "[Messages]\n");
    // The name keeps its dots, so choosing it finds its file.
    EXPECT_EQ(LanguageNamesInFolder(home.file("Languages")),
              (QStringList{"English", "German", "My.Dutch"}));
    EXPECT_EQ(LanguageNamesInFolder(home.file("nowhere")), QStringList());
}

TEST(SettingsDialog, EachSettingTakesEffectAndIsStoredAtOnce) {
    MainWindowFixture f;
    QDir(f.home.path()).mkpath("Languages");
    for (const char *name : {"English", "German"})
        QFile::copy(kSourceDir + "/data/Languages/" + name + ".lng",
                    f.home.file(QString("Languages/") + name + ".lng"));
    f.writeConfig("    <Language>en</Language>\r\n");
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();

    withDialog(w, [&](Tsettings_form &s) {
        EXPECT_EQ(s.windowTitle(), "Tamsel Vexo Player - Settings");
        // At least the classic size; more where the captions need it.
        EXPECT_GE(s.width(), 358);
        EXPECT_GE(s.height(), 238);
        // No skin stored: the dialog names the skin the window wears.
        EXPECT_EQ(s.skinChoice->currentText(), "Vista XP");
        EXPECT_EQ(SkinEngine::instance().Loaded(), 4);
        EXPECT_EQ(s.loadModeChoice->currentIndex(), 1);
        EXPECT_EQ(s.listSideChoice->currentIndex(), 0);
        EXPECT_FALSE(s.alwaysOnTopBox->isChecked());
        EXPECT_FALSE(s.fullCoverTimeBox->isChecked());
        // A two-letter language selects English and keeps its two letters.
        EXPECT_EQ(s.languageChoice->currentText(), "English");
        EXPECT_EQ(w.state().CurrentLanguage, "en");

        pick(s.skinChoice, 0);
        EXPECT_EQ(w.config().ReadInteger(ConfigKeys::UsedSkin, -9), -1);
        EXPECT_FALSE(SkinEngine::instance().Active());
        EXPECT_FALSE(w.state().SkinsEnabled);
        pick(s.skinChoice, 2);
        EXPECT_EQ(w.config().ReadInteger(ConfigKeys::UsedSkin, -9), 1);
        EXPECT_TRUE(SkinEngine::instance().Active());
        EXPECT_EQ(SkinEngine::instance().Loaded(), 1);
        EXPECT_TRUE(w.state().SkinsEnabled);

        pick(s.listSideChoice, 1);
        EXPECT_EQ(w.config().ReadInteger(ConfigKeys::AlignChannelList, -9), 1);
        EXPECT_TRUE(testenv::waitUntil([&] {
            return control<QFrame>(w, "Panel3")->x() < control<QFrame>(w, "display_panel")->x();
        }));
        pick(s.loadModeChoice, 4);
        EXPECT_EQ(w.config().ReadInteger(ConfigKeys::ChannelLoadMode2, -9), 4);

        pick(s.languageChoice, s.languageChoice->findData("German"));
        EXPECT_EQ(w.state().CurrentLanguage, "German");
        EXPECT_EQ(w.config().ReadString(ConfigKeys::Language, ""), "German");
        EXPECT_EQ(s.closeButton->text(), QString::fromUtf8("Schließen"));
        // Every text shown follows at once: the dialog's own, the window's
        // entries that say a state, the lists' entries, the caption.
        EXPECT_EQ(s.windowTitle(), "Tamsel Vexo Player - Einstellungen");
        EXPECT_EQ(s.listSideChoice->itemText(0), "Rechts");
        EXPECT_EQ(s.loadModeChoice->currentText(), "Am langsamsten, alle Kanäle laden");
        EXPECT_EQ(s.skinChoice->itemText(0), "Kein Skin");
        EXPECT_EQ(s.languageChoice->currentText(), "Deutsch");
        EXPECT_EQ(control<QAction>(w, "ShowHide1")->text(), "Kanalliste ausblenden");
        EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->itemText(0), "Unterhaltung");
        EXPECT_EQ(control<QComboBox>(w, "veetle_sort_combo")->itemText(0), "Beliebtheit");
        EXPECT_EQ(control<QComboBox>(w, "veetle_categ_combo")->itemText(0), "Filme");
        EXPECT_EQ(control<QLabel>(w, "veetle_list_notice")->text(),
                  QString::fromUtf8("Die Kanäle konnten nicht abgerufen werden. Wählen Sie eine "
                                    "Kategorie, um es erneut zu versuchen."));
        // And back: the entries find their English again.
        pick(s.languageChoice, s.languageChoice->findData("English"));
        EXPECT_EQ(s.windowTitle(), "Tamsel Vexo Player - Settings");
        EXPECT_EQ(s.languageChoice->currentText(), "English");
        EXPECT_EQ(control<QComboBox>(w, "ComboBox1")->itemText(0), "Entertainment");
        EXPECT_EQ(control<QComboBox>(w, "veetle_sort_combo")->itemText(0), "Popularity");
        EXPECT_EQ(control<QComboBox>(w, "veetle_categ_combo")->itemText(0), "Movies");
        EXPECT_EQ(s.loadModeChoice->currentText(), "Slowest, load all channels");
        pick(s.languageChoice, s.languageChoice->findData("German"));
        EXPECT_EQ(s.fullCoverTimeBox->text(), "Die Abdeckung die vollen sechs Sekunden zeigen");

        // The classic cover: stored at once, read by the next page load.
        s.fullCoverTimeBox->click();
        EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::ClassicCover, false));
        s.fullCoverTimeBox->click();
        EXPECT_FALSE(w.config().ReadBoolean(ConfigKeys::ClassicCover, true));

        s.alwaysOnTopBox->click();
        EXPECT_TRUE(control<QAction>(w, "AlwaysonTop1")->isChecked());
        EXPECT_TRUE(w.config().ReadBoolean(ConfigKeys::AlwaysOnTop, false));
        // On top only once the dialog is closed.
        EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    });
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    SkinEngine::instance().SetActive(false);
}

TEST(SettingsDialog, WhatTheUserChoseIsSavedWhenItClosesOrTheyAreTold) {
    testenv::FullDisk disk;
    ASSERT_TRUE(disk.valid());
    MainWindowFixture f;
    TVexo_Main &w = f.createAndShow();
    control<QTimer>(w, "Timer_play")->stop();
    control<QTimer>(w, "timer_veetle_load")->stop();
    QStringList shown;
    const auto previous = SetErrorPresenter([&](const QString &m) { shown << m; });
    // Saved as the dialog closes, not only when the window does.
    withDialog(w, [](Tsettings_form &s) { pick(s.loadModeChoice, 3); });
    EXPECT_EQ(
        ConfigStore(f.home.file("VexoPlayer.xml")).ReadInteger(ConfigKeys::ChannelLoadMode2, 1), 3);
    EXPECT_TRUE(shown.isEmpty());

    // On a full disk the file stays as it was and the user hears why.
    f.closeAndRelease();
    const QByteArray settings = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n"
                                "<Configuration>\r\n  <Settings>\r\n    <ChannelLoadMode2>1"
                                "</ChannelLoadMode2>\r\n  </Settings>\r\n</Configuration>\r\n";
    disk.write("VexoPlayer.xml", settings);
    f.config = std::make_unique<ConfigStore>(disk.file("VexoPlayer.xml"));
    f.window = std::make_unique<TVexo_Main>(*f.config, f.addresses);
    TVexo_Main &again = *f.window;
    again.show();
    control<QTimer>(again, "Timer_play")->stop();
    control<QTimer>(again, "timer_veetle_load")->stop();
    disk.fill();
    withDialog(again, [](Tsettings_form &s) { pick(s.loadModeChoice, 4); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().startsWith("The settings could not be saved.\nUnable to write to " +
                                         disk.file("VexoPlayer.xml")))
        << shown.first();
    EXPECT_TRUE(shown.first().endsWith(": No space left on device")) << shown.first();
    EXPECT_EQ(disk.read("VexoPlayer.xml"), settings);
    // Closing the window says it once more.
    f.closeAndRelease();
    SetErrorPresenter(previous);
    EXPECT_EQ(shown.size(), 2);
}

// Opening the dialog and closing it, changing nothing, leaves the window,
// the list and the picture as they were: after a language was chosen that
// needed a wider list, whichever list page is in front (the page out of sight
// keeps the widths of its last layout), and in a small window the user chose.
TEST(SettingsDialog, OpeningAndClosingItLeavesTheLayoutAsItWas) {
    for (const char *language : {"German", "Romanian"}) {
        for (const bool justinInFront : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << language << (justinInFront ? ", Justin.tv page" : ""));
            MainWindowFixture f;
            QDir(f.home.path()).mkpath("Languages");
            for (const char *name : {"English", language})
                QFile::copy(kSourceDir + "/data/Languages/" + name + ".lng",
                            f.home.file(QString("Languages/") + name + ".lng"));
            f.writeConfig("    <Language>English</Language>\r\n");
            TVexo_Main &w = f.createAndShow();
            control<QTimer>(w, "Timer_play")->stop();
            control<QTimer>(w, "timer_veetle_load")->stop();
            if (justinInFront)
                control<QAction>(w, "ListadePrograme1")
                    ->trigger(); // "Favorites": the Justin.tv page comes forward
            withDialog(w, [&](Tsettings_form &s) {
                pick(s.languageChoice, s.languageChoice->findText(language));
            });
            QCoreApplication::processEvents();
            // The smallest window size: the bar's captions elide, as the user chose.
            control<QAction>(w, "N320x2401")->trigger();
            QCoreApplication::processEvents();
            const QSize window = w.size();
            const int list = control<QFrame>(w, "Panel3")->width();
            const int picture = control<QFrame>(w, "display_panel")->width();
            for (int i = 0; i < 3; ++i) {
                withDialog(w, [](Tsettings_form &) {});
                QCoreApplication::processEvents();
                EXPECT_EQ(w.size(), window) << "opening " << i + 1;
                EXPECT_EQ(control<QFrame>(w, "Panel3")->width(), list) << "opening " << i + 1;
                EXPECT_EQ(control<QFrame>(w, "display_panel")->width(), picture)
                    << "opening " << i + 1;
            }
            // Back and forth between two languages, the list finds the same
            // width for the same language each time.
            const auto chooseLanguage = [&](const char *name) {
                withDialog(w, [&](Tsettings_form &s) {
                    pick(s.languageChoice, s.languageChoice->findText(name));
                });
                QCoreApplication::processEvents();
            };
            chooseLanguage("English");
            chooseLanguage(language);
            const int listAgain = control<QFrame>(w, "Panel3")->width();
            chooseLanguage("English");
            chooseLanguage(language);
            EXPECT_EQ(control<QFrame>(w, "Panel3")->width(), listAgain);
        }
    }
}

TEST(SettingsDialog, TheLiveNoticesBoxShowsAndStoresItsSetting) {
    // Unset, the favorites' notices are on; the box says what is stored.
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "on" : "off");
        MainWindowFixture f;
        QDir(f.home.path()).mkpath("Languages");
        QFile::copy(kSourceDir + "/data/Languages/German.lng", f.home.file("Languages/German.lng"));
        f.writeConfig(stored ? "    <Language>German</Language>\r\n"
                             : "    <Language>German</Language>\r\n"
                               "    <LiveNotifications>FALSE</LiveNotifications>\r\n");
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        withDialog(w, [&](Tsettings_form &s) {
            EXPECT_EQ(s.liveNotificationsBox->text(), "Melden, wenn ein Favorit live geht");
            EXPECT_EQ(s.liveNotificationsBox->isChecked(), stored);
            s.liveNotificationsBox->click();
            EXPECT_EQ(w.config().ReadBoolean(ConfigKeys::LiveNotifications, stored), !stored);
        });
    }
}
