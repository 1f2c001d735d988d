#pragma once

#include <string>
#include <string_view>

// The listing's rule for an entry with a text that cannot be read: the entry
// stays, and the parts of its texts that cannot be read become U+FFFD, the
// replacement character. Two kinds of part: bytes that are not UTF-8 (each
// maximal piece of a broken sequence is one U+FFFD, as Unicode recommends),
// and an escaped surrogate without its other half ("\ud83d", or the reversed
// pair "\udd1e\ud834", which gives two).
//
// Writes into `out` the element `in` with those parts replaced, and returns
// whether there was anything to replace (when not, `out` is left alone).
// Only the JSON reader's slow path asks, for an element it could not read.
bool RepairListingText(std::string_view in, std::string &out);
