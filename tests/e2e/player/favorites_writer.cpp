// The player's main window, adding favorites from its list one after the
// other for as long as it lives; each add that returned is reported on
// standard output. The crash test kills it mid-way.
//
//   favorites_writer <program folder> <prefix> <count>
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "favorites/favorites_room.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/vexo_web_page.h"
#include "window_controls.h"

#include <QListWidget>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: favorites_writer <folder> <prefix> <count>\n");
        return 2;
    }
    PrepareWebEngine();
    VexoApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString prefix = QString::fromLocal8Bit(argv[2]);
    const int count = QString::fromLocal8Bit(argv[3]).toInt();
    AppPaths::setProgramDir(folder);

    // Nothing outside: every address on a port nobody listens on.
    AddressTable addresses;
    for (const QString &name : AddressTable::names())
        if (name.endsWith(QLatin1String("Base")) || name.endsWith(QLatin1String("Url")))
            addresses.set(name, QStringLiteral("http://127.0.0.1:9"));
    ConfigStore config(AppPaths::programFile(QStringLiteral("VexoPlayer.xml")));
    TVexo_Main window(config, addresses);
    control<QTimer>(window, "Timer_play")->stop();

    for (int i = 0; i < count; ++i) {
        JustinChannel c;
        c.setName(prefix + QString::number(i));
        // Names and titles like the ones from outside, with the file's own
        // characters in them.
        c.setTitle(QStringLiteral("Title %1 [x] = ; %2").arg(i).arg(prefix));
        window.state().JustinChannels = {c};
        control<QListWidget>(window, "chlist")->clear();
        control<QListWidget>(window, "chlist")->addItem(c.Title());
        control<QListWidget>(window, "chlist")->setCurrentRow(0);
        window.favorites().addSelectedChannel();
        std::printf("added %d\n", i);
        std::fflush(stdout);
    }
    return 0;
}
