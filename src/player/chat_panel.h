#pragma once

#include <QObject>
#include <QUrl>

class AddressTable;
class ConfigStore;
class QAction;
class QLabel;
class QPushButton;
class QToolButton;
class QWebEngineView;
struct MainState;

struct ChatControls {
    QLabel *caption;
    QWebEngineView *view;
    QPushButton *toggleButton;
    QAction *toggleEntry;
    QToolButton *closeButton; // the panel's own close button
};

// The chat at the window's edge: whether it is wanted, the chat of the
// playing channel, and the chat view's own navigation filter. (The layout
// room shows its column when asked, `columnWanted`.)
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
    // The texts it set follow the language now chosen.
    void retranslate();
    // The chat view's filter: its chat and empty pages only.
    bool allowNavigation(const QString &url) const;

signals:
    // resizeWindow: the user asked, and the window makes room for the
    // column or gives it back.
    void columnWanted(bool shown, bool resizeWindow);
    // A load of the chat view finished (its inner widget may be new).
    void loadFinished();
    // Something is dragged over the chat.
    void viewDragged();

private:
    // The button and the menu entry say what a click would do.
    void captionToggles();
    void load(const QUrl &url);
    // The chat's renderer is gone: the chat it showed comes back.
    void rendererEnded(int status, int exitCode);

    // Shown without a channel's chat to load: a dark page that says the
    // chat comes once a channel plays.
    void showWaitingWord();

    ChatControls ui_;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    bool shown_ = false;
    QUrl shownPage_; // the page the view was last sent to
    // Renderers that died since a page last loaded: a chat that kills every
    // renderer is not loaded again and again.
    int rendererDeaths_ = 0;
    bool waitingWordShown_ = false;
};
