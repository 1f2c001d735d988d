#include "player/media_thaw.h"

QString MediaThawScript() {
    return QStringLiteral(R"JS(
(function () {
    var playing = [];
    document.addEventListener('freeze', function () {
        playing = Array.prototype.filter.call(document.querySelectorAll('audio, video'),
                                              function (m) { return !m.paused; });
    });
    document.addEventListener('resume', function () {
        var again = playing;
        playing = [];
        again.forEach(function (m) {
            if (!m.paused)
                return;
            var started = m.play();
            if (started && started.catch)
                started.catch(function () {});
        });
    });
})();
)JS");
}
