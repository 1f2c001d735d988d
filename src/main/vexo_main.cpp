#include "main/vexo_main.h"

#include "player/player_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/log.h"
#include "core/system_description.h"
#include "core/version.h"
#include "favorites/favorites_room.h"
#include "justin/justin_list_room.h"
#include "main/main_window_stores.h"
#include "main/vexo_application.h"
#include "player/chat_panel.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "promo/promo_room.h"
#include "ui/after_first_paint.h"
#include "ui/channel_lines.h"
#include "ui/edge_splitter.h"
#include "ui/error_box.h"
#include "ui/language.h"
#include "ui/language_window.h"
#include "ui/list_pages.h"
#include "veetle/veetle_list_room.h"
#include "veetle/veetle_player_room.h"
#include "window/appearance_room.h"
#include "window/display_room.h"
#include "window/layout_room.h"
#include "window/recent_room.h"
#include "window/skin_engine.h"
#include "window/sound_room.h"
#include "window/tray_room.h"
#include "window/window_caption.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

TVexo_Main::TVexo_Main(ConfigStore &config, const AddressTable &addresses, QWidget *parent)
    : QWidget(parent), config_(config), addresses_(addresses) {
    setObjectName(QStringLiteral("Vexo_Main"));
    // Skins give the window its background.
    setAttribute(Qt::WA_StyledBackground);
    caption_ = new WindowCaption(this, this);
    state_.ShareText =
        QStringLiteral("Watching Justin.tv and Veetle HD channels with Vexo Player ") +
        addresses_.ProductHomeUrl();
    ConfigureLangIni(Lang_ini);
    ConfigureFavIni(fav_inifile);
    ConfigureMainWindowDataStore(Korvel_DataStore1);
    Korvel_AppSettings1.setObjectName(QStringLiteral("Korvel_AppSettings1"));
    Korvel_AppSettings1.FormStore().SetStoreKey(QStringLiteral("VideoWindow"));
    Korvel_AppSettings1.FormStore().SetSize(true);
    Korvel_AppSettings1.FormStore().SetLocation(true);
    Korvel_AppSettings1.FormStore().SetState(true);
    Korvel_AppSettings1.FormStore().SetVisible(true);
    Korvel_AppSettings1.FormStore().SetStore(&Korvel_DataStore1);
    // The user minimised the window: the tray takes it from here.
    Korvel_AppSettings1.OnSysMinimize = [this](TKorvel_AppSettings *) { tray_->windowMinimized(); };
    InstallTranslationSource(&Lang_ini, [this] { return state_.CurrentLanguage; });
    // Widgets made under the skin's sheet need no second styling before the
    // window first shows.
    earlySkin_ = config_.ReadInteger(ConfigKeys::UsedSkin, 4);
    // (The appearance room does not exist yet: the engine is asked directly.)
    if (earlySkin_ >= 0 && SkinEngine::instance().LoadSkin(earlySkin_))
        SkinEngine::instance().SetActive(true);
    else
        earlySkin_ = -1;
    buildFrame();

    createRooms();
    // What has no caption comes last in the language walk: the rooms'
    // timers and the layout's splitters, in the order they always came.
    components_ << justin_->firstLoadTimer() << veetleList_->loadTimer() << stage_->coverTimer()
                << veetlePlayer_->cleanUpTimer() << promo_->adStripTimer()
                << layout_->listSplitter() << layout_->chatSplitter();
    connectRooms();
    // The design is complete: the component restores the placement.
    Korvel_AppSettings1.Loaded();
    FormCreate();
    setupDesktop();
}

TVexo_Main::~TVexo_Main() {
    // The tray's icon lets go of its menu before the menu goes.
    tray_->letGo();
    RemoveTranslationSource(&Lang_ini);
}

// ---------------------------------------------------------------- lifecycle

void TVexo_Main::FormCreate() {
    // Qt's random generator is seeded by the system, and the store never
    // reloads or writes by itself: nothing to set up for either.
    SetLogEnabled(config_.ReadBoolean(ConfigKeys::LogFile, false));

    stage_->prepareAdStrip(QUrl(addresses_.AdPageUrl()));

    WriteLog(QStringLiteral("--- Tamsel Vexo Player - version " VEXO_VERSION " ---"));
    WriteLog(QStringLiteral("--- Checking System ... ---"));
    WriteLog(QStringLiteral("--- Operating System Found :  Windows ") + GetWindowsVersionText());

    if (config_.ReadBoolean(ConfigKeys::Size, true)) {
        resize(735, 550);
        config_.WriteBoolean(ConfigKeys::Size, false);
        firstRunSize_ = true;
    }

    state_.StartingUp = true;
    state_.SkinsEnabled = true;
    state_.CurrentLanguage = config_.ReadString(ConfigKeys::Language, QStringLiteral("English"));
    LoadLanguage(this, QStringLiteral("TVWindow"), state_.CurrentLanguage);
    favorites_->captionList();
    justinLines_->retranslate();
    veetleLines_->retranslate();
    justin_->restore();
    veetleList_->restore();
    recent_->restore();

    WriteLog(QStringLiteral("Inf - Setting Display Mode ..."));
    display_->restoreMode(config_.ReadInteger(ConfigKeys::DisplayMode, 0));
    appearance_->restore(earlySkin_);
    sound_->restore();
    // The floating-point control word matters only to the Windows web view.
    WriteLog(QStringLiteral("Inf - Display Mode Set."));
}

