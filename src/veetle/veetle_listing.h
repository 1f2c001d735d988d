#pragma once

#include "core/veetle_channel.h"

#include <QByteArray>
#include <QString>

// The Veetle listing is a script file: one JSON array of channel entries,
// followed by script text. These read it.

// End (one past the closing bracket) of the array the document starts with,
// after white space and a byte-order mark, and where the array starts; -1
// when the document does not start with an array or the array never closes.
qsizetype ListingArrayEnd(const QByteArray &document, qsizetype *start = nullptr);

struct VeetleFilter {
    QString categoryCode; // empty: every category
    bool hd = true;       // false: only "flashEnabled" "true" entries
};

// Parses the first complete value of `document` (which must be an array) and
// appends the entries that pass `filter` to `out`, in array order. Each entry
// and each member is read on its own: a member missing or of another type
// leaves its field empty, 0 or false; an element that is not an object is
// skipped, and so is an entry that is not JSON (a broken member). An entry
// whose only fault is text that cannot be read (bytes that are not UTF-8, half
// a surrogate pair escaped) stays, with those parts as U+FFFD in its fields
// (RepairListingText). False (and `out` untouched) when the document does not
// start with an array or the array never closes.
bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter,
                        VeetleChannels &out);
// The same, reading the array `sliceBytes` at a time (tests vary it).
bool ParseVeetleListing(const QByteArray &document, const VeetleFilter &filter, VeetleChannels &out,
                        qsizetype sliceBytes);
