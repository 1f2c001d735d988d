#include "window/media_controls.h"

#include "core/outside_text.h"
#include "core/product_name.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Each playback is a track of its own; the paths live under the program's
// own name, as the interface reserves /org/mpris for itself.
const char kTrackBase[] = "/com/tamsel/VexoPlayer/track/";
const char kNoTrack[] = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// org.mpris.MediaPlayer2: who the player is and what it takes.
class RootAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit RootAdaptor(MediaControls *controls) : QDBusAbstractAdaptor(controls), c_(controls) {}
    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QLatin1String(kProductName); }
    QString desktopEntry() const { return QStringLiteral("com.tamsel.VexoPlayer"); }
    QStringList supportedUriSchemes() const {
        return {QStringLiteral("vexo"), QStringLiteral("veet")};
    }
    QStringList supportedMimeTypes() const { return {}; }

public slots:
    void Raise() { c_->raise(); }
    void Quit() { c_->quit(); }

private:
    MediaControls *c_;
};

// org.mpris.MediaPlayer2.Player: what plays and the transport buttons.
class PlayerAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit PlayerAdaptor(MediaControls *controls)
        : QDBusAbstractAdaptor(controls), c_(controls) {}
    QString playbackStatus() const { return c_->playbackStatus(); }
    QVariantMap metadata() const { return c_->metadata(); }
    // A live stream plays at its own pace.
    double rate() const { return 1.0; }
    void setRate(double rate) { c_->writeRate(rate); }
    double volume() const { return c_->volume(); }
    void setVolume(double volume) { c_->writeVolume(volume); }
    qlonglong position() const { return 0; }
    bool canGoNext() const { return c_->canGoNext(); }
    bool canGoPrevious() const { return c_->canGoPrevious(); }
    bool canPlay() const { return c_->canPlay(); }
    bool canPause() const { return c_->canPause(); }
    bool canSeek() const { return false; }
    bool canControl() const { return true; }

public slots:
    void Next() { c_->next(); }
    void Previous() { c_->previous(); }
    void Pause() { c_->pause(); }
    void PlayPause() { c_->playPause(); }
    void Stop() { c_->stop(); }
    void Play() { c_->play(); }
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &uri) { c_->openUri(uri); }

signals:
    void Seeked(qlonglong position);

private:
    MediaControls *c_;
};

} // namespace

MediaControls::MediaControls(QObject *parent) : QObject(parent) {
    new RootAdaptor(this);
    new PlayerAdaptor(this);
    announced_ = changingProperties();
}

MediaControls::~MediaControls() {
    if (name_.isEmpty())
        return;
    bus_.unregisterObject(QLatin1String(ObjectPath));
    bus_.unregisterService(name_);
}

QString MediaControls::publish(const QDBusConnection &bus, QString *problem) {
    if (!bus.isConnected()) {
        *problem =
            bus.lastError().isValid() ? bus.lastError().message() : QStringLiteral("not connected");
        return {};
    }
    QDBusConnection connection = bus;
    if (!connection.registerObject(QLatin1String(ObjectPath), this,
                                   QDBusConnection::ExportAdaptors)) {
        *problem = QStringLiteral("the object path is taken");
        return {};
    }
    QString name = QLatin1String(BusName);
    if (!connection.registerService(name)) {
        // A second player of this user (another home and runtime folder)
        // on the same session: the interface's way of telling them apart.
        name += QStringLiteral(".instance%1").arg(QCoreApplication::applicationPid());
        if (!connection.registerService(name)) {
            connection.unregisterObject(QLatin1String(ObjectPath));
            *problem = connection.lastError().message();
            return {};
        }
    }
    bus_ = connection;
    name_ = name;
    connect(this, &MediaControls::propertiesChanged, this,
            [this](const QString &interfaceName, const QVariantMap &changed) {
                QDBusMessage signal = QDBusMessage::createSignal(
                    QLatin1String(ObjectPath), QStringLiteral("org.freedesktop.DBus.Properties"),
                    QStringLiteral("PropertiesChanged"));
                signal << interfaceName << changed << QStringList();
                bus_.send(signal);
            });
    return name;
}

QString MediaControls::playbackStatus() const {
    return playing_ ? QStringLiteral("Playing") : QStringLiteral("Stopped");
}

