#pragma once

#include "core/veetle_channel.h"

// The Veetle list's five orders, by the sort list's index: 0 popularity
// (then views), 1 views, 2 newest broadcast, 3 quality (bitrate times signal
// quality), 4 name (A to Z, letters a-z taken as capitals). Largest first for
// the numbers. Channels that rank the same keep the listing's order. Another
// index leaves the order as it is.
void SortVeetleChannels(VeetleChannels &channels, int sortIndex);
