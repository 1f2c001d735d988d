#pragma once

#include <QList>
#include <QObject>
#include <QPair>

class ConfigStore;
class EdgeSplitter;
class QAction;
class QFrame;
class QPushButton;
class QTabWidget;
class QToolButton;
class QWidget;
struct MainState;

// What the layout room works on.
struct LayoutControls {
    QWidget *window;
    QFrame *listPanel;
    QFrame *chatPanel;
    QFrame *playerArea;
    QFrame *buttonBar;
    QFrame *justinWaitBox;
    QFrame *veetleWaitBox;
    EdgeSplitter *listSplitter;
    EdgeSplitter *chatSplitter;
    QPushButton *hideListButton;
    QAction *toggleListEntry;
    // The list panel's close buttons, one on each page.
    QToolButton *closeListButton;
    QToolButton *closeVeetleListButton;
    QAction *listLeftEntry;
    QAction *listRightEntry;
    // The rows of the list panel whose captions set its width (the one
    // whose width is the panel's inner width last), and its pages.
    QList<QWidget *> listRows;
    QTabWidget *listPages;
};

// The window's arrangement: the list panel (shown or hidden, on either
// side), the edge panels' widths, always on top.
class LayoutRoom : public QObject {
    Q_OBJECT
public:
    LayoutRoom(LayoutControls ui, MainState &state, ConfigStore &config, QObject *parent = nullptr);

    void toggleList();
    void putListLeft();
    void putListRight();
    void keepListWidth();
    // The list panel as the user left it: shown or not, its side and width.
    void restoreList();
    void restoreChatWidth();
    // Gives the captions of the language and skin shown the room they need:
    // the list panel, its waiting boxes and, with `widenWindow`, the window
    // for the bar.
    void fitCaptions(bool widenWindow);
    // The drop-downs' open lists as wide as their longest entries.
    void fitDropDowns();

    // Sizes the two edge panels, keeping their minimum widths.
    void setListPanelWidth(int width);
    // What the list panel's captions need in the language shown; the panel
    // is never narrower.
    void setListMinimumWidth(int width);
    int listMinimumWidth() const { return listMinimum_; }
    void setChatPanelWidth(int width);
    bool listOnLeft() const { return listOnLeft_; }

    // Orders the keyboard's way through the window as the eye reads it (the
    // columns change with the list's side).
    void orderTabChain();
    // Gives the keys to the channel list in sight, so arrows and Enter work
    // at once after start-up instead of going to the page.
    void focusVisibleList();
    // Everything around the player area (the list and chat panels with their
    // splitters, the button bar) hidden for the picture's full screen, and
    // put back as it was.
    void hideSurroundings();
    void restoreSurroundings();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeColumns(bool listOnLeft);

    LayoutControls ui_;
    MainState &state_;
    ConfigStore &config_;
    bool listOnLeft_ = false;
    // What hiding the list kept of its width so that the bar stays readable.
    int heldBack_ = 0;
    QList<QPair<QWidget *, bool>> surroundings_;
    int listMinimum_ = 195;
};