QVariantMap MediaControls::metadata() const {
    if (!playing_)
        return {{QStringLiteral("mpris:trackid"),
                 QVariant::fromValue(QDBusObjectPath(QLatin1String(kNoTrack)))}};
    QVariantMap m{
        {QStringLiteral("mpris:trackid"),
         QVariant::fromValue(QDBusObjectPath(QLatin1String(kTrackBase) + QString::number(track_)))},
        {QStringLiteral("xesam:title"), title_},
        {QStringLiteral("xesam:artist"), QStringList{artist_}},
    };
    if (!artUrl_.isEmpty())
        m.insert(QStringLiteral("mpris:artUrl"), artUrl_);
    return m;
}

QVariantMap MediaControls::changingProperties() const {
    return {
        {QStringLiteral("PlaybackStatus"), playbackStatus()},
        {QStringLiteral("Metadata"), metadata()},
        {QStringLiteral("CanPlay"), canPlay()},
        {QStringLiteral("CanPause"), canPause()},
        {QStringLiteral("CanGoNext"), canGoNext()},
        {QStringLiteral("CanGoPrevious"), canGoPrevious()},
        {QStringLiteral("Volume"), volume()},
    };
}

void MediaControls::announce() {
    const QVariantMap now = changingProperties();
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (announced_.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    announced_ = now;
    if (!changed.isEmpty())
        emit propertiesChanged(QLatin1String(PlayerInterface), changed);
}

void MediaControls::setPlaying(const QString &title, const QString &artist, const QString &artUrl) {
    playing_ = true;
    // Both come from the channel lists: a panel shows them as it gets them.
    title_ = TextForDesktop(title);
    artist_ = TextForDesktop(artist);
    // Only a picture a desktop can fetch by itself.
    const QUrl art(artUrl, QUrl::StrictMode);
    const bool web =
        art.isValid() && !art.host().isEmpty() &&
        (art.scheme() == QLatin1String("http") || art.scheme() == QLatin1String("https"));
    artUrl_ = web ? artUrl : QString();
    ++track_;
    announce();
}

void MediaControls::setStopped() {
    playing_ = false;
    announce();
}

void MediaControls::setNavigation(bool canNext, bool canPrevious) {
    canNext_ = canNext;
    canPrevious_ = canPrevious;
    announce();
}

void MediaControls::setCanPlay(bool canPlay) {
    canPlay_ = canPlay;
    announce();
}

namespace {

// A volume as the bus writes it, in whole percents; -1 for no number.
int percentOf(double volume) {
    if (std::isnan(volume))
        return -1;
    return int(std::lround(std::clamp(volume, 0.0, 1.0) * 100.0));
}

} // namespace

void MediaControls::setVolume(double volume) {
    const int percent = percentOf(volume);
    if (percent < 0)
        return;
    volumePercent_ = percent;
    announce();
}

void MediaControls::writeVolume(double volume) {
    const int percent = percentOf(volume);
    if (percent < 0 || percent == volumePercent_)
        return;
    // Shown and announced at once, so that a client reading back its write
    // sees it; the player follows from the event loop.
    volumePercent_ = percent;
    announce();
    QTimer::singleShot(0, this, [this, wanted = this->volume()] { emit volumeRequested(wanted); });
}

void MediaControls::writeRate(double rate) {
    // The interface's word for a client that sets the rate to 0.
    if (rate == 0.0)
        pause();
}

void MediaControls::request(void (MediaControls::*signal)()) {
    // The bus gets its answer at once; the window's work (a download, a
    // page's waits) runs afterwards.
    QTimer::singleShot(0, this, [this, signal] { emit(this->*signal)(); });
}

void MediaControls::play() {
    // Play while a channel plays would start the selected line instead.
    if (!playing_ && canPlay_)
        request(&MediaControls::playRequested);
}

void MediaControls::pause() {
    if (playing_)
        request(&MediaControls::stopRequested);
}

void MediaControls::playPause() {
    if (playing_)
        request(&MediaControls::stopRequested);
    else if (canPlay_)
        request(&MediaControls::playRequested);
}

void MediaControls::stop() {
    if (playing_)
        request(&MediaControls::stopRequested);
}

void MediaControls::next() {
    if (canNext_)
        request(&MediaControls::nextRequested);
}

void MediaControls::previous() {
    if (canPrevious_)
        request(&MediaControls::previousRequested);
}

void MediaControls::raise() {
    request(&MediaControls::raiseRequested);
}

void MediaControls::quit() {
    request(&MediaControls::quitRequested);
}

void MediaControls::openUri(const QString &uri) {
    QTimer::singleShot(0, this, [this, uri] { emit openUriRequested(uri); });
}

#include "media_controls.moc"
