#include "veetle/veetle_cleanup.h"

#include <QStringList>

namespace VeetleCleanup {

namespace {

// One style setting, skipped when the element is missing.
QString set(const char *id, const char *property, const QString &value) {
    // The three-value arg() fills the markers in one pass, so the percent sign in "100%" is not
    // read as a marker. The value lands between single quotes unescaped and must hold no quote or
    // backslash.
    return QStringLiteral("try { document.getElementById('%1').style.%2 = '%3'; } catch (e) {}\n")
        .arg(QLatin1String(id), QLatin1String(property), value);
}

// The function keeps variables such as ids and e out of the page's globals, and lets bodyScript()
// use return: its result becomes the script's value.
QString wrap(const QString &body) {
    return QStringLiteral("(function () {\n") + body + QStringLiteral("})();");
}

} // namespace

QString bodyScript() {
    return wrap(QStringLiteral("try {\n"
                               "  document.body.setAttribute('scroll', 'no');\n"
                               "  document.body.style.overflow = 'hidden';\n"
                               "  return true;\n"
                               "} catch (e) { return false; }\n"));
}

QString playerPresentScript() {
    return QStringLiteral("!!(document.body && document.getElementById('plugin'))");
}

QString hideGroupScript() {
    return wrap(QStringLiteral("var ids = ['expand', 'light', 'credit', 'hd'];\n"
                               "for (var i = 0; i < ids.length; ++i) {\n"
                               "  var e = document.getElementById(ids[i]);\n"
                               "  if (!e) break;\n"
                               "  e.style.display = 'none';\n"
                               "}\n"));
}

QString hideEachScript() {
    QString body;
    for (const char *id :
         {"hello-bar", "go-pro-bar", "header", "actions", "channelHeader", "feedback",
          "channelPanel", "channelPanelContent", "channelViewAppPromoAd", "veetleHostedAd", "info",
          "footer", "fileProgressBar"})
        body += set(id, "display", QStringLiteral("none"));
    return wrap(body);
}

QString playerWidthScript() {
    return wrap(set("player", "width", QStringLiteral("100%")));
}

QString playerHeightScript() {
    return wrap(set("player", "height", QStringLiteral("100%")));
}

QString fitScript(int width, int height) {
    // The picture runs on under the player's controls, 55 pixels below the
    // plugin, to the player's foot: the plugin as wide as the area and as
    // high as the area less the controls puts the picture on every edge. In
    // the page's own full screen the plugin alone fills the screen, with no
    // controls under it, and the picture is as high as the plugin.
    return wrap(
        set("playerChrome", "width", QStringLiteral("%1px").arg(width)) +
        set("plugin", "width", QStringLiteral("%1px").arg(width)) +
        set("plugin", "height", QStringLiteral("%1px").arg(height - 55)) +
        QStringLiteral("try {\n"
                       "  if (!document.getElementById('vexoFullScreenFit')) {\n"
                       "    var s = document.createElement('style');\n"
                       "    s.id = 'vexoFullScreenFit';\n"
                       "    s.textContent = '#plugin:fullscreen canvas, #plugin:fullscreen video "
                       "{ height: 100% !important; }';\n"
                       "    (document.head || document.documentElement).appendChild(s);\n"
                       "  }\n"
                       "} catch (e) {}\n"));
}

QString frameScript() {
    return wrap(set("container", "width", QStringLiteral("100%")) +
                set("container", "height", QStringLiteral("100%")) +
                set("container", "backgroundColor", QStringLiteral("#000000")) +
                set("container", "margin", QStringLiteral("0px")) +
                set("main", "width", QStringLiteral("100%")) +
                set("main", "height", QStringLiteral("100%")) +
                set("main", "backgroundColor", QStringLiteral("#000000")));
}

// void(0) leaves the address without a value, so the browser does not replace the page with a
// result.
QString splashCommand() {
    return QStringLiteral("javascript:VEETLE.Bootstrap.instance().stateMachine.signal("
                          "VEETLE.Bootstrap.SIGNAL.EXIT_SPLASH);void(0);");
}

QString splashScript() {
    return QStringLiteral("try { VEETLE.Bootstrap.instance().stateMachine.signal("
                          "VEETLE.Bootstrap.SIGNAL.EXIT_SPLASH); } catch (e) {}");
}

} // namespace VeetleCleanup
