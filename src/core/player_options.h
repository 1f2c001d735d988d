#pragma once

#include <QString>
#include <QStringList>

// What the player's command line asks for.
struct PlayerOptions {
    QString home;               // --home DIR (or VEXO_HOME)
    QStringList addressOptions; // --address Name=Value, in order
    bool silent = false;        // first argument "/SILENT", any case
    bool help = false;          // --help (-h): the usage, then nothing else
    bool version = false;       // --version: the version, then nothing else
    bool engineLog = false;     // --engine-log: the web engine's and Qt's own lines too
    QString link;               // a channel link to play (vexo://Name, veet://ID)
    QStringList problems;       // unusable arguments, reported on stderr
};

PlayerOptions ParsePlayerArguments(const QStringList &arguments, const QString &homeFromEnv);

// What --help prints.
QString PlayerUsage();
