#pragma once

#include <QObject>
#include <QUrl>

#include <functional>

class AddressTable;
class ChannelListView;
class ConfigStore;
class QFrame;
class QLabel;
class QListWidget;
class QToolButton;
class QPushButton;
class QAction;
class QTabWidget;
class QTimer;
class QWebEngineView;
class QWidget;
class PlayerStage;
struct MainState;

struct PromoControls {
    QWidget *window;
    PlayerStage *stage;
    QTimer *AdPanelTimer;
    QListWidget *chlist;
    ChannelListView *chlist_veetle;
    QTabWidget *PageControl1;
    QWidget *TabSheet2;
    QPushButton *TopChannels;
    QAction *ShowTopChannels1;
    QToolButton *FlatSpeedButton2; // share: Facebook
    QToolButton *FlatSpeedButton1; // Twitter
    QToolButton *FlatSpeedButton3; // Digg
    QToolButton *FlatSpeedButton4; // StumbleUpon
    QPushButton *Button6;          // "Troubleshooting"
    QAction *roubleshooting1;      // the same in the menu
    QAction *VisitWebsite2;
    QPushButton *Button5; // the product's home page
};

// Top Channels previews, the advertisement strip on the cover, the share
// buttons and the commands that open web pages.
class PromoRoom : public QObject {
    Q_OBJECT
public:
    PromoRoom(PromoControls ui, MainState &state, ConfigStore &config,
              const AddressTable &addresses, QObject *parent = nullptr);

    void TopChannelsClick();
    void ShowJustinTopChannels();
    void ShowVeetleTopChannels();
    void OpenJustinTopPage(int page);
    void OpenVeetleTopPage(int page);

    void ReloadAdPanel(bool veetle);
    // A link in the player's page that belongs in the strip.
    void followAdLink(const QString &url);
    void AdBrowserNavigateComplete2(const QString &url);
    void AdPanelTimerTimer();

    void FlatSpeedButton2Click(); // Facebook
    void FlatSpeedButton1Click(); // Twitter
    void FlatSpeedButton3Click(); // Digg
    void FlatSpeedButton4Click(); // StumbleUpon
    void JvImage5Click();
    void Button6Click();
    void VisitWebsite2Click();
    void Button5Click();

    // Opening in the default web browser; tests replace it.
    using Opener = std::function<void(const QUrl &)>;
    void setOpener(Opener opener) { open_ = std::move(opener); }
signals:
    void playerViewTaken(); // a preview or the troubleshooting page replaces the channel

private:
    void preparePreview(bool veetle);
    void openTopPage(bool veetle, int page);
    void share(int site);

    PromoControls ui_;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    Opener open_;
};
