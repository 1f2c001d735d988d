#pragma once

#include "core/addresses.h"
#include "core/config_store.h"
#include "main/edge_splitter.h"
#include "main/vexo_main.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "test_env.h"

#include <QDir>
#include <QHostAddress>
#include <QTcpServer>

#include <memory>

// A main window on its own program directory, as a fresh start would make it.
struct MainWindowFixture {
    testenv::TempHome home;
    AddressTable addresses = closedAddresses();

    // Every outside address on a loopback port that nothing listens on, so a
    // window under test never talks to a service that happens to run here.
    static AddressTable closedAddresses() {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const QString authority = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
        probe.close();
        AddressTable t;
        for (const QString &name : AddressTable::names()) {
            const QString value = t.value(name);
            const QString host = AddressTable::hostOf(value);
            if (value.contains(QStringLiteral("127.0.0.1:")))
                t.set(name, QString(value).replace(host, authority));
        }
        return t;
    }
    std::unique_ptr<ConfigStore> config;
    std::unique_ptr<TVexo_Main> window;

    void writeConfig(const QByteArray &settingsXml) {
        home.write("VexoPlayer.xml",
                   "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
                   "  <Settings>\r\n" +
                       settingsXml + "  </Settings>\r\n</Configuration>\r\n");
    }
    TVexo_Main &create() {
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
    }
    ~MainWindowFixture() { closeAndRelease(); }
};
