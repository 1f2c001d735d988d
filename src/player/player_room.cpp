#include "player/player_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "player/navigation_filter.h"
#include "player/page_texts.h"
#include "player/player_addresses.h"
#include "player/player_stage.h"
#include "player/url_match.h"
#include "player/vexo_web_page.h"
#include "ui/channel_lines.h"
#include "ui/language.h"
#include "ui/list_pages.h"

#include <QAction>
#include <QDragMoveEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEngineScript>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

namespace {
// Body scroll bars off and a black page: the video fills the view. Stops
// at the first step a page does not allow.
const char kStylePage[] = "(function () { try {"
                          " document.body.setAttribute('scroll', 'no');"
                          " document.body.style.overflow = 'hidden';"
                          " document.bgColor = '#000000';"
                          " } catch (e) {} })();";
} // namespace

PlayerRoom::PlayerRoom(PlayerControls ui, MainState &state, ConfigStore &config,
                       const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses) {
    connect(ui_.playButton, &QPushButton::clicked, this, &PlayerRoom::play);
    connect(ui_.stopButton, &QPushButton::clicked, this, &PlayerRoom::stop);
    for (QAction *entry : ui_.playEntries)
        connect(entry, &QAction::triggered, this, &PlayerRoom::play);
    for (QAction *entry : ui_.stopEntries)
        connect(entry, &QAction::triggered, this, &PlayerRoom::stop);
    connect(ui_.lines, &ChannelLines::lineChosen, this, &PlayerRoom::playSelectedLine);
    // A drag over the picture moves the window, as dragging its caption would.
    connect(ui_.stage, &PlayerStage::pictureDragged, this, &PlayerRoom::moveWindowByDrag);
    ui_.stage->setNavigationFilter(
        [this](const QString &url, bool isMainFrame) { return allowNavigation(url, isMainFrame); });
    connect(ui_.stage, &PlayerStage::loadingChanged, this, &PlayerRoom::loadingChanged);
    connect(ui_.stage, &PlayerStage::rendererEnded, this, &PlayerRoom::rendererEnded);
    pageDeadline_.setSingleShot(true);
    connect(&pageDeadline_, &QTimer::timeout, this, &PlayerRoom::pageTookTooLong);
}

void PlayerRoom::setPageDeadline(int ms) {
    pageDeadline_.setInterval(ms);
}

// The outcome of each load by its own address: a load that a newer one cut
// short is no failure of the newer one.
void PlayerRoom::loadingChanged(const QWebEngineLoadingInfo &info) {
    const QString reported = info.url().toString(QUrl::FullyEncoded);
    if (!abandoned_.isEmpty() && QUrl(reported) == QUrl(abandoned_))
        return;
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
        if (pageDeadline_.interval() > 0)
            pageDeadline_.start();
        return;
    }
    // A load that was stopped is neither success nor failure of the page,
    // but the cover must still go.
    const bool stopped = info.status() == QWebEngineLoadingInfo::LoadStoppedStatus;
    // A late report of a page the view has already been sent away from
    // (Stop right after a play) still re-arms the cover, but for the page it
    // was sent to: the cover follows the newest navigation, not the report
    // that happens to come last.
    const bool current = lastNavigation_.isEmpty() || QUrl(reported) == QUrl(lastNavigation_);
    if (current)
        pageDeadline_.stop();
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus)
        rendererDeaths_ = 0;
    const bool loaded =
        !current || stopped || info.status() == QWebEngineLoadingInfo::LoadSucceededStatus;
    try {
        pageLoaded(current ? reported : lastNavigation_, loaded);
    } catch (const VexoError &error) {
        WriteLog(QStringLiteral("Err - ") + error.message());
    }
}

QString PlayerRoom::lineTextFor(const QString &name) const {
    const int row = ui_.lines->currentRow();
    if (row >= 0 && row < state_.JustinChannels.size() && row < ui_.lines->count() &&
        state_.JustinChannels.at(row).Name() == name)
        return ui_.lines->lineText(row);
    return name;
}

void PlayerRoom::playJustinChannel(const QString &name) {
    startJustin(name, lineTextFor(name), true);
}

