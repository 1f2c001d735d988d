#include "core/scene_graph_choice.h"

#include <QStringList>

namespace SceneGraphChoice {

bool IsSoftwareRenderer(const QString &renderer) {
    static const QStringList kSoftware = {
        QStringLiteral("llvmpipe"),    QStringLiteral("softpipe"),
        QStringLiteral("swrast"),      QStringLiteral("software rasterizer"),
        QStringLiteral("swiftshader"), QStringLiteral("microsoft basic render"),
        QStringLiteral("gdi generic"), QStringLiteral("lavapipe"),
    };
    for (const QString &name : kSoftware)
        if (renderer.contains(name, Qt::CaseInsensitive))
            return true;
    return false;
}

Decision Decide(const QString &userQuickBackend, const QString &userRhiBackend,
                const QString &renderer) {
    if (!userQuickBackend.isEmpty())
        return {false, QStringLiteral("QT_QUICK_BACKEND=") + userQuickBackend +
                           QStringLiteral(" (the user's)")};
    if (!userRhiBackend.isEmpty())
        return {false, QStringLiteral("QSG_RHI_BACKEND=") + userRhiBackend +
                           QStringLiteral(" (the user's)")};
    if (renderer.isEmpty())
        return {true, QStringLiteral("no OpenGL: software scene graph")};
    if (IsSoftwareRenderer(renderer))
        return {true, QStringLiteral("OpenGL renderer ") + renderer +
                          QStringLiteral(" draws on the CPU: software scene graph")};
    return {false, QStringLiteral("OpenGL renderer ") + renderer + QStringLiteral(": OpenGL")};
}

} // namespace SceneGraphChoice
