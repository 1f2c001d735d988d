#include "core/day_count.h"

#include <cfenv>
#include <cmath>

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