void PlayerRoom::playSearchResult(const QString &name, const QString &title) {
    startJustin(name, title, false);
}

void PlayerRoom::startJustin(const QString &name, const QString &line, bool share) {
    const int width = ui_.stage->pictureSize().width();
    const int height = ui_.stage->pictureSize().height();
    state_.CurrentChannel = name;
    pending_ = {PlayerAddresses::embedPage(addresses_, width, height, name), line,
                state_.ShareText};
    justin_ = {pending_.url, name, line, share};
    ui_.stage->load(QUrl(pending_.url));
    // Whichever way it was started (list, link, search), a Justin.tv channel
    // has a chat.
    emit justinChannelStarted(name);
    // The load itself finishes later; a failure takes the caption back and
    // puts the share text back (pageLoaded).
    if (share)
        state_.ShareText =
            PlayerAddresses::shareText(addresses_, Translate(QStringLiteral("Watching")), line);
    emit nowPlaying(line, name);
}

void PlayerRoom::playSelectedLine() {
    ui_.stage->announce(Translate(QStringLiteral("Loading channel")));
    const int row = ui_.lines->currentRow();
    if (row < 0 || row >= state_.JustinChannels.size())
        return;
    playJustinChannel(state_.JustinChannels.at(row).Name());
}

void PlayerRoom::play() {
    // On the failure page Play does what the page says: it tries again
    // what failed, whichever list is in front.
    if (retryFailed())
        return;
    if (ui_.pages->justinInFront())
        playSelectedLine();
    else
        emit veetlePlayRequested();
}

void PlayerRoom::stop() {
    pending_ = {};
    retry_ = {};
    failure_ = {};
    // Stop asks for nothing more of the page being left.
    pageDeadline_.stop();
    ui_.stage->load(QUrl(PlayerAddresses::blankPage(addresses_)));
    // The blank page's load arms the same; should its report be overtaken by
    // a late one of the page just left, the cover still goes.
    ui_.stage->uncoverAfter(500);
    emit playbackStopped();
}

void PlayerRoom::showCover() {
    ui_.stage->cover();
}

void PlayerRoom::pageLoaded(const QString &url, bool loaded) {
    if (!pending_.url.isEmpty() && QUrl(url) == QUrl(pending_.url) && loaded)
        pending_ = {};
    if (!loaded) {
        givePageUp(url);
        return;
    }
    topChannelsShown_ = IsTopChannelsPage(url, addresses_);
    if (topChannelsShown_)
        retranslatePage();
    const bool quick = UrlMatch::startsWithAddress(url, PlayerAddresses::blankPage(addresses_)) ||
                       topChannelsShown_;
    // The classic times are the latest the cover stays; unless the user
    // keeps them, it goes as soon as there is something to see: the picture
    // of a channel's page, or the blank page and a preview once drawn. The
    // Veetle view page shows its site's own look until its clean-up, which
    // takes the cover away (VeetlePlayerRoom).
    ui_.stage->uncoverAfter(quick ? 500 : 6000);
    if (!config_.ReadBoolean(ConfigKeys::ClassicCover, false) && !IsVeetleViewPage(url, addresses_))
        ui_.stage->uncoverOnPicture(quick);

    // The troubleshooting page is there to be read: it keeps its scroll bars.
    if (!UrlMatch::onHostAt(url, AddressTable::hostOf(addresses_.ServiceBase()),
                            QStringLiteral("/vexo_trouble.html")))
        ui_.stage->runScript(QLatin1String(kStylePage));
    if (IsVeetleViewPage(url, addresses_))
        emit veetleViewPageLoaded();
}

QString PlayerRoom::veetleChannelOf(const QString &url) const {
    // The view page names it after the hash; the flash page is that of the
    // Veetle channel started last.
    if (IsVeetleViewPage(url, addresses_))
        return QUrl(url).fragment();
    if (UrlMatch::onHostAt(url, AddressTable::hostOf(addresses_.ServiceBase()),
                           QStringLiteral("/vexo_flash.php")))
        return state_.CurrentChannel;
    return {};
}

