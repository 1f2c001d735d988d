#pragma once

#include <QString>
#include <QTime>

// The diagnostic log, "VexoPlayer.log" in the program directory: one line per
// event, "H:MM:SS.mmm: message" + CR LF, each line written through at once.
//
// A page or a listing can say anything, as often as it likes; the log stays
// readable and small all the same:
// - outside texts cannot start a line of their own: controls, line
//   separators and bidi controls are written as escapes (EscapeForLog);
// - a message longer than LogMostCharacters keeps its start and says how much
//   was cut: "... (12345 more characters)";
// - a burst of one message (each time less than LogBurstGapMs after the one
//   before) is written once, and then one line "Inf - ... (repeated N more
//   times)" when the next message comes (another one, or this one after a
//   pause), every LogRepeatSummaryMs while the burst goes on, and when the
//   log is flushed;
// - a run writes at most LogMostBytes: the first part of the run stays, and
//   one line says that the rest is not written;
// - a file whose last line was cut (a full disk) gets a line break before the
//   next line, so no line is glued onto the cut one.

constexpr qsizetype LogMostCharacters = 2000;
constexpr qint64 LogMostBytes = 10 * 1024 * 1024;
constexpr qint64 LogBurstGapMs = 1000;
constexpr qint64 LogRepeatSummaryMs = 10000;

// The log is off until start-up switches it on from "Settings\LogFile".
// Switching it off writes the count of repeats still untold.
void SetLogEnabled(bool enabled);
// Makes the next written line start a fresh file again (tests use it to
// simulate a new run within one process).
void ResetLogForNewRun();
// Path of "VexoPlayer.log" in the program directory.
QString LogFilePath();

// Appends one line "H:MM:SS.mmm: message" + CR LF. Never fails towards the caller.
void WriteLog(const QString &message);
// Writes the count of repeats not yet told and ends the burst: the next
// message is written whatever it is (the program's end calls it).
void FlushLog();
// The time prefix of a log line, e.g. 9:05:03.007.
QString LogTimePrefix(const QTime &time);
