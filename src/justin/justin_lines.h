#pragma once

#include "core/justin_channel.h"
#include "ui/channel_line.h"

#include <vector>

// The lines of Justin.tv channels (the whole list and the favorites): the
// title, and beside it the broadcaster and how many watch, so that streams
// of one title are told apart; the status whole on hover.
// `listCategory`: the category the whole list was asked for, which its
// records do not carry (a favorite keeps its own).
ChannelLine JustinLine(const JustinChannel &channel, const QString &listCategory = {});
std::vector<ChannelLine> JustinLines(const JustinChannels &channels,
                                     const QString &listCategory = {});
