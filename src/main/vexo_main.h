#pragma once

#include "components/app_settings.h"
#include "components/korvel_datasave.h"
#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/http_fetch.h"
#include "core/main_state.h"
#include "main/vexo_main_ui.h"
#include "ui/language_window.h"

#include <QList>
#include <QWidget>

class ChatPanel;
class DisplayRoom;
class PictureFullScreen;
class TrayRoom;
class FavoritesRoom;
class ConfigStore;
class DesktopRoom;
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
class WindowCaption;

// The main window: the facade the product and the tests name. The design
// comes from VexoMainUi, which stays the window's own (its controls are
// reached by object name from outside); each feature lives in a room of its
// own, and the rooms are what the window offers.
class TVexo_Main : public QWidget, protected VexoMainUi, public ComponentOwner {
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
    const QList<QObject *> &components() const override { return uiComponents; }

    // ---- start-up and lifecycle
    void FormCreate();
    void FormShow();
    void FormClose();
    // Closes as a signal, the session or a remote command asks: what can't
    // be saved is logged, and no message waits for someone to read it.
    void closeQuietly();
    void Timer_playTimer();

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

    // The window's non-visual components.
    TKorvel_IniCtrl Lang_ini;
    TKorvel_IniCtrl fav_inifile;
    TKorvel_DataSave Korvel_DataStore1;
    // After the data store: it saves the placement into it as it goes.
    TKorvel_AppSettings Korvel_AppSettings1{this};

    // The window's HTTP clients.
    VexoHttpClient IdHTTP1 = VexoHttpClient::mainIdHTTP1();
    VexoHttpClient IdHTTP2 = VexoHttpClient::mainIdHTTP2();

signals:
    // The window was closed: the program ends.
    void windowClosed();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // The Justin.tv page, whose tab is hidden at start, brought forward.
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
    void setupDesktop(); // media controls and links (vexo_main_desktop.cpp)
    DesktopRoom *desktop_ = nullptr;
    bool closed_ = false;
    bool quietClose_ = false;
    // The close's own saves failed: the user hears it when they closed a
    // window they could see.
    void tellUnsaved(const QString &settingsFailure);
};
