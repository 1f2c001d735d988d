#pragma once

#include <QList>
#include <QObject>
#include <QPair>

class ConfigStore;
class EdgeSplitter;
class ListPages;
class QAction;
class QFrame;
class QPoint;
class QPushButton;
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
    QPushButton *hideListButton;
    QAction *toggleListEntry;
    // The list panel's close buttons, one on each page.
    QToolButton *closeListButton;
    QToolButton *closeVeetleListButton;
    QAction *listLeftEntry;
    QAction *listRightEntry;
    // The list panel's pages, whose rows set its width.
    ListPages *pages;
};

// The window's arrangement: its columns (the chat panel, the list panel on
// either side, the player area) and the bar below them, what of them shows,
// and the edge panels' widths. What sits inside a column is its room's.

class LayoutRoom : public QObject {
    Q_OBJECT
public:
    LayoutRoom(LayoutControls ui, MainState &state, ConfigStore &config, QObject *parent = nullptr);

    void toggleList();
    // The list's button and menu entry say what a click would do, in the
    // language shown.
    void captionListToggles();
    void putListLeft();
    void putListRight();
    // The list panel as the user left it: shown or not, its side and width.
    void restoreList();
    void restoreChatWidth();
    // Gives the captions of the language and skin shown the room they need:
    // the list panel and, with `widenWindow`, the window for the bar.
    void fitCaptions(bool widenWindow);
    // The drop-downs' open lists as wide as their longest entries.
    void fitDropDowns();

    // Sizes the two edge panels, keeping their minimum widths.
    void setListPanelWidth(int width);
    // What the list panel's captions need in the language shown; the panel
    // is never narrower.
    void setListMinimumWidth(int width);
    int listMinimumWidth() const { return listMinimum_; }
    // The grips beside the list and the chat column (the window lists them
    // last among its components).
    EdgeSplitter *listSplitter() const { return listSplitter_; }
    EdgeSplitter *chatSplitter() const { return chatSplitter_; }
    void setChatPanelWidth(int width);
    bool listOnLeft() const { return listOnLeft_; }
    // The list's width while it shows, 0 while it is hidden.
    int shownListWidth() const;
    // The widths the user gave the edge panels, for the next start.
    void storePanelWidths();

    // The chat column; with `resizeWindow`, the window widens or narrows by
    // the column's width (unless maximized) so that the picture keeps its
    // size.
    void showChatColumn(bool shown, bool resizeWindow);
    void showButtonBar(bool shown);
    // Whether a press there is on the window's own background (the bar, the
    // player area's edges), which moves the window.
    bool isBackground(const QObject *object) const;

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

signals:
    // A right click on the bar or in the player area: the window's menu.
    void menuWanted(const QPoint &globalPos);

private:
    void arrangeColumns(bool listOnLeft);
    bool fullScreen() const { return !surroundings_.isEmpty(); }
    // Whether a frame shows, or will once the full screen ends.
    bool isShown(const QWidget *frame) const;
    void setShown(QWidget *frame, bool shown);

    LayoutControls ui_;
    // Children of the window, made after every column so that they stack
    // over the columns' edges.
    EdgeSplitter *listSplitter_ = nullptr;
    EdgeSplitter *chatSplitter_ = nullptr;
    MainState &state_;
    ConfigStore &config_;
    bool listOnLeft_ = false;
    // What hiding the list kept of its width so that the bar stays readable.
    int heldBack_ = 0;
    QList<QPair<QWidget *, bool>> surroundings_;
    int listMinimum_ = 195;
};
