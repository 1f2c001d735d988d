#pragma once

#include <QString>

// Scripts that strip the Veetle view page down to its player, through the
// page's elements by id. Each setting stands on its own: a missing element
// skips only that setting (the group of "expand", "light", "credit", "hd"
// stops at its first missing element).
namespace VeetleCleanup {

// Body scroll attribute "no" and overflow hidden; the script's value is true
// when the page has a body (without one the clean-up ends).
QString bodyScript();
// True once the page has its player's element ("plugin", which the picture
// plays in), so that the clean-up has something to size.
QString playerPresentScript();
QString hideGroupScript();
QString hideEachScript();
QString playerWidthScript();
QString playerHeightScript();
// "playerChrome" W-8, "plugin" W-5 and H-55 pixels.
QString fitScript(int width, int height);
QString frameScript();
// Makes the page's own player script leave its splash state.
QString splashCommand();
// The same as a script of the page's own world.
QString splashScript();

} // namespace VeetleCleanup
