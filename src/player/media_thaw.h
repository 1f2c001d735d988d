#pragma once

#include <QString>

// For the program's own script world of every document, put in at its
// making: the moment a page is frozen after its load (to have its renderer
// let go of what the page left) pauses its media elements, and nothing
// would start them again. The script notes which ones played as the freeze
// comes and plays them on when the page is resumed; one the page or the
// user paused stays paused.
QString MediaThawScript();
