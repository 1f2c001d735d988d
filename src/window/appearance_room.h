#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class ConfigStore;
class QAction;
class QDialog;
class QWidget;
struct MainState;

struct AppearanceControls {
    QWidget *window;
    QList<QAction *> skinEntries; // the seven skins, in the store's order
    QAction *noSkin;
    QAction *openSettings;
};

// How the window looks and what the user set: the skins (from the menu and
// at start) and the settings dialog.
class AppearanceRoom : public QObject {
    Q_OBJECT
public:
    AppearanceRoom(AppearanceControls ui, MainState &state, ConfigStore &config,
                   QObject *parent = nullptr);

    // A skin entry of the menu: -1 for none. The choice is stored.
    void chooseSkin(int index);
    void wearSkin(int index);
    void setSkinsOn(bool on);
    // The window's widgets take the sheet again (after a change that made
    // new ones, or a skin change).
    void restyle();
    // The settings dialog, modal.
    void openSettings();
    // Sees the settings dialog before it is shown (tests drive it from here).
    void setDialogObserver(std::function<void(QDialog *)> observer) {
        dialogObserver_ = std::move(observer);
    }
    // The stored skin at start: `worn` is the one put on before the widgets
    // were made (-1: none), which needs no second styling.
    void restore(int worn);

signals:
    void listSideChosen(int side); // 1: left
    void languageChosen(const QString &language);
    // The dialog's always-on-top box changed (the menu's mark follows).
    void alwaysOnTopChecked(bool on);
    // The dialog is gone: what it set applies to the window. `lookChanged`:
    // another language or skin was chosen, whose captions may want more room.
    void settingsClosed(bool lookChanged);

private:
    AppearanceControls ui_;
    MainState &state_;
    ConfigStore &config_;
    std::function<void(QDialog *)> dialogObserver_;
};
