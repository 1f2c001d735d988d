#pragma once

#include <QObject>

class ConfigStore;
class EdgeSplitter;
class QAction;
class QFrame;
class QPushButton;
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
