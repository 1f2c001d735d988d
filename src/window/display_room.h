#pragma once

#include "window/window_keys.h"

#include <QObject>
#include <QPointer>
#include <QSize>

#include <functional>

class ConfigStore;
class TKorvel_AppSettings;
class QAction;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
struct MainState;

struct DisplayControls {
    QWidget *window;
    // The window's flags are its form settings component's to write: the
    // modes ask it for a frame, always on top for stay-on-top.
    TKorvel_AppSettings *frame;
    QLabel *barLabel;
    QAction *fullModeEntry;
    QAction *compactModeEntry;
    QAction *frameModeEntry;
    QAction *alwaysOnTopEntry;
    QMenu *windowMenu;
    QAction *minimizeEntry; // "&Minimize"
    QAction *closeEntry;    // "Close"
    QPushButton *settingsButton;
    QAction *aboutEntry;   // "&About ..."
    QAction *keyListEntry; // "Keyboard shortcuts"
    // The fixed window sizes.
    QAction *size320Entry;
    QAction *size384Entry;
    QAction *size640Entry;
    QAction *size800Entry;
    // What the layout says: the list's width while it shows (0 hidden), and
    // whether a press was on the window's own background.
    std::function<int()> shownListWidth;
    std::function<bool(const QObject *)> isBackground;
};

// The window as a whole: the display modes, the fixed sizes, always on top,
// the window's own keys, moving it by its background and the settings
// button's menu.
class DisplayRoom : public QObject {
    Q_OBJECT
public:
    DisplayRoom(DisplayControls ui, MainState &state, ConfigStore &config,
                QObject *parent = nullptr);

    void frameMode();
    void compactMode();
    void fullMode();
    void showCaption();
    void toggleAlwaysOnTop();
    // Always on top as the user left it, once the window is up.
    void restoreAlwaysOnTop();
    // The window stays on top as the menu's mark says (the settings dialog
    // has closed).
    void applyAlwaysOnTop();
    // The menu's mark set elsewhere (the settings dialog); the dialog
    // stores it.
    void markAlwaysOnTop(bool on);
    bool alwaysOnTop() const;
    void size320x240() { setWindowSize(QSize(320, 240)); }
    void size384x288() { setWindowSize(QSize(384, 288)); }
    void size640x480() { setWindowSize(QSize(640, 480)); }
    void size800x600() { setWindowSize(QSize(800, 600)); }
    // Returns true when it consumed the key.
    bool handleKey(QKeyEvent *event);
    // True when the window system took over moving the window.
    bool startWindowMove();
    void showSettingsMenu();
    // The list of keys (F1), in front; one at a time.
    void showKeyList();
    QWidget *keyListWindow() const { return keyList_; }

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
    void listToggleRequested();
    void chatToggleRequested();
    void searchRequested();
    // Ctrl+F: the keys go to the filter of the list in sight.
    void filterFocusRequested();
    void minimizeRequested();
    // "F" outside the pages: the favorites entry's shortcut.
    void favoritesViewRequested();
    void aboutRequested();
    // The bar shows in every mode but the frame.
    void buttonBarWanted(bool shown);
    // A sound key (ToggleMute, VolumeUp or VolumeDown), used up here.
    void soundKeyPressed(KeyAction action);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseMode(DisplayMode mode);
    static bool insideWebView(const QWidget *widget);
    // One of the window's own fields the user types into.
    static bool isTextField(const QWidget *widget);
    // Returns true when the key was the window's and is used up.
    bool judgeKey(QWidget *widget, QEvent *event);
    // Moving the window by its background: only while the left button is
    // held, and only once the pointer moved (a click is not a drag).
    bool followBackgroundDrag(QObject *watched, QEvent *event);

    DisplayControls ui_;
    MainState &state_;
    ConfigStore &config_;
    std::function<bool()> mover_;
    // A press on the background that may become a move of the window.
    bool dragArmed_ = false;
    bool draggingByHand_ = false; // the window system cannot move it
    QPoint pressAt_;
    QPoint windowAtPress_;
    // The key event a view received last (only compared, never used).
    const QEvent *pageKey_ = nullptr;
    QPointer<QWidget> pageWidget_;
    QPointer<QWidget> keyList_;
};
