#include "player/sound_level.h"

#include "core/config_keys.h"
#include "core/config_store.h"

#include <QtGlobal>

namespace {

int clampLevel(int level) {
    return qBound(0, level, 100);
}

} // namespace

SoundLevel::SoundLevel(ConfigStore &config, QObject *parent) : QObject(parent), config_(config) {}

void SoundLevel::restore() {
    // ReadInteger cannot tell "-1" from "loud": read the text.
    const QString stored = config_.ReadString(QLatin1String(ConfigKeys::Volume), QString());
    bool number = false;
    const qlonglong value = stored.trimmed().toLongLong(&number, 10);
    const int level = number ? int(qBound(qlonglong(0), value, qlonglong(100))) : DefaultLevel;
    const bool muted = config_.ReadBoolean(QLatin1String(ConfigKeys::Muted), false);
    if (level == level_ && muted == muted_)
        return;
    level_ = level;
    muted_ = muted;
    emit changed(level_, muted_, SoundSource::Restore);
}

void SoundLevel::setLevel(int level, SoundSource source) {
    apply(clampLevel(level), false, source);
}

void SoundLevel::stepUp(SoundSource source) {
    // The next multiple of five above.
    setLevel((level_ / Step + 1) * Step, source);
}

void SoundLevel::stepDown(SoundSource source) {
    // The next multiple of five below.
    setLevel((level_ + Step - 1) / Step * Step - Step, source);
}

void SoundLevel::setMuted(bool muted, SoundSource source) {
    apply(level_, muted, source);
}

void SoundLevel::toggleMute(SoundSource source) {
    setMuted(!muted_, source);
}

QString SoundLevel::pageScript() const {
    return SoundScript(level_, muted_);
}

void SoundLevel::apply(int level, bool muted, SoundSource source) {
    if (level == level_ && muted == muted_)
        return;
    const bool levelChanged = level != level_;
    level_ = level;
    muted_ = muted;
    if (levelChanged)
        config_.WriteInteger(QLatin1String(ConfigKeys::Volume), level_);
    config_.WriteBoolean(QLatin1String(ConfigKeys::Muted), muted_);
    emit changed(level_, muted_, source);
}

QString SoundScript(int level, bool muted) {
    // The state lives in the program's world of the page, so that a second
    // run only changes the values: one observer and one pair of listeners
    // per document however often the level moves.
    static const QString script = QStringLiteral(R"JS(
(function (volume, muted) {
    var sound = window.__vexoSound;
    if (!sound) {
        sound = window.__vexoSound = {};
        var apply = function (element) {
            if (!(element instanceof HTMLMediaElement))
                return;
            if (element.volume !== sound.volume)
                element.volume = sound.volume;
            if (element.muted !== sound.muted)
                element.muted = sound.muted;
        };
        var walk = function (node) {
            apply(node);
            if (!node.querySelectorAll)
                return;
            var media = node.querySelectorAll('audio, video');
            for (var i = 0; i < media.length; ++i)
                apply(media[i]);
        };
        sound.apply = function () { walk(document); };
        new MutationObserver(function (records) {
            for (var i = 0; i < records.length; ++i)
                for (var j = 0; j < records[i].addedNodes.length; ++j)
                    walk(records[i].addedNodes[j]);
        }).observe(document, { childList: true, subtree: true });
        // An element that starts playing or takes a new source gets the
        // values again, whatever the page's own script set meanwhile.
        var again = function (event) { apply(event.target); };
        document.addEventListener('play', again, true);
        document.addEventListener('loadstart', again, true);
    }
    sound.volume = volume;
    sound.muted = muted;
    try { sound.apply(); } catch (e) {}
})(%1 / 100, %2);
)JS");
    return script.arg(clampLevel(level))
        .arg(muted ? QLatin1String("true") : QLatin1String("false"));
}

int WheelSteps::add(int angleDelta) {
    // A turn back the other way starts afresh rather than paying off the
    // part of a notch left from before.
    if ((angleDelta > 0 && rest_ < 0) || (angleDelta < 0 && rest_ > 0))
        rest_ = 0;
    rest_ += angleDelta;
    const int steps = rest_ / 120;
    rest_ -= steps * 120;
    return steps;
}
