#pragma once

#include <QObject>

class AddressTable;
class ConfigStore;
class QComboBox;
class QFrame;
class QTimer;
class ChannelLines;
class VexoHttpClient;
struct MainState;

struct JustinListControls {
    QComboBox *categoryBox; // categories
    QComboBox *languageBox; // languages
    ChannelLines *lines;
    QFrame *waitBox;
    QFrame *languageRow; // hidden with the category box in the favorites view
};

// The Justin.tv list: category and language changes, the paged download
// into JustinChannels and the list lines that show it.
class JustinListRoom : public QObject {
    Q_OBJECT
public:
    JustinListRoom(JustinListControls ui, MainState &state, ConfigStore &config,
                   const AddressTable &addresses, VexoHttpClient &http, QObject *parent = nullptr);
    // The first list load's delay ("Timer_play"), running from creation:
    // the list loads when it runs out. The window lists it among its
    // components and brings it forward once it is on screen.
    QTimer *firstLoadTimer() const { return firstLoadTimer_; }

    // The stored category and language, their captions in the language
    // shown; the list itself loads once the window is up.
    void restore();
    // The choices' entries in the language now chosen.
    void retranslate();
    void loadSelectedCategory();
    void chooseLanguage();
    // The category and language choices are for the whole list only: the
    // favorites view greys the one and hides the other, and waits for no
    // download.
    void followView();
    QString categoryName() const;
    // Downloads the list into JustinChannels and fills the lines.
    void loadStreamList(const QString &url, int maximum);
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
    QTimer *firstLoadTimer_ = nullptr;
};
