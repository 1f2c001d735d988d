#include "promo/promo_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "player/player_stage.h"
#include "promo/promo_requests.h"
#include "ui/channel_lines.h"
#include "ui/control_maker.h"
#include "ui/language.h"
#include "ui/list_pages.h"

#include <QAction>
#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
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
    adStripTimer_ = ControlMaker::timer(QStringLiteral("AdPanelTimer"), 150, this);
    adStripTimer_->setSingleShot(true);
    connect(adStripTimer_, &QTimer::timeout, this, &PromoRoom::showAdStripNow);
    connect(ui_.topChannelsButton, &QPushButton::clicked, this, &PromoRoom::showTopChannels);
    connect(ui_.topChannelsEntry, &QAction::triggered, this, &PromoRoom::showTopChannels);
    connect(ui_.facebookButton, &QToolButton::clicked, this, &PromoRoom::shareOnFacebook);
    connect(ui_.twitterButton, &QToolButton::clicked, this, &PromoRoom::shareOnTwitter);
    connect(ui_.diggButton, &QToolButton::clicked, this, &PromoRoom::shareOnDigg);
    connect(ui_.stumbleUponButton, &QToolButton::clicked, this, &PromoRoom::shareOnStumbleUpon);
    connect(ui_.troubleshootingButton, &QPushButton::clicked, this,
            &PromoRoom::showTroubleshooting);
    connect(ui_.troubleshootingEntry, &QAction::triggered, this, &PromoRoom::showTroubleshooting);
    connect(ui_.websiteEntry, &QAction::triggered, this, &PromoRoom::visitWebsite);
    connect(ui_.homePageButton, &QPushButton::clicked, this, &PromoRoom::openHomePage);
    connect(ui_.stage, &PlayerStage::adLoaded, this, &PromoRoom::adPageLoaded);
    ui_.stage->setAdNavigationFilter([this](const QString &url, bool) {
        switch (Promo::DecideAdStripNavigation(url, addresses_.AdClickHost())) {
        case Promo::AdStripStep::Follow:
            return true;
        case Promo::AdStripStep::OpenInBrowser:
            // Asked from inside the engine: the browser starts once it is
            // done asking.
            if (ui_.stage->adStripActedOn())
                QTimer::singleShot(0, this, [this, url] { open_(QUrl(url)); });
            break;
        case Promo::AdStripStep::Refuse:
            break;
        }
        WriteLog(QStringLiteral("true ") + url);
        return false;
    });
    connect(ui_.stage, &PlayerStage::likeClicked, this, &PromoRoom::likeClicked);
}

// ---------------------------------------------------------------- previews

void PromoRoom::showTopChannels() {
    // Only this command forgets the current channel. Callers that go straight to
    // showJustinTopChannels leave it set.
    state_.CurrentChannel.clear();
    showJustinTopChannels();
}

void PromoRoom::preparePreview(bool veetle) {
    if (veetle)
        ui_.veetleLines->refresh();
    else
        ui_.justinLines->refresh();
    ui_.stage->hideAdStrip();
    ui_.stage->announce(Translate(QStringLiteral("Loading channels")));
    emit playerViewTaken(veetle ? View::VeetleTopChannels : View::JustinTopChannels);
}

// Serves both services for the button and the menu entry: with the Veetle list in front it hands
// over. showVeetleTopChannels doesn't look at the front page, so the two can't call each other in
// a circle.
void PromoRoom::showJustinTopChannels() {
    if (ui_.pages->veetleInFront()) {
        showVeetleTopChannels();
        return;
    }
    // With no channel or just one there is nothing to choose from, and the view stays as it is.
    const int count = int(state_.JustinChannels.size());
    if (count < 2)
        return;
    preparePreview(false);
    // The type is both the layout and, except for 9, the number of channels taken from the top of
    // the list: type 4 would send rows 0 to 3. It must therefore never exceed count. Type 9 is the
    // paged layout, which carries eight channels.
    const int type = Promo::FirstPreviewType(count);
    if (type == 9) {
        openJustinTopPage(1);
    } else if (type != 0) {
        QList<Promo::PreviewChannel> channels;
        for (int i = 0; i < type; ++i)
            channels.append({state_.JustinChannels.at(i).Name(), QString(),
                             state_.JustinChannels.at(i).Title()});
        ui_.stage->load(QUrl(Promo::PreviewAddress(addresses_.ServiceBase(), false, type, channels,
                                                   state_.PreviewCategory)));
    }
}

