#pragma once

#include "shell/window_keys.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class ConfigStore;
class QAction;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
struct MainState;

struct DisplayControls {
    QWidget *window;
    QFrame *Panel2; // the button bar
    QFrame *Panel3; // the list panel
    QFrame *display_panel;
    QLabel *Label1;
    QAction *FullMode1;
    QAction *CompactMode1;
    QAction *VFrame1;
    QAction *AlwaysonTop1;
    QMenu *PopupMenu1;
    QAction *MenuItem21; // "&Minimize"
    QAction *MenuItem22; // "Close"
    QPushButton *settings_button;
    QAction *FavoritesEntry; // "Favorite Channels" (F)
    QAction *MenuItem20;     // "&About ..."
    // The fixed window sizes.
    QAction *N320x2401;
    QAction *N384x1;
    QAction *N640x4801;
    QAction *N768x5681;
};

// The window as a whole: the display modes, the fixed sizes, always on top,
// the window's own keys, moving it by its background and the settings
// button's menu.
class DisplayRoom : public QObject {
    Q_OBJECT
public:
    DisplayRoom(DisplayControls ui, MainState &state, ConfigStore &config,
                QObject *parent = nullptr);

    void VFrame1Click();
    void CompactMode1Click();
    void FullMode1Click();
    void ShowCaption();
    void AlwaysonTop1Click();
    void N320x2401Click() { setWindowSize(QSize(320, 240)); }
    void N384x1Click() { setWindowSize(QSize(384, 288)); }
    void N640x4801Click() { setWindowSize(QSize(640, 480)); }
    void N768x5681Click() { setWindowSize(QSize(800, 600)); }
    // Returns true when it consumed the key.
    bool FormKeyDown(QKeyEvent *event);
    // True when a move of the window started.
    bool display_panelMouseDown();
    void settings_buttonClick();

    DisplayMode mode() const;
    // How the window is moved; tests replace it.
    void setMover(std::function<bool()> mover) { mover_ = std::move(mover); }
    // The fixed sizes' outer size, the list's width added while it shows.
    void setWindowSize(const QSize &size);
    // The window's menu at a point on the screen (a right click anywhere in
    // the player area or on the bar).
    void showMenu(const QPoint &globalPos);
    // The display mode the user left, before the window first shows.
    void restoreMode(int mode);

signals:
    void skinRefreshRequested();
    void topMostRequested(bool on);
    void listToggleRequested();
    void chatToggleRequested();
    void searchRequested();
    void minimizeRequested();
    void aboutRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseMode(DisplayMode mode);
    static bool insideWebView(const QWidget *widget);

    DisplayControls ui_;
    MainState &state_;
    ConfigStore &config_;
    std::function<bool()> mover_;
    // The key event a view received last (only compared, never used).
    const QEvent *pageKey_ = nullptr;
    QPointer<QWidget> pageWidget_;
};
