#pragma once

#include <QIcon>

// The program's icon (the same drawing as data/icons/tamsel-vexo-player.svg),
// painted at the usual sizes, so no image plugin is needed.
QIcon VexoAppIcon();

// The share buttons' icons, drawn the same way: a rounded tile in the
// site's own colour with a white mark of ours (its initial under a share
// arrow; no site's logo). `initial` is "f", "t", "d" or "su".
QIcon ShareSiteIcon(const QString &initial);
