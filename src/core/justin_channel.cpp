/*
 * Cuts text to a character capacity through the shared CutCharacters() helper.
 */
#include "core/justin_channel.h"

#include "core/text_cut.h"

QString JustinChannel::cut(const QString &text, int capacity) {
    return CutCharacters(text, capacity);
}