void TVexo_Main::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    FormShow();
}

void TVexo_Main::FormShow() {
    stage_->blackenArea();
    if (state_.FirstShowDone)
        return;
    state_.FirstShowDone = true;
    state_.StartingUp = true;
    // The first size takes the room the captions need in the language and
    // skin chosen.
    layout_->fitCaptions(firstRunSize_);
    // No list can drop down before the window is on the screen.
    RunAfterFirstPaint(this, [this] { layout_->fitDropDowns(); });
    // Pages whose making waited for the window to appear come now.
    RunAfterFirstPaint(this, [] { VexoWebPage::givePages(); });
    // Once laid out, the keys' way follows what the eye sees.
    QTimer::singleShot(0, layout_, &LayoutRoom::orderTabChain);
    layout_->restoreList();
    chat_->restore();
    layout_->restoreChatWidth();
    state_.StartingUp = false;

    display_->restoreAlwaysOnTop();

    // The favorites come back in sight, on their page, as they were left.
    if (favorites_->restoreView())
        showJustinPage();
    // The timer's moment is the latest the first list load starts; the
    // window's first paint, which needs nothing more, is its moment.
    QTimer *firstLoad = justin_->firstLoadTimer();
    if (!firstLoad->isActive())
        firstLoad->start();
    // (Through the timer itself: what waits for the start's lists hears its
    // timeout.)
    RunAfterFirstPaint(this, [firstLoad] {
        if (firstLoad->isActive())
            firstLoad->start(0);
    });
    QTimer::singleShot(0, layout_, &LayoutRoom::focusVisibleList);
}

void TVexo_Main::closeEvent(QCloseEvent *event) {
    FormClose();
    event->accept();
    emit windowClosed();
}

void TVexo_Main::FormClose() {
    if (closed_)
        return;
    closed_ = true;
    // A window that was never shown (a /SILENT start closed from the tray or
    // by a signal) still has its design widths and never restored the
    // favorites view; writing those would replace what the user had.
    if (state_.FirstShowDone) {
        layout_->storePanelWidths();
        favorites_->storeView();
    }
    QString failure;
    config_.Flush(&failure);
    tellUnsaved(failure);
    // The Veetle listing cache and the host handler are released with the
    // window's members.
}

void TVexo_Main::closeQuietly() {
    quietClose_ = true;
    close();
    // A window that was never shown (a silent start) gets no close event;
    // it is closed the same way all the same.
    if (!closed_) {
        FormClose();
        emit windowClosed();
    }
}

void TVexo_Main::tellUnsaved(const QString &settingsFailure) {
    // The placement was saved (or not) as the close began.
    const QString placementFailure = Korvel_AppSettings1.FormStore().LastSaveFailure();
    if (quietClose_ || !isVisible() || (settingsFailure.isEmpty() && placementFailure.isEmpty()))
        return;
    QStringList parts;
    if (!settingsFailure.isEmpty())
        parts << Translate(QStringLiteral("The settings could not be saved.")) + QLatin1Char('\n') +
                     settingsFailure;
    if (!placementFailure.isEmpty())
        parts << Translate(QStringLiteral("The window's size and place could not be saved.")) +
                     QLatin1Char('\n') + placementFailure;
    PresentError(parts.join(QStringLiteral("\n\n")));
}

// ---------------------------------------------------------------- settings

void TVexo_Main::settingsApplied(bool lookChanged) {
    // Always on top follows the menu's check mark once the dialog is gone.
    display_->applyAlwaysOnTop();
    // Another language or skin may want more room for the captions; a dialog
    // only looked at leaves the window as the user arranged it.
    if (lookChanged) {
        layout_->fitCaptions(true);
        layout_->fitDropDowns();
    }
    // What the user just chose goes to disk now, while they are here to hear
    // that it could not (a full disk), not silently at the end of the run.
    QString failure;
    if (!config_.Flush(&failure) && !failure.isEmpty())
        PresentError(Translate(QStringLiteral("The settings could not be saved.")) +
                     QLatin1Char('\n') + failure);
}

void TVexo_Main::followLanguage(const QString &language) {
    LoadLanguage(this, QStringLiteral("TVWindow"), language);
    // What the rooms set at run time follows at once, not at its next
    // change: the captions that say a state, the lists' entries, the chat's
    // word, the window's caption.
    favorites_->captionList();
    layout_->captionListToggles();
    chat_->retranslate();
    justin_->retranslate();
    veetleList_->retranslate();
    listPages_->tipTabsWithCaptions();
    player_->retranslatePage();
    caption_->retranslate();
    recent_->retranslate();
    justinLines_->retranslate();
    veetleLines_->retranslate();
}

void TVexo_Main::showJustinPage() {
    listPages_->bringJustinForward();
}
