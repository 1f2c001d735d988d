#include "main/app_entry.h"
#include "core/version.h"

#include "ui/app_icon.h"

#include "core/player_options.h"
#include "core/product_name.h"

#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/config_store.h"
#include "core/engine_output.h"
#include "core/link_handoff.h"
#include "core/log.h"
#include "core/signal_bridge.h"
#include "core/single_instance.h"
#include "main/graphics_probe.h"
#include "main/vexo_application.h"
#include "main/vexo_main.h"
#include "player/vexo_web_page.h"
#include "window/desktop_room.h"
#include "window/recent_room.h"
#include "window/tray_room.h"

#include <QApplication>
#include <QDir>
#include <QSessionManager>

#include <cstdio>
#include <memory>
#include <unistd.h>

int RunPlayer(int argc, char **argv) {
    // Answered before anything needs a display.
    {
        QStringList args;
        for (int i = 0; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        const PlayerOptions early = ParsePlayerArguments(args, QString());
        if (early.help) {
            std::fputs(qPrintable(PlayerUsage()), stdout);
            return 0;
        }
        if (early.version) {
            std::puts("vexo-player " VEXO_VERSION);
            return 0;
        }
        // Before anything of Qt's or the engine's can print.
        if (!early.engineLog && !EngineOutput::requestedByEnvironment())
            EngineOutput::quieten();
    }
    // The web engine refuses to run as root inside its sandbox.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // Before the application object: the web engine reads them at start.
    PrepareWebEngine();
    VexoApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProductName));
    QApplication::setApplicationVersion(QStringLiteral(VEXO_VERSION));
    // Wayland compositors match the window to its desktop entry (and icon) by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("com.tamsel.VexoPlayer"));
    // The application title, as the task bar and the about box show it.
    app.setProperty("applicationTitle",
                    QLatin1String(kProductName) + QStringLiteral(" " VEXO_VERSION));
    QApplication::setWindowIcon(VexoAppIcon());
    // Before the first web view makes its scene graph.
    const QString sceneGraph = ChooseSceneGraph();

    const PlayerOptions options =
        ParsePlayerArguments(QApplication::arguments(), qEnvironmentVariable("VEXO_HOME"));
    for (const QString &p : options.problems)
        std::fprintf(stderr, "vexo-player: %s\n", qPrintable(p));
    const AppPaths::LayoutDecision layout =
        AppPaths::DecideLayout({options.home, QCoreApplication::applicationDirPath(),
                                AppPaths::InstalledDataDir(QCoreApplication::applicationDirPath()),
                                qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath()});
    AppPaths::ApplyLayout(layout);
    // An installed copy's first start makes its folder; a missing --home
    // folder is made the same way rather than failing every write.
    if (!QDir().mkpath(layout.home))
        std::fprintf(stderr, "vexo-player: cannot create the folder %s\n", qPrintable(layout.home));

    SingleInstance instance(QStringLiteral("Tamsel_Vexo_Player"), layout.home);
    const SingleInstance::Outcome lock = instance.acquire();
    if (lock == SingleInstance::Outcome::HeldElsewhere) {
        // Another player runs: without a link, leave it alone and say
        // nothing; a link is for it to play.
        if (options.link.isEmpty())
            return 0;
        QStringList sockets;
        for (const QString &candidate : instance.candidates())
            sockets << LinkHandoff::socketPathFor(candidate);
        QString detail;
        if (LinkHandoff::sendLink(sockets, options.link, &detail) ==
            LinkHandoff::Delivery::Delivered)
            return 0;
        std::fprintf(stderr, "vexo-player: %s\n", qPrintable(detail));
        return 1;
    }
    // Links from later starts: listening before the window is built, so that
    // none finds the lock held and nobody to hand its link to; they wait for
    // the window. Holding the lock, any socket left at the place is stale.
    LinkServer links;
    QString linksProblem;
    links.listen(LinkHandoff::socketPathFor(instance.lockPath()),
                 lock == SingleInstance::Outcome::Acquired, &linksProblem);
    // No place for the lock at all: a player nobody can start is worse than
    // the small chance of two running.
    QString lockProblem;
    if (lock == SingleInstance::Outcome::Unavailable) {
        lockProblem =
            QStringLiteral("Err - Single-instance lock unavailable, starting without it: ") +
            instance.problems().join(QStringLiteral("; "));
        std::fprintf(stderr, "vexo-player: %s\n", qPrintable(lockProblem.mid(6)));
    }

    AddressTable addresses;
    QStringList problems;
    addresses.loadFile(AppPaths::programFile(QStringLiteral("Addresses.ini")), &problems);
    for (const QString &o : options.addressOptions)
        addresses.applyOption(o, &problems);
    for (const QString &p : problems)
        std::fprintf(stderr, "vexo-player: address setting ignored: %s\n", qPrintable(p));

    int rc = 0;
    {
        // Installed before the window exists, so a termination that arrives
        // while start-up runs waits for the event loop instead of killing the
        // process with the configuration unwritten.
        SignalBridge signals_;
        ConfigStore config(AppPaths::programFile(QStringLiteral("VexoPlayer.xml")));
        std::unique_ptr<TVexo_Main> window;
        bool terminationPending = false;
        QObject::connect(&signals_, &SignalBridge::terminationRequested, &app, [&] {
            if (!window) {
                terminationPending = true;
                return;
            }
            window->closeQuietly();
            // Closing a window that was never shown (a /SILENT start) does
            // not end the event loop by itself.
            QCoreApplication::exit(0);
        });

        // The window appears first; the web engine starts once it has.
        VexoWebPage::deferPages();
        window = std::make_unique<TVexo_Main>(config, addresses);
        // The window's creation switched the log on or off.
        WriteLog(sceneGraph);
        if (!lockProblem.isEmpty())
            WriteLog(lockProblem);
        if (!linksProblem.isEmpty())
            WriteLog(QStringLiteral("Err - Links from the desktop cannot be taken: ") +
                     linksProblem);
        QObject::connect(&links, &LinkServer::refused, window.get(), [](const QString &why) {
            WriteLog(QStringLiteral("Err - Link refused, ") + why);
        });
        links.setAcceptor([&window](const QString &link) {
            return window && window->desktop().followLink(link);
        });
        // A session logout closes the window the same way, so settings land.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                         [&window](QSessionManager &) { window->closeQuietly(); });
        QObject::connect(&app, &QCoreApplication::aboutToQuit, window.get(),
                         [&window] { window->FormClose(); });

        // Dialogs opened from the tray during a silent start are the only
        // windows then; closing them must not end the program. Closing the
        // main window does.
        QApplication::setQuitOnLastWindowClosed(false);
        QObject::connect(window.get(), &TVexo_Main::windowClosed, &app,
                         [] { QCoreApplication::exit(0); });
        if (terminationPending) {
            window->closeQuietly();
        } else {
            if (window->tray().startInTray(options.silent))
                window->show();
            // Played once the lists have loaded, in front even of a silent
            // start: it is what the user asked for.
            // Without one, the channel watched last, when the user asked
            // for it (a silent start stays in the tray).
            if (!options.link.isEmpty())
                window->desktop().followLink(options.link);
            else if (const QString last = window->recent().resumeLink(); !last.isEmpty())
                window->desktop().resume(last);
            rc = app.exec();
        }
        links.setAcceptor({});
        window.reset();
        // A burst of repeats at the very end still gets its count.
        FlushLog();
    }
    instance.release();
    return rc;
}
