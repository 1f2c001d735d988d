#include "player/picture_watch.h"

namespace PictureWatch {

namespace {

const char kDefinition[] = R"JS(
var vexoWatchPicture = (function () {
    var watching = 0;
    var probe = null;
    // Most of the view, so that a thumbnail or an advertisement does not
    // count.
    var big = function (el) {
        var r = el.getBoundingClientRect();
        return r.width >= window.innerWidth * 0.6 && r.height >= window.innerHeight * 0.6 &&
            r.right > 0 && r.bottom > 0 && r.left < window.innerWidth && r.top < window.innerHeight;
    };
    var seen = function (el) {
        if (el.getClientRects().length === 0) return false;
        for (var n = el; n && n.nodeType === 1; n = n.parentElement) {
            var style = window.getComputedStyle(n);
            if (style.visibility === 'hidden' || style.display === 'none' ||
                parseFloat(style.opacity) === 0)
                return false;
        }
        return true;
    };
    // A canvas counts once something was drawn on it: a few of its pixels,
    // read through a small canvas of our own, are not all transparent. A
    // canvas that drew a picture of another origin cannot be read, and has
    // drawn.
    var painted = function (canvas) {
        if (canvas.width === 0 || canvas.height === 0) return false;
        try {
            if (!probe) probe = document.createElement('canvas');
            probe.width = 4;
            probe.height = 4;
            var ctx = probe.getContext('2d');
            ctx.clearRect(0, 0, 4, 4);
            ctx.drawImage(canvas, 0, 0, 4, 4);
            var data = ctx.getImageData(0, 0, 4, 4).data;
            for (var i = 3; i < data.length; i += 4)
                if (data[i] !== 0) return true;
            return false;
        } catch (e) {
            return e && e.name === 'SecurityError';
        }
    };
    var pictureShows = function () {
        var videos = document.getElementsByTagName('video');
        for (var i = 0; i < videos.length; ++i) {
            var v = videos[i];
            if (!v.paused && v.readyState >= 2 && v.videoWidth > 0 && big(v) && seen(v))
                return true;
        }
        var canvases = document.getElementsByTagName('canvas');
        for (var j = 0; j < canvases.length; ++j)
            if (big(canvases[j]) && seen(canvases[j]) && painted(canvases[j])) return true;
        var plugins = document.querySelectorAll('embed, object');
        for (var k = 0; k < plugins.length; ++k)
            if (big(plugins[k]) && seen(plugins[k])) return true;
        return false;
    };
    return function (report, pageIsPicture, watch) {
        var mine = ++watching;
        var frames = 0;
        var started = Date.now();
        var check = function () {
            if (mine !== watching) return;
            ++frames;
            // A frame of the page has been drawn once the second callback
            // comes.
            if ((pageIsPicture && frames >= 2) || (!pageIsPicture && pictureShows())) {
                report(watch);
                return;
            }
            // The program's own deadline takes the cover away in the end.
            if (Date.now() - started < 8000) window.requestAnimationFrame(check);
        };
        window.requestAnimationFrame(check);
    };
})();
)JS";

} // namespace

QString definition() {
    return QString::fromLatin1(kDefinition);
}

QString start(bool pageIsPicture, quint64 watch) {
    return QStringLiteral("(function () { if (typeof vexoWatchPicture === 'function' && "
                          "typeof vexoReportPicture === 'function') "
                          "vexoWatchPicture(vexoReportPicture, %1, %2); })();")
        .arg(pageIsPicture ? QStringLiteral("true") : QStringLiteral("false"))
        .arg(watch);
}

} // namespace PictureWatch
