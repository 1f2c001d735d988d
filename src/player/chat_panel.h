#pragma once

#include <QObject>

class AddressTable;
class ConfigStore;
class EdgeSplitter;
class QAction;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWebEngineView;
class QWidget;
struct MainState;

struct ChatControls {
    QWidget *window;
    QFrame *panel;
    QLabel *caption;
    QWebEngineView *view;
    QPushButton *toggleButton;
    QAction *toggleEntry;
    EdgeSplitter *splitter;
    QToolButton *closeButton; // the panel's own close button
};

// The chat panel at the window's edge: showing and hiding it, the chat of
// the playing channel, and the chat view's own navigation filter.
class ChatPanel : public QObject {
    Q_OBJECT
public:
    ChatPanel(ChatControls ui, MainState &state, ConfigStore &config, const AddressTable &addresses,
              QObject *parent = nullptr);

    void toggle();
    // Shows or hides the panel as the user left it.
    void restore();
    // A Justin.tv channel starts playing: its chat loads when the panel shows.
    void channelStarted(const QString &channel);
    // A channel without a chat (Veetle) plays: the panel cannot be shown.
    void channelWithoutChat();
    // The chat view's filter: its chat and empty pages only.
    bool allowNavigation(const QString &url) const;

private:
    ChatControls ui_;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
};
