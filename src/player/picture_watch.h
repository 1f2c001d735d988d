#pragma once

#include <QString>

// The script, run in the program's own script world of a page, that tells
// when the page's picture is on show: a playing video, a canvas that has
// been painted or a plugin, each at least most of the view's size and
// visible. The cover over the player view stays only while there is nothing
// to see; a page cannot fake the report, as its own scripts never reach that
// world.
namespace PictureWatch {

// Defines `vexoWatchPicture(report, pageIsPicture, watch)` in the world of
// the script that precedes it, where `report(watch)` tells the program. With
// `pageIsPicture` the page itself is what shows (a blank page, a preview):
// it reports once the page has drawn a frame.
QString definition();
// Starts the watch named `watch` for the page now loaded.
QString start(bool pageIsPicture, quint64 watch);

} // namespace PictureWatch
