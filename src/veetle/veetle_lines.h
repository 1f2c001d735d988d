#pragma once

#include "core/veetle_channel.h"
#include "ui/channel_line.h"

#include <vector>

// The lines of the Veetle list: the title, how often the channel was
// watched beside it (the listing names no broadcaster), its logo, and its
// description on hover. The filter also finds a line by its category.
std::vector<ChannelLine> VeetleLines(const VeetleChannels &channels);