// Same course as the Justin.tv preview, but each entry also carries the channel's logo, and the
// channel is known by its id instead of its name.
void PromoRoom::showVeetleTopChannels() {
    const int count = int(state_.VeetleChannels.size());
    if (count < 2)
        return;
    preparePreview(true);
    const int type = Promo::FirstPreviewType(count);
    if (type == 9) {
        openVeetleTopPage(1);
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

// Shared by both services. It doesn't call preparePreview, so turning a page keeps the title and
// emits no playerViewTaken; the first page gets both from the preview command that leads here.
void PromoRoom::openTopPage(bool veetle, int page) {
    const int count = int(veetle ? state_.VeetleChannels.size() : state_.JustinChannels.size());
    const Promo::TopPagePlan plan = Promo::PlanTopPage(count, page);
    // PlanTopPage decides whether the page exists for this count. Nothing has been touched yet, so
    // a refused page number has no effect.
    if (!plan.opens)
        return;
    // The list follows the preview: the first channel of the page becomes the current row.
    if (veetle)
        ui_.veetleLines->setCurrentRow(plan.first);
    else
        ui_.justinLines->setCurrentRow(plan.first);
    QList<Promo::PreviewChannel> channels;
    // A page is always eight full rows, so plan.first + 8 must not pass count, as at() does no
    // recovery. With plan.first at 8, rows 8 to 15 are sent.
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

void PromoRoom::openJustinTopPage(int page) {
    openTopPage(false, page);
}

void PromoRoom::openVeetleTopPage(int page) {
    openTopPage(true, page);
}

// ---------------------------------------------------------------- advertisement

void PromoRoom::reloadAdStrip(bool veetle) {
    // Hidden before the load, so the strip doesn't stand there with the old page while the new one
    // arrives.
    ui_.stage->hideAdStrip();
    ui_.stage->loadAd(
        QUrl(Promo::AdPageFor(addresses_.AdPageUrl(), veetle, ui_.stage->coverWidth())));
}

void PromoRoom::followAdLink(const QString &url) {
    // The sponsor's page, cut to the strip's size, would show nothing: it
    // opens in the user's browser, when the user clicked for it.
    if (ui_.stage->viewActedOn())
        open_(QUrl(url));
}

void PromoRoom::adPageLoaded(const QString &url) {
    ui_.stage->runAdScript(QLatin1String(kStyleAd));
    if (url.contains(QStringLiteral(".com/vexo_ad")))
        adStripTimer_->start();
}

void PromoRoom::showAdStripNow() {
    adStripTimer_->stop();
    ui_.stage->showAdStrip();
}

// ---------------------------------------------------------------- sharing and links

void PromoRoom::share(int site) {
    // The site travels as an int because the header doesn't know Promo::ShareSite. Callers must
    // pass a value cast from that enum.
    open_(QUrl(
        Promo::ShareAddress(static_cast<Promo::ShareSite>(site), addresses_, state_.ShareText)));
}

void PromoRoom::shareOnFacebook() {
    share(int(Promo::ShareSite::Facebook));
}

void PromoRoom::shareOnTwitter() {
    share(int(Promo::ShareSite::Twitter));
}

void PromoRoom::shareOnDigg() {
    share(int(Promo::ShareSite::Digg));
}

void PromoRoom::shareOnStumbleUpon() {
    share(int(Promo::ShareSite::StumbleUpon));
}

void PromoRoom::likeClicked() {
    open_(QUrl(addresses_.FacebookPageUrl()));
    // Stored on the click itself; whether the browser really opened the page is not known here.
    config_.WriteBoolean(ConfigKeys::FacebookClick, true);
}

void PromoRoom::showTroubleshooting() {
    ui_.stage->load(QUrl(addresses_.ServiceBase() + QStringLiteral("/vexo_trouble.html")));
    emit playerViewTaken(View::Troubleshooting);
}

void PromoRoom::visitWebsite() {
    // The row is -1 when no line is current, and it can lie past the end if the list has shrunk,
    // so both ends are checked before at(). The name is encoded whole: "a/b" becomes "a%2Fb" and
    // adds no path level.
    const int row = ui_.justinLines->currentRow();
    if (row < 0 || row >= state_.JustinChannels.size())
        return;
    // The name is one path segment, whatever it holds.
    open_(QUrl(addresses_.JustinSiteBase() + QLatin1Char('/') +
               QString::fromLatin1(QUrl::toPercentEncoding(state_.JustinChannels.at(row).Name()))));
}

// Brings the player's own cover to the front; unlike visitWebsite it starts no browser.
void PromoRoom::openHomePage() {
    ui_.stage->raiseCover();
}
