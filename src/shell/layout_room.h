#pragma once

#include <QList>
#include <QObject>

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
    QFrame *Panel3;
    QFrame *Chat_panel;
    QFrame *display_panel;
    QFrame *Panel2; // the button bar
    QFrame *Wait_Panel;
    QFrame *Wait_Panel3;
    EdgeSplitter *JvxSplitter1;
    EdgeSplitter *JvxSplitter2;
    QPushButton *hidelist;
    QAction *ShowHide1;
    // The list panel's close buttons, one on each page.
    QToolButton *SpeedButton1;
    QToolButton *SpeedButton5;
    QAction *ListonLeftSide1;
    QAction *ListonRightSide1;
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

    void ShowHide1Click();
    void ListonLeftSide1Click();
    void ListonRightSide1Click();
    void Panel3Resize();
    // The list panel as the user left it: shown or not, its side and width.
    void restoreList();
    void restoreChatWidth();
    // Gives the captions of the language and skin shown the room they need:
    // the list panel, its waiting boxes, the drop-downs' lists and, with
    // `widenWindow`, the window for the bar.
    void fitCaptions(bool widenWindow);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeColumns(bool listOnLeft);

    LayoutControls ui_;
    MainState &state_;
    ConfigStore &config_;
    bool listOnLeft_ = false;
    int listMinimum_ = 195;
};
