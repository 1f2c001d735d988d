#include "main/graphics_probe.h"

#include "core/scene_graph_choice.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>

namespace {

// The renderer's name from a context of its own; empty without OpenGL.
QString OpenGlRenderer() {
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!surface.isValid() || !context.makeCurrent(&surface))
        return {};
    const auto *name =
        reinterpret_cast<const char *>(context.functions()->glGetString(GL_RENDERER));
    const QString renderer = name ? QString::fromLatin1(name) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace

QString ChooseSceneGraph() {
    const QString quick = qEnvironmentVariable("QT_QUICK_BACKEND");
    const QString rhi = qEnvironmentVariable("QSG_RHI_BACKEND");
    // The user's choice needs no probe.
    const QString renderer = quick.isEmpty() && rhi.isEmpty() ? OpenGlRenderer() : QString();
    const SceneGraphChoice::Decision d = SceneGraphChoice::Decide(quick, rhi, renderer);
    // Read when the first view makes its scene graph, which comes later.
    if (d.software)
        qputenv("QT_QUICK_BACKEND", "software");
    return QStringLiteral("Inf - Web views: ") + d.why;
}
