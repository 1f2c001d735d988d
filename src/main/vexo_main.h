#pragma once

#include "components/app_settings.h"
#include "components/korvel_datasave.h"
#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/http_fetch.h"
#include "core/main_state.h"
#include "ui/language_window.h"

#include <QList>
#include <QWidget>

class ButtonBar;
class ChatColumn;
class ChatPanel;
class ControlMaker;
class JustinListMenu;
class JustinListPage;
class ListPanel;
class ListViewMenu;
class PlayerArea;
class TrayMenu;
class VeetleListMenu;
class VeetleListPage;
class WindowMenu;
class DisplayRoom;
class PictureFullScreen;
class TrayRoom;
class FavoritesRoom;
class ConfigStore;
class DesktopRoom;
class RecentRoom;
class JustinListRoom;
class LayoutRoom;
class PlayerRoom;
class PlayerStage;
class ChannelLines;
class ListPages;
class AppearanceRoom;
class PromoRoom;
class VeetleListRoom;
class VeetlePlayerRoom;
class SoundRoom;
class WindowCaption;
class LiveWatch;
class LiveNotices;

// The main window: the facade the product and the tests name. It composes
// the panels, which build their own controls (reached by object name from
// outside), lays them out in its frame, and gives each feature a room of its
// own; the rooms are what the window offers.
class TVexo_Main : public QWidget, public ComponentOwner {
    Q_OBJECT
public:
    // Builds the window's design and runs FormCreate. The store and the
    // address table outlive the window.
    TVexo_Main(ConfigStore &config, const AddressTable &addresses, QWidget *parent = nullptr);
    ~TVexo_Main() override;

    MainState &state() { return state_; }
    ConfigStore &config() { return config_; }
    const AddressTable &addresses() const { return addresses_; }
    // Every component the window owns, in creation order (the order the
    // language walk uses).
    const QList<QObject *> &components() const override { return components_; }

    // ---- start-up and lifecycle
    void FormCreate();
    void FormShow();
    void FormClose();
    // Closes as a signal, the session or a remote command asks: what can't
    // be saved is logged, and no message waits for someone to read it.
    void closeQuietly();

    // ---- the rooms
    JustinListRoom &justinList() { return *justin_; }
    ChatPanel &chat() { return *chat_; }
    AppearanceRoom &appearance() { return *appearance_; }
    TrayRoom &tray() { return *tray_; }
    DisplayRoom &display() { return *display_; }
    LayoutRoom &layoutRoom() { return *layout_; }
    PictureFullScreen &fullScreen() { return *fullScreen_; }

    PlayerRoom &player() { return *player_; }
    PlayerStage &stage() { return *stage_; }
    VeetleListRoom &veetleList() { return *veetleList_; }
    VeetlePlayerRoom &veetlePlayer() { return *veetlePlayer_; }
    PromoRoom &promo() { return *promo_; }
    FavoritesRoom &favorites() { return *favorites_; }
    DesktopRoom &desktop() { return *desktop_; }
    RecentRoom &recent() { return *recent_; }
    SoundRoom &sound() { return *sound_; }
    // The favorites' live check and the desktop's word when one goes live.
    LiveWatch &liveWatch() { return *liveWatch_; }
    LiveNotices &liveNotices() { return *liveNotices_; }

    // The window's non-visual components.
    TKorvel_IniCtrl Lang_ini;
    TKorvel_IniCtrl fav_inifile;
    TKorvel_DataSave Korvel_DataStore1;
    // After the data store: it saves the placement into it as it goes.
    TKorvel_AppSettings Korvel_AppSettings1{this};

    // The window's HTTP clients.
    VexoHttpClient IdHTTP1 = VexoHttpClient::mainIdHTTP1();
    VexoHttpClient IdHTTP2 = VexoHttpClient::mainIdHTTP2();
    // The favorites' live check, beside the list downloads.
    VexoHttpClient liveCheckHttp = VexoHttpClient::mainIdHTTP1();

signals:
    // The window was closed: the program ends.
    void windowClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The window's size limits and its layout around the panels, which it
    // makes in creation order through one maker (vexo_main_frame.cpp).
    void buildFrame();
    void makePanels(ControlMaker &m);
    // The Justin.tv page brought forward.
    void showJustinPage();
    // A language chosen in the settings: every text shown follows it.
    void followLanguage(const QString &language);
    void settingsApplied(bool lookChanged);
    // Makes each room with the controls it drives (vexo_main_rooms.cpp).
    void createRooms();
    // Connects the rooms to each other: the only wiring the window does.
    void connectRooms();
    bool firstRunSize_ = false;
    int earlySkin_ = -1; // the skin worn before the widgets were made

    ConfigStore &config_;
    AddressTable addresses_;
    MainState state_;
    // Every component, in creation order.
    QList<QObject *> components_;
    // The panels, in creation order; each builds its own controls.
    PlayerArea *playerArea_ = nullptr;
    ButtonBar *buttonBar_ = nullptr;
    ListPanel *listPanel_ = nullptr;
    JustinListPage *justinPage_ = nullptr;
    VeetleListPage *veetlePage_ = nullptr;
    ChatColumn *chatColumn_ = nullptr;
    WindowMenu *windowMenu_ = nullptr;
    TrayMenu *trayMenu_ = nullptr;
    ListViewMenu *listViewMenu_ = nullptr;
    JustinListMenu *justinListMenu_ = nullptr;
    VeetleListMenu *veetleListMenu_ = nullptr;
    // The one writer of the window's title.
    WindowCaption *caption_ = nullptr;
    LayoutRoom *layout_ = nullptr;
    DisplayRoom *display_ = nullptr;
    PictureFullScreen *fullScreen_ = nullptr;
    TrayRoom *tray_ = nullptr;
    JustinListRoom *justin_ = nullptr;
    ChatPanel *chat_ = nullptr;
    PlayerRoom *player_ = nullptr;
    PlayerStage *stage_ = nullptr;
    // The two pages' lists of channel lines, which every room that plays,
    // previews or fills a list goes through.
    ChannelLines *justinLines_ = nullptr;
    ChannelLines *veetleLines_ = nullptr;
    ListPages *listPages_ = nullptr;
    AppearanceRoom *appearance_ = nullptr;
    VeetleListRoom *veetleList_ = nullptr;
    VeetlePlayerRoom *veetlePlayer_ = nullptr;
    PromoRoom *promo_ = nullptr;
    FavoritesRoom *favorites_ = nullptr;
    RecentRoom *recent_ = nullptr;
    SoundRoom *sound_ = nullptr;
    void setupDesktop(); // media controls and links (vexo_main_desktop.cpp)
    DesktopRoom *desktop_ = nullptr;
    LiveWatch *liveWatch_ = nullptr;
    LiveNotices *liveNotices_ = nullptr;
    bool closed_ = false;
    bool quietClose_ = false;
    // The close's own saves failed: the user hears it when they closed a
    // window they could see.
    void tellUnsaved(const QString &settingsFailure);
};
