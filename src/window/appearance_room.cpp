#include "window/appearance_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "window/settings_dialog.h"
#include "window/skin_engine.h"

#include <QAction>
#include <QWidget>

AppearanceRoom::AppearanceRoom(AppearanceControls ui, MainState &state, ConfigStore &config,
                               QObject *parent)
    : QObject(parent), ui_(std::move(ui)), state_(state), config_(config) {
    for (int i = 0; i < ui_.skinEntries.size(); ++i)
        connect(ui_.skinEntries[i], &QAction::triggered, this, [this, i] { chooseSkin(i); });
    connect(ui_.noSkin, &QAction::triggered, this, [this] { chooseSkin(-1); });
    connect(ui_.openSettings, &QAction::triggered, this, &AppearanceRoom::openSettings);
}

void AppearanceRoom::chooseSkin(int index) {
    // The menu's skin entries leave SkinsEnabled as it is.
    config_.WriteInteger(ConfigKeys::UsedSkin, index);
    if (index < 0) {
        setSkinsOn(false);
        return;
    }
    wearSkin(index);
    setSkinsOn(true);
}

void AppearanceRoom::wearSkin(int index) {
    SkinEngine::instance().LoadSkin(index);
}

void AppearanceRoom::setSkinsOn(bool on) {
    SkinEngine::instance().SetActive(on);
}

void AppearanceRoom::restyle() {
    SkinEngine::instance().Restyle(ui_.window);
}

void AppearanceRoom::restore(int worn) {
    int skin = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    if (skin > 6 || skin < -1) {
        skin = 4;
        config_.WriteInteger(ConfigKeys::UsedSkin, skin);
    }
    state_.SkinsEnabled = skin >= 0;
    if (skin >= 0)
        wearSkin(skin);
    setSkinsOn(skin >= 0);
    if (state_.SkinsEnabled && skin != worn)
        restyle();
}

void AppearanceRoom::openSettings() {
    Tsettings_form dialog(config_, state_, ui_.window);
    connect(&dialog, &Tsettings_form::listSideChosen, this, &AppearanceRoom::listSideChosen);
    connect(&dialog, &Tsettings_form::languageChosen, this, &AppearanceRoom::languageChosen);
    connect(&dialog, &Tsettings_form::alwaysOnTopChecked, this,
            &AppearanceRoom::alwaysOnTopChecked);
    if (dialogObserver_)
        dialogObserver_(&dialog);
    const QString language = state_.CurrentLanguage;
    const int skin = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    dialog.exec();
    emit settingsClosed(state_.CurrentLanguage != language ||
                        config_.ReadInteger(ConfigKeys::UsedSkin, 4) != skin);
}
