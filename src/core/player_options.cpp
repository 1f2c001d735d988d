#include "core/player_options.h"

#include "core/link_handoff.h"

PlayerOptions ParsePlayerArguments(const QStringList &args, const QString &homeFromEnv) {
    PlayerOptions o;
    o.home = homeFromEnv;
    // args[0] is the program; the tray's silent start looks at the first
    // real argument only.
    if (args.size() > 1 && args.at(1).toUpper() == QLatin1String("/SILENT"))
        o.silent = true;
    for (int i = 1; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (a == QLatin1String("--home") || a == QLatin1String("--address")) {
            if (i + 1 >= args.size()) {
                o.problems << QStringLiteral("missing value after %1").arg(a);
                break;
            }
            const QString value = args.at(++i);
            if (a == QLatin1String("--home"))
                o.home = value;
            else
                o.addressOptions << value;
        } else if (a.startsWith(QLatin1String("--home="))) {
            o.home = a.mid(7);
        } else if (a.startsWith(QLatin1String("--address="))) {
            o.addressOptions << a.mid(10);
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            o.help = true;
        } else if (a == QLatin1String("--version")) {
            o.version = true;
        } else if (a == QLatin1String("--engine-log")) {
            o.engineLog = true;
        } else if (i == 1 && o.silent) {
            continue;
        } else if (LinkHandoff::isLinkArgument(a) && o.link.isEmpty()) {
            // Whether it is a channel link is for the player to judge, so
            // that a refused one is refused where it is logged.
            o.link = a;
        } else {
            o.problems << QStringLiteral("unknown argument ignored: %1").arg(a);
        }
    }
    return o;
}

QString PlayerUsage() {
    return QStringLiteral(
        "Usage: vexo-player [/SILENT] [--home DIR] [--address Name=Value]... [LINK]\n"
        "Plays the live channels of Justin.tv and Veetle.\n"
        "\n"
        "  LINK                vexo://NAME plays that Justin.tv channel, veet://ID that\n"
        "                      Veetle channel; when a player runs already, it plays the\n"
        "                      link and this one ends\n"
        "  /SILENT             start with only the notification-area icon (first argument,\n"
        "                      any letter case)\n"
        "  --home DIR          the folder for settings, log, favorites and Addresses.ini\n"
        "                      (languages too when it holds a Languages folder);\n"
        "                      default: VEXO_HOME, else the executable's folder for a\n"
        "                      portable copy (Languages beside it, folder writable),\n"
        "                      else $XDG_DATA_HOME/Tamsel Vexo Player\n"
        "                      (~/.local/share/Tamsel Vexo Player)\n"
        "  --address Name=Value\n"
        "                      override one address of Addresses.ini for this run\n"
        "  --engine-log        also print the web engine's start-up report, its own log\n"
        "                      and Qt's routine notices, for a bug report (the same as\n"
        "                      the environment variable VEXO_ENGINE_LOG=1)\n"
        "  --help, -h          show this text\n"
        "  --version           show the version\n");
}
