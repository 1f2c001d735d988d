#include "core/util_stuff.h"

#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

#include <cfenv>
#include <cmath>

namespace {
bool g_logEnabled = false;
bool g_firstWrite = true;
} // namespace

void SetLogEnabled(bool enabled) {
    g_logEnabled = enabled;
}
bool LogEnabled() {
    return g_logEnabled;
}
void ResetLogForNewRun() {
    g_firstWrite = true;
}
QString LogFilePath() {
    return AppPaths::programFile(QStringLiteral("VexoPlayer.log"));
}

QString LogTimePrefix(const QTime &t) {
    return QStringLiteral("%1:%2:%3.%4")
        .arg(t.hour())
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'))
        .arg(t.msec(), 3, 10, QLatin1Char('0'));
}

void WriteLog(const QString &message) {
    if (!g_logEnabled)
        return;
    // Nothing here raises: a log that cannot be written is simply not
    // written, and the caller never hears of it.
    const QByteArray line =
        (LogTimePrefix(QTime::currentTime()) + QStringLiteral(": ") + message).toLocal8Bit() +
        "\r\n";
    QFile file(LogFilePath());
    if (g_firstWrite) {
        g_firstWrite = false;
        // A new run starts the file anew; a file we cannot truncate is
        // simply left as it is.
        QFile fresh(LogFilePath());
        if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fresh.close();
    }
    // Opened and closed per line so nothing is lost if the process dies.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
    }
    file.write(line);
    file.close();
}

QString WindowsVersionText(const OsVersionRecord &v) {
    QString result = QStringLiteral("?");
    const QString sp = v.servicePack;
    if (v.platform == OsVersionRecord::Win9x) {
        if (v.major == 4 && v.minor == 0)
            result = sp.trimmed() == QLatin1String("B") ? QStringLiteral("95 OSR 2")
                                                        : QStringLiteral("95");
        else if (v.major == 4 && v.minor == 10)
            result =
                sp.trimmed() == QLatin1String("A") ? QStringLiteral("98 SE") : QStringLiteral("98");
        else if (v.major == 4 && v.minor == 90)
            result = QStringLiteral("ME");
        return result;
    }
    if (v.platform == OsVersionRecord::WinNT) {
        if (v.major == 3)
            result = QStringLiteral("NT 3 ") + sp;
        else if (v.major == 4)
            result = QStringLiteral("NT 4 ") + sp;
        else if (v.major == 5 && v.minor == 1)
            result = QStringLiteral("XP ") + sp;
        else if (v.major == 5)
            result = QStringLiteral("2000 ") + sp;
        else if (v.major == 6 && v.minor == 0)
            result = QStringLiteral("Vista ") + sp;
        else if (v.major == 6 && v.minor == 1)
            result = QStringLiteral("7 ") + sp;
        else if (v.major == 6 && v.minor == 2)
            result = QStringLiteral("8 ") + sp;
        else if (v.major == 6 && v.minor == 3)
            result = QStringLiteral("8.1 ") + sp;
        result += QStringLiteral(" Build(") + QString::number(v.build) + QLatin1Char(')');
    }
    return result;
}

QString GetWindowsVersionText() {
    // There is no Windows version to report here; the header names the
    // kernel release and the distribution instead.
    const QString kernel = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    const QString distro = QSysInfo::prettyProductName();
    if (QSysInfo::kernelVersion().isEmpty()) {
        WriteLog(QStringLiteral("Err - WinVer failed."));
        return QStringLiteral("?");
    }
    return QStringLiteral("? - %1 (%2)").arg(kernel, distro);
}

void WaitWithMessages(quint32 ms) {
    QElapsedTimer clock;
    clock.start();
    do {
        QThread::msleep(10);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (QCoreApplication::closingDown())
            break;
    } while (clock.elapsed() < qint64(ms));
}

qint64 DateTimeToUnix(double dateTime) {
    // nearbyint honours the current rounding mode, which is round-to-nearest
    // with ties to even unless someone changed it.
    const int saved = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double seconds = std::nearbyint((dateTime - 25569.0) * 86400.0);
    std::fesetround(saved);
    return qint64(seconds);
}

double DateTimeToDays(const QDateTime &local) {
    static const QDate epoch(1899, 12, 30);
    const qint64 days = epoch.daysTo(local.date());
    return double(days) + double(local.time().msecsSinceStartOfDay()) / 86400000.0;
}

qint64 DateTimeToUnix(const QDateTime &local) {
    return DateTimeToUnix(DateTimeToDays(local));
}
