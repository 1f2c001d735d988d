#include "core/log.h"

#include "core/app_paths.h"

#include <QFile>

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
