#pragma once

#include "player/sound_level.h"
#include "window/window_keys.h"

#include <QObject>

class ConfigStore;
class PlayerStage;
class QAction;

struct SoundControls {
    PlayerStage *stage; // the player view's pages and the level shown over them
    // The player area's menu.
    QAction *mute; // checked while muted
    QAction *louder;
    QAction *quieter;
    // The tray's menu.
    QAction *trayMute;
    QAction *trayLouder;
    QAction *trayQuieter;
};

// The player's volume and mute as the user meets them: the window's keys,
// the wheel over the picture and the two menus change the level, which every
// page of the player view plays at (restored at start), and the picture
// says the new level for a moment. The desktop's media controls hear the
// level through level().
class SoundRoom : public QObject {
    Q_OBJECT
public:
    SoundRoom(SoundControls ui, ConfigStore &config, QObject *parent = nullptr);

    SoundLevel &level() { return level_; }
    // The stored level and mute, given to the pages and the menus.
    void restore();

public slots:
    // A sound key of the window's (ToggleMute, VolumeUp, VolumeDown).
    void act(KeyAction action);
    // The wheel over the picture: a notch is a step.
    void wheel(int angleDelta);

private:
    void follow(int level, bool muted, SoundSource source);
    // One step up or down; at the end of the scale, where nothing changes,
    // the picture still says where the sound stands.
    void step(bool up, SoundSource source);

    SoundControls ui_;
    SoundLevel level_;
    WheelSteps wheel_;
};
