#include "window/media_sound.h"

#include "player/sound_level.h"
#include "window/media_controls.h"

#include <cmath>

void ConnectSoundToMediaControls(SoundLevel &sound, MediaControls &media) {
    media.setVolume(sound.level() / 100.0);
    QObject::connect(&sound, &SoundLevel::changed, &media,
                     [&media](int level, bool, SoundSource) { media.setVolume(level / 100.0); });
    QObject::connect(&media, &MediaControls::volumeRequested, &sound, [&sound](double volume) {
        sound.setLevel(int(std::lround(volume * 100.0)), SoundSource::Bus);
    });
}
