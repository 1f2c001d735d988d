#pragma once

#include <QString>
#include <QtGlobal>

// The system description of the log's start-up header.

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