void PlayerRoom::retranslatePage() {
    if (!topChannelsShown_)
        return;
    QHash<QString, QString> translations;
    for (const QString &text : PageTexts::TopChannelsTexts())
        translations.insert(text, Translate(text));
    ui_.stage->runScript(PageTexts::TranslationScript(translations));
}

void PlayerRoom::givePageUp(const QString &url) {
    pageDeadline_.stop();
    abandoned_ = url;
    // What failed, as the user knows it: the channel's line, or the page's
    // address without its query; and what Play then tries again.
    QString failed = QUrl(url).adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment).toString();
    bool channel = false;
    Retry retry;
    retry.kind = Retry::Kind::Page;
    retry.url = url;
    if (!justin_.url.isEmpty() && QUrl(url) == QUrl(justin_.url)) {
        if (!pending_.url.isEmpty() && QUrl(url) == QUrl(pending_.url)) {
            WriteLog(QStringLiteral("Err - Failed to load channel:") + pending_.line);
            state_.ShareText = pending_.shareText;
        }
        failed = justin_.line;
        channel = true;
        retry.kind = Retry::Kind::Justin;
        retry.justin = justin_;
    } else if (const QString id = veetleChannelOf(url); !id.isEmpty()) {
        failed = id;
        for (const VeetleChannel &c : state_.VeetleChannels)
            if (c.channelId == id) {
                failed = c.title;
                break;
            }
        channel = true;
        retry.kind = Retry::Kind::Veetle;
        retry.veetleId = id;
    } else if (UrlMatch::startsWithAddress(url, PlayerAddresses::blankPage(addresses_))) {
        // Stop's page: there was nothing to show, and there is nothing to
        // try again.
        retry = {};
    }
    pending_ = {};
    // The view has left the page before, so the caption must not name it
    // (playbackStopped); and the engine's error page, with its Reload
    // button, is replaced by a word of our own.
    emit playbackStopped();
    if (retry.kind == Retry::Kind::None) {
        lastNavigation_.clear();
        emit pageFailed();
        ui_.stage->showOwnPage(QStringLiteral("<!DOCTYPE html><html><body "
                                              "style=\"margin:0;background:#000\"></body></html>"));
        ui_.stage->uncover();
        return;
    }
    showFailure(channel, failed);
    retry_ = retry;
}

void PlayerRoom::pageTookTooLong() {
    // A report may have been missed (Qt does not always report a load that
    // another cut short): only a view still loading has taken too long.
    if (!ui_.stage->isLoading())
        return;
    const QString url =
        lastNavigation_.isEmpty() ? ui_.stage->url().toString(QUrl::FullyEncoded) : lastNavigation_;
    WriteLog(QStringLiteral("Err - Page not loaded after %1 s: ")
                 .arg(pageDeadline_.interval() / 1000.0) +
             url);
    givePageUp(url);
}

void PlayerRoom::rendererEnded(int status, int exitCode) {
    const QString page = lastNavigation_;
    WriteLog(QStringLiteral("Err - The player view's renderer ") +
             RendererEndWords(status, exitCode) +
             (page.isEmpty() ? QString() : QStringLiteral(": ") + page));
    pageDeadline_.stop();
    // A renderer that dies at every page gets no more pages to die at.
    if (++rendererDeaths_ > 2)
        return;
    // The engine is still telling of the death: the new page waits for the
    // event loop.
    QTimer::singleShot(0, this, [this, page] {
        if (page != lastNavigation_)
            return; // the view has been sent elsewhere, or failed, meanwhile
        if (page.isEmpty()) {
            // Our own page was showing (or nothing was): the same again.
            if (failure_.shown)
                showFailure(failure_.channel, failure_.what);
            return;
        }
        givePageUp(page);
    });
}

