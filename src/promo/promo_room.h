#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class AddressTable;
class ChannelLines;
class ListPages;
class ConfigStore;
class QToolButton;
class QPushButton;
class QAction;
class QTimer;
class PlayerStage;
struct MainState;

struct PromoControls {
    PlayerStage *stage;
    ChannelLines *justinLines;
    ChannelLines *veetleLines;
    ListPages *pages;
    QPushButton *topChannelsButton;
    QAction *topChannelsEntry;
    QToolButton *facebookButton;        // share: Facebook
    QToolButton *twitterButton;         // Twitter
    QToolButton *diggButton;            // Digg
    QToolButton *stumbleUponButton;     // StumbleUpon
    QPushButton *troubleshootingButton; // "Troubleshooting"
    QAction *troubleshootingEntry;      // the same in the menu
    QAction *websiteEntry;
    QPushButton *homePageButton; // the product's home page
};

// Top Channels previews, the advertisement strip on the cover, the share
// buttons and the commands that open web pages.
class PromoRoom : public QObject {
    Q_OBJECT
public:
    PromoRoom(PromoControls ui, MainState &state, ConfigStore &config,
              const AddressTable &addresses, QObject *parent = nullptr);
    // Shows the advertisement strip after a pause ("AdPanelTimer"); the
    // window lists it among its components.
    QTimer *adStripTimer() const { return adStripTimer_; }

    void showTopChannels();
    void showJustinTopChannels();
    void showVeetleTopChannels();
    void openJustinTopPage(int page);
    void openVeetleTopPage(int page);

    void reloadAdStrip(bool veetle);
    // A link in the player's page to the advertisements' click host.
    void followAdLink(const QString &url);
    void adPageLoaded(const QString &url);
    void showAdStripNow();

    void shareOnFacebook();    // Facebook
    void shareOnTwitter();     // Twitter
    void shareOnDigg();        // Digg
    void shareOnStumbleUpon(); // StumbleUpon
    void likeClicked();
    void showTroubleshooting();
    void visitWebsite();
    void openHomePage();

    // Opening in the default web browser; tests replace it.
    using Opener = std::function<void(const QUrl &)>;
    void setOpener(Opener opener) { open_ = std::move(opener); }
    // What took the player view from the channel.
    enum class View { JustinTopChannels, VeetleTopChannels, Troubleshooting };

signals:
    // A preview or the troubleshooting page replaces the channel.
    void playerViewTaken(PromoRoom::View view);

private:
    void preparePreview(bool veetle);
    void openTopPage(bool veetle, int page);
    void share(int site);

    PromoControls ui_;
    QTimer *adStripTimer_ = nullptr;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    Opener open_;
};
