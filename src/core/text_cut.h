#pragma once

#include <QString>

// The first `capacity` characters of `text`, for the fixed-capacity texts of
// the channel records: a surrogate pair counts as one character and is never
// split.
inline QString CutCharacters(const QString &text, int capacity) {
    if (text.size() <= capacity)
        return text;
    int units = 0;
    int chars = 0;
    while (units < text.size() && chars < capacity) {
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                  text.at(units + 1).isLowSurrogate())
                     ? 2
                     : 1;
        ++chars;
    }
    return text.left(units);
}