bool PlayerRoom::retryFailed() {
    const Retry retry = retry_;
    switch (retry.kind) {
    case Retry::Kind::None:
        return false;
    case Retry::Kind::Justin:
        ui_.stage->announce(Translate(QStringLiteral("Loading channel")));
        startJustin(retry.justin.name, retry.justin.line, retry.justin.share);
        return true;
    case Retry::Kind::Veetle:
        retry_ = {};
        emit veetleLinkFollowed(retry.veetleId);
        return true;
    case Retry::Kind::Page:
        retry_ = {};
        ui_.stage->load(QUrl(retry.url));
        return true;
    }
    return false;
}

void PlayerRoom::showFailure(bool channel, const QString &what) {
    // Our page has no address of its own: its load is the newest one.
    lastNavigation_.clear();
    failure_ = {true, channel, what};
    emit pageFailed();
    const QString heading = channel ? Translate(QStringLiteral("This channel could not be loaded."))
                                    : Translate(QStringLiteral("This page could not be loaded."));
    ui_.stage->showOwnPage(
        QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\"><style>"
                       "html,body{margin:0;height:100%;background:#000;color:#ddd;"
                       "font:14px sans-serif;overflow:hidden}"
                       "div{position:absolute;top:40%;left:0;right:0;padding:0 24px;"
                       "text-align:center}h1{font-size:18px;color:#fff}"
                       "p{overflow-wrap:anywhere}</style></head><body><div><h1>") +
        heading.toHtmlEscaped() + QStringLiteral("</h1><p>") + what.toHtmlEscaped() +
        QStringLiteral("</p><p>") +
        Translate(QStringLiteral("Press Play or choose another channel to try again."))
            .toHtmlEscaped() +
        QStringLiteral("</p></div></body></html>"));
    // Nothing is loading any more: the message shows at once.
    ui_.stage->uncover();
}

bool PlayerRoom::moveWindowByDrag() {
    QWidget *w = ui_.window;
    if (w->isMaximized() || w->isFullScreen())
        return false;
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    if (QWindow *handle = w->windowHandle())
        handle->startSystemMove();
    return true;
}

void PlayerRoom::followJustinLink(const QString &name) {
    for (int i = 0; i < state_.JustinChannels.size(); ++i) {
        if (state_.JustinChannels.at(i).Name() == name) {
            if (i < ui_.lines->count())
                ui_.lines->setCurrentRow(i);
            break;
        }
    }
    playJustinChannel(name);
}

bool PlayerRoom::allowNavigation(const QString &url, bool isMainFrame) {
    const NavDecision d = DecideNavigation(url, addresses_);
    // A frame inside a page never finishes a load of the view, so it would
    // leave the cover up for good: only the page itself touches the cover.
    if (isMainFrame && !d.cancel && !url.startsWith(QStringLiteral("javascript:"))) {
        lastNavigation_ = url;
        // A new page takes the view: the failure page and what it offered
        // to try again are gone.
        abandoned_.clear();
        retry_ = {};
        failure_ = {};
    }
    if (isMainFrame) {
        if (d.showCover)
            showCover();
        if (d.hideWaitBoxOnly)
            ui_.stage->hideWaitBox();
        if (d.adReload != NavDecision::AdReload::None)
            emit adReloadRequested(d.adReload == NavDecision::AdReload::Veetle);
    }
    if (!d.logLine.isEmpty())
        WriteLog(d.logLine);
    // Commands start navigations of their own; they run once the browser is
    // done asking about this one.
    switch (d.command) {
    case NavDecision::Command::None:
        break;
    case NavDecision::Command::PlayJustin:
        QTimer::singleShot(0, this, [this, name = d.argument] { followJustinLink(name); });
        break;
    case NavDecision::Command::PlayVeetle:
        QTimer::singleShot(0, this, [this, id = d.argument] { emit veetleLinkFollowed(id); });
        break;
    case NavDecision::Command::OpenJustinPage:
        QTimer::singleShot(0, this, [this, page = d.page] { emit justinTopPageRequested(page); });
        break;
    case NavDecision::Command::OpenVeetlePage:
        QTimer::singleShot(0, this, [this, page = d.page] { emit veetleTopPageRequested(page); });
        break;
    case NavDecision::Command::AdClick:
        QTimer::singleShot(0, this, [this, url] { emit adLinkFollowed(url); });
        break;
    }
    return !d.cancel;
}
