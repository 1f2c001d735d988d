#pragma once

#include <QDateTime>
#include <QtGlobal>

// Date-times as day counts: days since 1899-12-30, the fraction being the
// time of day.

// A day count to Unix seconds of the same clock, rounded half to even.
qint64 DateTimeToUnix(double dateTime);
qint64 DateTimeToUnix(const QDateTime &localDateTime);
// The day-count form of a local date-time.
double DateTimeToDays(const QDateTime &localDateTime);
