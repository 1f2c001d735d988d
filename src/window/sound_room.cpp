#include "window/sound_room.h"

#include "player/player_stage.h"
#include "ui/language.h"

#include <QAction>

SoundRoom::SoundRoom(SoundControls ui, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(ui), level_(config) {
    connect(&level_, &SoundLevel::changed, this, &SoundRoom::follow);
    // The entry has flipped its own check mark already.
    for (QAction *mute : {ui_.mute, ui_.trayMute})
        connect(mute, &QAction::triggered, this,
                [this](bool checked) { level_.setMuted(checked, SoundSource::Menu); });
    for (QAction *louder : {ui_.louder, ui_.trayLouder})
        connect(louder, &QAction::triggered, this, [this] { step(true, SoundSource::Menu); });
    for (QAction *quieter : {ui_.quieter, ui_.trayQuieter})
        connect(quieter, &QAction::triggered, this, [this] { step(false, SoundSource::Menu); });
}

void SoundRoom::restore() {
    level_.restore();
    // The defaults as much as a stored level: the pages hear it either way.
    follow(level_.level(), level_.muted(), SoundSource::Restore);
}

void SoundRoom::act(KeyAction action) {
    switch (action) {
    case KeyAction::ToggleMute:
        level_.toggleMute(SoundSource::Key);
        break;
    case KeyAction::VolumeUp:
        step(true, SoundSource::Key);
        break;
    case KeyAction::VolumeDown:
        step(false, SoundSource::Key);
        break;
    default:
        break;
    }
}

void SoundRoom::wheel(int angleDelta) {
    for (int steps = wheel_.add(angleDelta); steps != 0; steps += steps > 0 ? -1 : 1) {
        step(steps > 0, SoundSource::Wheel);
    }
}

void SoundRoom::step(bool up, SoundSource source) {
    const int level = level_.level();
    const bool muted = level_.muted();
    if (up)
        level_.stepUp(source);
    else
        level_.stepDown(source);
    if (level_.level() == level && level_.muted() == muted)
        ui_.stage->showSoundLevel(Translate(QStringLiteral("Volume %1%")).arg(level));
}

void SoundRoom::follow(int level, bool muted, SoundSource source) {
    ui_.mute->setChecked(muted);
    ui_.trayMute->setChecked(muted);
    ui_.stage->setSound(SoundScript(level, muted), muted);
    // What the user did here is answered on the picture; a change the
    // desktop made is the desktop's to show.
    if (source == SoundSource::Key || source == SoundSource::Menu || source == SoundSource::Wheel)
        ui_.stage->showSoundLevel(muted ? Translate(QStringLiteral("Muted"))
                                        : Translate(QStringLiteral("Volume %1%")).arg(level));
}
