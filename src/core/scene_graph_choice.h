#pragma once

#include <QString>

// Where OpenGL is only a software rasteriser (a virtual machine, a remote
// desktop, Xvfb), Qt Quick's OpenGL scene graph composites the web views
// through it and costs most of a core while a channel plays; its software
// scene graph shows the same frames for a fraction of that. Where a real GPU
// draws, OpenGL stays.
namespace SceneGraphChoice {

// An OpenGL renderer name that is a rasteriser running on the CPU.
bool IsSoftwareRenderer(const QString &renderer);

struct Decision {
    bool software = false; // set QT_QUICK_BACKEND=software before the views
    QString why;           // for the log
};
// `userQuickBackend` and `userRhiBackend` are the user's own
// QT_QUICK_BACKEND and QSG_RHI_BACKEND (their choice wins); `renderer` is the
// OpenGL renderer's name, empty when no OpenGL context could be made.
Decision Decide(const QString &userQuickBackend, const QString &userRhiBackend,
                const QString &renderer);

} // namespace SceneGraphChoice
