#pragma once

#include <QString>
#include <QTime>

// The diagnostic log, "VexoPlayer.log" in the program directory: one line per
// event, "H:MM:SS.mmm: message" + CR LF, each line written through at once.

// The log is off until start-up switches it on from "Settings\LogFile".
void SetLogEnabled(bool enabled);
bool LogEnabled();
// Makes the next written line start a fresh file again (tests use it to
// simulate a new run within one process).
void ResetLogForNewRun();
// Path of "VexoPlayer.log" in the program directory.
QString LogFilePath();

// Appends one line "H:MM:SS.mmm: message" + CR LF. Never fails towards the caller.
void WriteLog(const QString &message);
// The time prefix of a log line, e.g. 9:05:03.007.
QString LogTimePrefix(const QTime &time);
