#include "promo/promo_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "player/player_stage.h"
#include "promo/promo_requests.h"
#include "shell/language.h"
#include "veetle/channel_list_view.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {
// The ad page without borders or scroll bars on black.
const char kStyleAd[] = "(function () { try {"
                        " document.body.style.borderStyle = 'none';"
                        " document.bgColor = '#000000';"
                        " document.body.style.overflowX = 'hidden';"
                        " document.body.style.overflowY = 'hidden';"
                        " } catch (e) {} })();";
} // namespace

PromoRoom::PromoRoom(PromoControls ui, MainState &state, ConfigStore &config,
                     const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses),
      open_([](const QUrl &url) { QDesktopServices::openUrl(url); }) {
    ui_.AdPanelTimer->setSingleShot(true);
    connect(ui_.AdPanelTimer, &QTimer::timeout, this, &PromoRoom::AdPanelTimerTimer);
    connect(ui_.TopChannels, &QPushButton::clicked, this, &PromoRoom::TopChannelsClick);
    connect(ui_.ShowTopChannels1, &QAction::triggered, this, &PromoRoom::TopChannelsClick);
    connect(ui_.FlatSpeedButton2, &QToolButton::clicked, this, &PromoRoom::FlatSpeedButton2Click);
    connect(ui_.FlatSpeedButton1, &QToolButton::clicked, this, &PromoRoom::FlatSpeedButton1Click);
    connect(ui_.FlatSpeedButton3, &QToolButton::clicked, this, &PromoRoom::FlatSpeedButton3Click);
    connect(ui_.FlatSpeedButton4, &QToolButton::clicked, this, &PromoRoom::FlatSpeedButton4Click);
    connect(ui_.Button6, &QPushButton::clicked, this, &PromoRoom::Button6Click);
    connect(ui_.roubleshooting1, &QAction::triggered, this, &PromoRoom::Button6Click);
    connect(ui_.VisitWebsite2, &QAction::triggered, this, &PromoRoom::VisitWebsite2Click);
    connect(ui_.Button5, &QPushButton::clicked, this, &PromoRoom::Button5Click);
    connect(ui_.stage, &PlayerStage::adLoaded, this, &PromoRoom::AdBrowserNavigateComplete2);
    ui_.stage->setAdNavigationFilter([](const QString &url, bool) {
        if (Promo::AdStripFollows(url))
            return true;
        WriteLog(QStringLiteral("true ") + url);
        return false;
    });
    connect(ui_.stage, &PlayerStage::likeClicked, this, &PromoRoom::JvImage5Click);
}

// ---------------------------------------------------------------- previews

void PromoRoom::TopChannelsClick() {
    state_.CurrentChannel.clear();
    ShowJustinTopChannels();
}

void PromoRoom::preparePreview(bool veetle) {
    if (veetle)
        ui_.chlist_veetle->update();
    else
        ui_.chlist->update();
    ui_.stage->hideAdStrip();
    ui_.window->setWindowTitle((veetle ? QStringLiteral("Tamsel Vexo Player - Veetle ")
                                       : QStringLiteral("Tamsel Vexo Player - Justin.tv ")) +
                               Translate(QStringLiteral("Top Channels")));
    ui_.stage->announce(Translate(QStringLiteral("Loading channels")));
    emit playerViewTaken();
}

void PromoRoom::ShowJustinTopChannels() {
    if (ui_.PageControl1->currentWidget() == ui_.TabSheet2) {
        ShowVeetleTopChannels();
        return;
    }
    const int count = int(state_.JustinChannels.size());
    if (count < 2)
        return;
    preparePreview(false);
    const int type = Promo::FirstPreviewType(count);
    if (type == 9) {
        OpenJustinTopPage(1);
    } else if (type != 0) {
        QList<Promo::PreviewChannel> channels;
        for (int i = 0; i < type; ++i)
            channels.append({state_.JustinChannels.at(i).Name(), QString(),
                             state_.JustinChannels.at(i).Title()});
        ui_.stage->load(QUrl(Promo::PreviewAddress(addresses_.ServiceBase(), false, type, channels,
                                                   state_.PreviewCategory)));
    }
}

