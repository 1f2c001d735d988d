#pragma once

#include <QIcon>

// The program's icon (the same drawing as data/icons/tamsel-vexo-player.svg),
// painted at the usual sizes, so no image plugin is needed.
QIcon VexoAppIcon();
