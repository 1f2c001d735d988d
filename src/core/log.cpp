#include "core/log.h"

#include "core/app_paths.h"
#include "core/outside_text.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

bool g_logEnabled = false;
bool g_firstWrite = true;
// The run has written all it may.
bool g_full = false;
// The last message written, as written, how often it came again since (each
// time sooner than LogBurstGapMs after the time before), when it came last,
// and when its line or count was written.
QString g_last;
qint64 g_repeats = 0;
QElapsedTimer g_lastSeen;
QElapsedTimer g_sinceTold;

// The message as it goes into the line: cut, then escaped (an escape is never
// cut in two, and a cut never parts a surrogate pair).
QString lineText(const QString &message) {
    if (message.size() <= LogMostCharacters)
        return EscapeForLog(message);
    qsizetype kept = LogMostCharacters;
    if (message.at(kept - 1).isHighSurrogate() && message.at(kept).isLowSurrogate())
        --kept;
    qsizetype more = 0;
    for (qsizetype i = kept; i < message.size(); ++i)
        more += message.at(i).isLowSurrogate() && message.at(i - 1).isHighSurrogate() ? 0 : 1;
    return EscapeForLog(QStringView(message).left(kept)) +
           QStringLiteral("... (%1 more characters)").arg(more);
}

QByteArray line(const QString &text) {
    return (LogTimePrefix(QTime::currentTime()) + QStringLiteral(": ") + text).toLocal8Bit() +
           "\r\n";
}

void append(const QString &text) {
    if (g_full)
        return;
    if (g_firstWrite) {
        g_firstWrite = false;
        // A new run starts the file anew; a file we cannot truncate is
        // simply left as it is.
        QFile fresh(LogFilePath());
        if (fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
            fresh.close();
    }
    // Opened and closed per line so nothing is lost if the process dies.
    QFile file(LogFilePath());
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            return;
    }
    QByteArray bytes = line(text);
    const qint64 size = file.size();
    if (size + bytes.size() > LogMostBytes) {
        g_full = true;
        bytes = line(QStringLiteral("Inf - The log has reached its limit of %1 MB; the rest of "
                                    "this run is not written.")
                         .arg(LogMostBytes / (1024 * 1024)));
    }
    // A line cut short (the disk was full) must not swallow this one.
    char lastByte = '\n';
    if (size > 0 && file.seek(size - 1) && !file.getChar(&lastByte))
        lastByte = '\n';
    if (lastByte != '\n')
        bytes.prepend("\r\n");
    file.write(bytes);
    file.close();
}

void tellRepeats() {
    if (g_repeats > 0)
        append(QStringLiteral("Inf - ... (repeated %1 more %2)")
                   .arg(g_repeats)
                   .arg(g_repeats == 1 ? QStringLiteral("time") : QStringLiteral("times")));
    g_repeats = 0;
    g_sinceTold.start();
}

} // namespace

void SetLogEnabled(bool enabled) {
    if (!enabled && g_logEnabled)
        FlushLog();
    g_logEnabled = enabled;
}
void ResetLogForNewRun() {
    FlushLog();
    g_firstWrite = true;
    g_full = false;
    g_last.clear();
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
    const QString text = lineText(message);
    if (!g_firstWrite && g_lastSeen.isValid() && text == g_last &&
        g_lastSeen.elapsed() < LogBurstGapMs) {
        ++g_repeats;
        g_lastSeen.start();
        // A burst that never stops still shows now and then.
        if (g_sinceTold.elapsed() >= LogRepeatSummaryMs)
            tellRepeats();
        return;
    }
    tellRepeats();
    append(text);
    g_last = text;
    g_lastSeen.start();
}

void FlushLog() {
    if (g_logEnabled)
        tellRepeats();
    g_repeats = 0;
    g_last.clear();
    g_lastSeen.invalidate();
}