void PromoRoom::ShowVeetleTopChannels() {
    const int count = int(state_.VeetleChannels.size());
    if (count < 2)
        return;
    preparePreview(true);
    const int type = Promo::FirstPreviewType(count);
    if (type == 9) {
        OpenVeetleTopPage(1);
    } else if (type != 0) {
        QList<Promo::PreviewChannel> channels;
        for (int i = 0; i < type; ++i) {
            const VeetleChannel &c = state_.VeetleChannels.at(i);
            channels.append({c.channelId, c.logo, c.title});
        }
        ui_.stage->load(QUrl(Promo::PreviewAddress(addresses_.ServiceBase(), true, type, channels,
                                                   state_.PreviewCategory)));
    }
}

void PromoRoom::openTopPage(bool veetle, int page) {
    const int count = int(veetle ? state_.VeetleChannels.size() : state_.JustinChannels.size());
    const Promo::TopPagePlan plan = Promo::PlanTopPage(count, page);
    if (!plan.opens)
        return;
    if (veetle)
        ui_.chlist_veetle->setCurrentRow(plan.first);
    else
        ui_.chlist->setCurrentRow(plan.first);
    QList<Promo::PreviewChannel> channels;
    for (int i = plan.first; i < plan.first + 8; ++i) {
        if (veetle) {
            const VeetleChannel &c = state_.VeetleChannels.at(i);
            channels.append({c.channelId, c.logo, c.title});
        } else {
            channels.append({state_.JustinChannels.at(i).Name(), QString(),
                             state_.JustinChannels.at(i).Title()});
        }
    }
    ui_.stage->load(QUrl(Promo::PreviewAddress(addresses_.ServiceBase(), veetle, 9, channels,
                                               state_.PreviewCategory, plan)));
}

void PromoRoom::OpenJustinTopPage(int page) {
    openTopPage(false, page);
}

void PromoRoom::OpenVeetleTopPage(int page) {
    openTopPage(true, page);
}

// ---------------------------------------------------------------- advertisement

void PromoRoom::ReloadAdPanel(bool veetle) {
    ui_.stage->hideAdStrip();
    ui_.stage->loadAd(
        QUrl(Promo::AdPageFor(addresses_.AdPageUrl(), veetle, ui_.stage->coverWidth())));
}

void PromoRoom::followAdLink(const QString &url) {
    ui_.stage->loadAd(QUrl(url));
}

void PromoRoom::AdBrowserNavigateComplete2(const QString &url) {
    ui_.stage->runAdScript(QLatin1String(kStyleAd));
    if (url.contains(QStringLiteral(".com/vexo_ad")))
        ui_.AdPanelTimer->start();
}

void PromoRoom::AdPanelTimerTimer() {
    ui_.AdPanelTimer->stop();
    ui_.stage->showAdStrip();
}

// ---------------------------------------------------------------- sharing and links

void PromoRoom::share(int site) {
    open_(QUrl(
        Promo::ShareAddress(static_cast<Promo::ShareSite>(site), addresses_, state_.ShareText)));
}

void PromoRoom::FlatSpeedButton2Click() {
    share(int(Promo::ShareSite::Facebook));
}

void PromoRoom::FlatSpeedButton1Click() {
    share(int(Promo::ShareSite::Twitter));
}

void PromoRoom::FlatSpeedButton3Click() {
    share(int(Promo::ShareSite::Digg));
}

void PromoRoom::FlatSpeedButton4Click() {
    share(int(Promo::ShareSite::StumbleUpon));
}

void PromoRoom::JvImage5Click() {
    open_(QUrl(addresses_.FacebookPageUrl()));
    config_.WriteBoolean(ConfigKeys::FacebookClick, true);
}

void PromoRoom::Button6Click() {
    ui_.stage->setSilent(false);
    ui_.stage->load(QUrl(addresses_.ServiceBase() + QStringLiteral("/vexo_trouble.html")));
    ui_.window->setWindowTitle(QStringLiteral("Tamsel Vexo Player - Troubleshooting"));
    emit playerViewTaken();
}

void PromoRoom::VisitWebsite2Click() {
    const int row = ui_.chlist->currentRow();
    if (row < 0 || row >= state_.JustinChannels.size())
        return;
    // The name is one path segment, whatever it holds.
    open_(QUrl(addresses_.JustinSiteBase() + QLatin1Char('/') +
               QString::fromLatin1(QUrl::toPercentEncoding(state_.JustinChannels.at(row).Name()))));
}

void PromoRoom::Button5Click() {
    ui_.stage->raiseCover();
}
