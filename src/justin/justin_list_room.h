#pragma once

#include <QObject>

class AddressTable;
class ConfigStore;
class QComboBox;
class QFrame;
class QListWidget;
class VexoHttpClient;
struct MainState;

struct JustinListControls {
    QComboBox *ComboBox1; // categories
    QComboBox *ComboBox2; // languages
    QListWidget *chlist;
    QFrame *Wait_Panel;
};

// The Justin.tv list: category and language changes, the paged download
// into JustinChannels and the list lines that show it.
class JustinListRoom : public QObject {
    Q_OBJECT
public:
    JustinListRoom(JustinListControls ui, MainState &state, ConfigStore &config,
                   const AddressTable &addresses, VexoHttpClient &http, QObject *parent = nullptr);

    // The stored category and language, their captions in the language
    // shown; the list itself loads once the window is up.
    void restore();
    void ComboBox1Change();
    void ComboBox2Change();
    // Downloads the list into JustinChannels and fills chlist.
    void LoadJustinChannelList(const QString &url, int maximum);
    // True while a stream-list download waits for the network.
    bool loading() const { return loading_; }

signals:
    // The list changed: the skin engine restyles the window.
    void restyleRequested();
    // A list arrived while nothing plays: show the Top Channels preview.
    void topChannelsRequested();

private:
    JustinListControls ui_;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    VexoHttpClient &http_;
    bool loading_ = false;
    bool reloadPending_ = false;
};
