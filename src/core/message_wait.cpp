/*
 * Blocks the caller in 10 ms sleeps between event passes until the time is up or the application
 * closes down.
 */
#include "core/message_wait.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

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
