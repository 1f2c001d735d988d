// The main window's caption: what plays or shows, in the language shown, and
// nothing once the view has given a page up.
#include "main_window_fixture.h"

#include "components/korvel_inictrl.h"
#include "main/main_window_stores.h"
#include "player/player_room.h"
#include "promo/promo_room.h"
#include "ui/language.h"
#include "window/appearance_room.h"
#include "window/window_caption.h"

#include "loopback_http_server.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {
const QString kSourceDir = QStringLiteral(VEXO_SOURCE_DIR);

void copyLanguages(const testenv::TempHome &home) {
    QDir(home.path()).mkpath("Languages");
    for (const char *name : {"English", "German"})
        QFile::copy(kSourceDir + "/data/Languages/" + name + ".lng",
                    home.file(QString("Languages/") + name + ".lng"));
}

// Translate reading the program's own language files, as the window has it.
struct Languages {
    testenv::TempHome home;
    TKorvel_IniCtrl ini;
    QString language = QStringLiteral("English");
    Languages() {
        copyLanguages(home);
        ConfigureLangIni(ini);
        InstallTranslationSource(&ini, [this] { return language; });
    }
    ~Languages() { RemoveTranslationSource(&ini); }
};

// Chooses `language` in the settings dialog, as the user does, and closes it.
void chooseLanguage(TVexo_Main &w, const QString &language) {
    auto *appearance = w.findChild<AppearanceRoom *>();
    ASSERT_NE(appearance, nullptr);
    bool chosen = false;
    appearance->setDialogObserver([&](QDialog *d) {
        QTimer::singleShot(0, d, [&, d] {
            auto *box = d->findChild<QComboBox *>("lang_combo");
            const int index = box ? box->findData(language) : -1;
            if (index >= 0) {
                box->setCurrentIndex(index);
                emit box->activated(index);
                chosen = true;
            }
            d->findChild<QPushButton *>("OKBut")->click();
        });
    });
    w.findChild<QAction *>("MenuItem19")->trigger();
    appearance->setDialogObserver(nullptr);
    ASSERT_TRUE(chosen) << language.toStdString();
}

} // namespace

TEST(WindowCaption, EachStateInTheLanguageShown) {
    Languages l;
    QWidget window;
    WindowCaption caption(&window);
    EXPECT_EQ(window.windowTitle(), "Tamsel Vexo Player");
    struct Case {
        const char *state;
        std::function<void()> show;
        QString english;
        QString german;
    };
    const Case cases[] = {
        {"a Justin.tv channel", [&] { caption.showJustinChannel("Evening news", "someone"); },
         "Tamsel Vexo Player - Watching \"Evening news\" broadcasted by someone",
         QString::fromUtf8("Tamsel Vexo Player - Jetzt läuft \"Evening news\" übertragen von "
                           "someone")},
        // Titles and names from outside neither break the caption into lines
        // nor turn it around.
        {"a Justin.tv channel whose title would break the caption",
         [&] {
             caption.showJustinChannel(QString::fromUtf16(u"News\r\nat \u202Eten"), "some\none");
         },
         "Tamsel Vexo Player - Watching \"News at ten\" broadcasted by some one",
         QString::fromUtf8("Tamsel Vexo Player - Jetzt läuft \"News at ten\" übertragen von "
                           "some one")},
        {"a Veetle channel",
         [&] { caption.showVeetleChannel(QString::fromUtf16(u"Music\tseven\u202E")); },
         "Tamsel Vexo Player - Watching \"Music seven\" from Veetle",
         QString::fromUtf8("Tamsel Vexo Player - Jetzt läuft \"Music seven\" von Veetle")},
        {"the Justin.tv preview", [&] { caption.showTopChannels(false); },
         "Tamsel Vexo Player - Justin.tv Top Channels",
         QString::fromUtf8("Tamsel Vexo Player - Justin.tv Top-Kanäle")},
        {"the Veetle preview", [&] { caption.showTopChannels(true); },
         "Tamsel Vexo Player - Veetle Top Channels",
         QString::fromUtf8("Tamsel Vexo Player - Veetle Top-Kanäle")},
        {"the troubleshooting page", [&] { caption.showTroubleshooting(); },
         "Tamsel Vexo Player - Troubleshooting", "Tamsel Vexo Player - Fehlerbehebung"},
        {"nothing, after a channel (Stop, a page given up)",
         [&] {
             caption.showJustinChannel("Evening news", "someone");
             caption.showNothing();
         },
         "Tamsel Vexo Player", "Tamsel Vexo Player"},
    };
    for (const Case &c : cases) {
        l.language = "English";
        c.show();
        EXPECT_EQ(window.windowTitle(), c.english) << c.state;
        EXPECT_EQ(caption.text(), c.english) << c.state;
        // The language changes while it shows, and back.
        l.language = "German";
        caption.retranslate();
        EXPECT_EQ(window.windowTitle(), c.german) << c.state;
        l.language = "English";
        caption.retranslate();
        EXPECT_EQ(window.windowTitle(), c.english) << c.state;
        // Started while German is in force.
        l.language = "German";
        c.show();
        EXPECT_EQ(window.windowTitle(), c.german) << c.state;
    }
}

TEST(WindowCaption, TheWindowsCaptionFollowsTheLanguageAndNamesNoFailedChannel) {
    // Channel pages load, but for the channel "down", whose server hangs up.
    loopback::Server service;
    service.setHandler([](const loopback::Request &r) {
        if (r.requestLine.contains("name=down"))
            return loopback::Reply{{}, true};
        return loopback::simple(200, "OK", "<html><body>page</body></html>",
                                {{"Content-Type", "text/html"}});
    });
    MainWindowFixture f;
    const QString base = service.url("");
    f.addresses.set("ServiceBase", base);
    f.addresses.set("ServiceDomain", AddressTable::hostOf(base));
    copyLanguages(f.home);
    f.writeConfig("    <Language>English</Language>\r\n");
    TVexo_Main &w = f.createAndShow();
    w.findChild<QTimer *>("Timer_play")->stop();
    w.findChild<QTimer *>("timer_veetle_load")->stop();

    // What plays follows a change of language.
    w.player().playSearchResult("someone", "Evening news");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Watching \"Evening news\" broadcasted by "
                               "someone");
    chooseLanguage(w, "German");
    EXPECT_EQ(w.windowTitle(),
              QString::fromUtf8("Tamsel Vexo Player - Jetzt läuft \"Evening news\" übertragen von "
                                "someone"));

    // A channel whose page fails: the caption names it while it loads, and
    // nothing once it has failed, in any language chosen after.
    w.player().playSearchResult("down", "Broken");
    EXPECT_EQ(w.windowTitle(),
              QString::fromUtf8("Tamsel Vexo Player - Jetzt läuft \"Broken\" übertragen von down"));
    ASSERT_TRUE(testenv::waitUntil([&] { return w.windowTitle() == "Tamsel Vexo Player"; }, 20000))
        << w.windowTitle().toStdString();
    chooseLanguage(w, "English");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");

    // A page of the service in the view, in one language and then another.
    w.promo().showTroubleshooting();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Troubleshooting");
    chooseLanguage(w, "German");
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player - Fehlerbehebung");
    // Stop: the plain name.
    w.player().stop();
    EXPECT_EQ(w.windowTitle(), "Tamsel Vexo Player");
}
