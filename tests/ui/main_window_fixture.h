#pragma once

#include "core/addresses.h"
#include "core/config_store.h"
#include "main/vexo_main.h"
#include "player/vexo_web_page.h"
#include "ui/edge_splitter.h"
#include "window/skin_engine.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "test_env.h"
#include "window_controls.h"

#include <QDir>

#include <memory>

// A main window on its own program directory, as a fresh start would make it.
struct MainWindowFixture {
    testenv::TempHome home;
    // Outside addresses on a closed loopback port (see test_env.h).
    AddressTable addresses = testenv::closedAddressTable();
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<TVexo_Main> window;

    void writeConfig(const QByteArray &settingsXml) {
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n" +
                       settingsXml + "  </Settings>\r\n</Configuration>\r\n");
    }
    // As the player's own start makes the window: its web views get their
    // pages once it has painted (or when something needs one).
    bool pagesAfterFirstPaint = false;

    TVexo_Main &create() {
        if (pagesAfterFirstPaint)
            VexoWebPage::deferPages();
        config = std::make_unique<ConfigStore>(home.file("VexoPlayer.xml"));
        window = std::make_unique<TVexo_Main>(*config, addresses);
        return *window;
    }
    TVexo_Main &createAndShow() {
        create();
        window->show();
        return *window;
    }
    // Closes the window and lets the store go, as the end of a run does.
    void closeAndRelease() {
        if (window)
            window->close();
        window.reset();
        config.reset();
        // The deferral is the whole program's: the next test's views get
        // their pages at once.
        VexoWebPage::givePages();
        // The skin is the application's: the next test starts without it.
        SkinEngine::instance().SetActive(false);
    }
    ~MainWindowFixture() { closeAndRelease(); }
};
