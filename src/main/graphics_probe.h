#pragma once

#include <QString>

// Chooses Qt Quick's scene graph for the web views once, after the
// application object exists and before the first view: the software one
// where OpenGL only rasterises on the CPU (see SceneGraphChoice), unless the
// user set QT_QUICK_BACKEND or QSG_RHI_BACKEND. Returns the log line.
QString ChooseSceneGraph();
