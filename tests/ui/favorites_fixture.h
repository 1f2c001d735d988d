#pragma once

// A shown main window on its own program folder with a favorites file, the
// log on, the start-up downloads stopped and the list's messages caught.
#include "main_window_fixture.h"

#include "core/log.h"
#include "favorites/favorites_room.h"

#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

struct FavoritesFixture {
    MainWindowFixture f;
    QStringList messages;
    int previews = 0;

    explicit FavoritesFixture(const QByteArray &favorites = {}, const QString &justinApi = {}) {
        if (!justinApi.isEmpty())
            f.addresses.set("JustinApiBase", justinApi);
        if (!favorites.isNull())
            f.home.write("Favorites.vexo", favorites);
        f.writeConfig("    <LogFile>TRUE</LogFile>\r\n");
        ResetLogForNewRun();
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
        w.favorites().setMessage([this](const QString &m) { messages << m; });
        QObject::connect(&w.favorites(), &FavoritesRoom::topChannelsRequested, &w,
                         [this] { ++previews; });
    }
    ~FavoritesFixture() { SetLogEnabled(false); }
    TVexo_Main &w() { return *f.window; }
    QStringList lines() {
        QStringList out;
        for (int i = 0; i < control<QListWidget>(w(), "chlist")->count(); ++i)
            out << control<QListWidget>(w(), "chlist")->item(i)->text();
        return out;
    }
    QStringList names() {
        QStringList out;
        for (const JustinChannel &c : w().state().JustinChannels)
            out << c.Name();
        return out;
    }
    QStringList logLines() const {
        QStringList out;
        for (const QByteArray &l : f.home.read("VexoPlayer.log").split('\n'))
            if (!l.trimmed().isEmpty())
                out << QString::fromUtf8(l.mid(l.indexOf(": ") + 2)).trimmed();
        return out;
    }
};
