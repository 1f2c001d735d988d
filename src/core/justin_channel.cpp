#include "core/justin_channel.h"

QString JustinChannel::cut(const QString &text, int capacity) {
    int units = 0;
    int chars = 0;
    while (units < text.size() && chars < capacity) {
        units += (text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                  text.at(units + 1).isLowSurrogate())
                     ? 2
                     : 1;
        ++chars;
    }
    return units >= text.size() ? text : text.left(units);
}
