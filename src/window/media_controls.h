#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// The player as the desktop's media controls see it (media keys, the sound
// menu, panel applets): the MPRIS 2 root and player interfaces on the session
// bus. It knows nothing of the window: the window tells it what plays and
// what the list in sight allows, and acts on its requests. A live stream
// cannot be paused or sought, so Pause stops and the position stays 0; it
// plays at one rate, and a rate of 0 asked for is a Pause. The volume is the
// player's sound level, a percentage shown as 0.0 to 1.0.
class MediaControls : public QObject {
    Q_OBJECT
public:
    static constexpr const char *BusName = "org.mpris.MediaPlayer2.vexoplayer";
    static constexpr const char *ObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char *RootInterface = "org.mpris.MediaPlayer2";
    static constexpr const char *PlayerInterface = "org.mpris.MediaPlayer2.Player";

    explicit MediaControls(QObject *parent = nullptr);
    ~MediaControls() override;

    // Puts the object on `bus` under the player's name, or under
    // "<name>.instance<pid>" when another player has it already. Returns the
    // name taken; empty, with the reason in `problem`, when there is none.
    QString publish(const QDBusConnection &bus, QString *problem);

    // What the two interfaces show.
    bool playing() const { return playing_; }
    QString playbackStatus() const;
    QVariantMap metadata() const;
    bool canPlay() const { return playing_ || canPlay_; }
    bool canPause() const { return playing_; }
    bool canGoNext() const { return canNext_; }
    bool canGoPrevious() const { return canPrevious_; }
    double volume() const { return volumePercent_ / 100.0; }
    // The player interface's properties that change while the player runs.
    QVariantMap changingProperties() const;

    // The bus's method calls. Each one does nothing where its "Can..."
    // property says it cannot, as the interface asks; the request signals
    // follow from the event loop.
    void play();
    void pause();
    void playPause();
    void stop();
    void next();
    void previous();
    void raise();
    void quit();
    void openUri(const QString &uri);
    // Writes of the player interface's properties. A volume below 0.0 is
    // 0.0, one above 1.0 is 1.0, and it is kept to whole percents; one that
    // is no number, or that leaves the volume as it is, asks for nothing.
    void writeVolume(double volume);
    void writeRate(double rate);

public slots:
    // A channel started: its title, who broadcasts it (or the service's
    // name) and its picture's address when it has one.
    void setPlaying(const QString &title, const QString &artist, const QString &artUrl);
    void setStopped();
    // Whether the list in sight has a line after and before the selected one.
    void setNavigation(bool canNext, bool canPrevious);
    // Whether Play has a line to play.
    void setCanPlay(bool canPlay);
    // The player's sound level changed (by a key, the menu, the wheel, or a
    // write from the bus coming back): shown and announced, nothing asked.
    void setVolume(double volume);

signals:
    void playRequested();
    void stopRequested();
    void nextRequested();
    void previousRequested();
    void raiseRequested();
    void quitRequested();
    void openUriRequested(const QString &uri);
    // The bus asked for this volume (0.0 to 1.0, whole percents).
    void volumeRequested(double volume);
    // Player properties whose values changed, with their new values; on the
    // bus this is org.freedesktop.DBus.Properties.PropertiesChanged.
    void propertiesChanged(const QString &interfaceName, const QVariantMap &changed);

private:
    void announce();
    void request(void (MediaControls::*signal)());

    bool playing_ = false;
    QString title_;
    QString artist_;
    QString artUrl_;
    quint64 track_ = 0;
    bool canPlay_ = false;
    bool canNext_ = false;
    bool canPrevious_ = false;
    int volumePercent_ = 100;
    QVariantMap announced_;
    QDBusConnection bus_{QString()};
    QString name_;
};
