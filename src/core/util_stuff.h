#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// Small services shared by every window: the diagnostic log, the system
// description for the log header, a wait that keeps the interface alive and
// the date conversion. PointAtControl needs widgets and lives in
// point_at_control.h on the window side.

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

// The operating-system record the Windows table is decided on.
struct OsVersionRecord {
    enum Platform { Win9x, WinNT, Other };
    Platform platform = Other;
    quint32 major = 0;
    quint32 minor = 0;
    quint32 build = 0;
    QString servicePack;
};
// The Windows version table as a pure function.
QString WindowsVersionText(const OsVersionRecord &v);
// Description of the running system for the start-up header. On Linux it
// names the kernel release and the distribution.
QString GetWindowsVersionText();

// Returns after at least `ms` milliseconds (and at least one 10 ms pause),
// processing events meanwhile. Re-entrant: handlers may run inside.
void WaitWithMessages(quint32 ms);

// Days since 1899-12-30 (fraction = time of day) to Unix seconds of the same
// clock, rounded half to even.
qint64 DateTimeToUnix(double dateTime);
qint64 DateTimeToUnix(const QDateTime &localDateTime);
// The day-count form of a local date-time.
double DateTimeToDays(const QDateTime &localDateTime);
