#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AddressTable;
class ChannelLines;
class ConfigStore;
class QTimer;
class PlayerStage;
class VexoHttpClient;
struct MainState;

struct VeetlePlayerControls {
    PlayerStage *stage;
    ChannelLines *lines;
};

// Veetle playback (the view page, or the flash page for the stream
// location) and the clean-up of the view page down to its player.
class VeetlePlayerRoom : public QObject {
    Q_OBJECT
public:
    VeetlePlayerRoom(VeetlePlayerControls ui, MainState &state, ConfigStore &config,
                     const AddressTable &addresses, VexoHttpClient &http,
                     QObject *parent = nullptr);
    // Cleans the view page up once it has loaded ("timer_veetle"); the
    // window lists it among its components.
    QTimer *cleanUpTimer() const { return cleanUpTimer_; }

    void playSelectedLine();
    // A "veet://" link: plays the link's channel, from its line of the list
    // when it has one.
    void followLink(const QString &channelId);
    void cleanUpViewPage();
    void fitPlayerToArea();
    // The view page has loaded: its clean-up starts after a moment. A page
    // given up, or left for another (Stop, another channel, a preview), has
    // nothing left to clean: a clean-up still to come would send the view
    // back to a command of the page it left and cut short the new load.
    void viewPageLoaded();
    void viewPageGivenUp();

signals:
    void nowPlaying(const QString &title, const QString &logo);
    // The channel that started, by its id (after nowPlaying).
    void channelStarted(const QString &channelId, const QString &title);
    // The view page is down to its player.
    void viewPageCleaned();

private:
    void cleanUpAtClassicPace();
    // Plays the selected line, or the channel `linkedId` when one is given.
    void play(const QString &linkedId);
    void run(const QString &script);
    // Whether the user keeps the classic cover and clean-up times.
    bool classic() const;
    // The clean-up's waits, taken only at the classic pace.
    void pause(int ms);
    // Asks the page, until the clean-up has run or is called off, whether
    // its player element is there yet.
    void lookForPlayer(quint64 lookup);
    // Runs a script and waits (keeping the window alive) for its value.
    QVariant evaluate(const QString &script);

    VeetlePlayerControls ui_;
    QTimer *cleanUpTimer_ = nullptr;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    VexoHttpClient &http_;
    quint64 playbacks_ = 0;
    quint64 lookups_ = 0;
};
