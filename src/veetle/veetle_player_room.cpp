#include "veetle/veetle_player_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/http_fetch.h"
#include "core/log.h"
#include "core/main_state.h"
#include "core/message_wait.h"
#include "player/navigation_filter.h"
#include "player/player_addresses.h"
#include "player/player_stage.h"
#include "player/vexo_web_page.h"
#include "ui/channel_lines.h"
#include "ui/control_maker.h"
#include "ui/language.h"
#include "veetle/veetle_cleanup.h"
#include "veetle/veetle_playback.h"

#include <QAction>
#include <QElapsedTimer>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineScript>
#include <QWebEngineView>

VeetlePlayerRoom::VeetlePlayerRoom(VeetlePlayerControls ui, MainState &state, ConfigStore &config,
                                   const AddressTable &addresses, VexoHttpClient &http,
                                   QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses), http_(http) {
    cleanUpTimer_ = ControlMaker::timer(QStringLiteral("timer_veetle"), 3500, this);
    cleanUpTimer_->setSingleShot(true);
    connect(cleanUpTimer_, &QTimer::timeout, this, &VeetlePlayerRoom::cleanUpViewPage);
    connect(ui_.lines, &ChannelLines::lineChosen, this, &VeetlePlayerRoom::playSelectedLine);
    connect(ui_.stage, &PlayerStage::areaResized, this, &VeetlePlayerRoom::fitPlayerToArea);
}

bool VeetlePlayerRoom::classic() const {
    return config_.ReadBoolean(ConfigKeys::ClassicCover, false);
}

void VeetlePlayerRoom::pause(int ms) {
    // The scripts run in the order they are sent: the classic waits buy
    // nothing but the classic pace.
    if (classic())
        WaitWithMessages(ms);
}

void VeetlePlayerRoom::viewPageLoaded() {
    // The timer's moment is the latest the clean-up comes; unless the user
    // keeps the classic pace, it comes as soon as the page has the element
    // its picture plays in.
    cleanUpTimer_->start();
    if (!classic())
        lookForPlayer(++lookups_);
}

void VeetlePlayerRoom::lookForPlayer(quint64 lookup) {
    if (lookup != lookups_ || !cleanUpTimer_->isActive())
        return;
    ui_.stage->evaluate(VeetleCleanup::playerPresentScript(), [this, lookup](const QVariant &v) {
        if (lookup != lookups_ || !cleanUpTimer_->isActive())
            return;
        // From the event loop: the clean-up waits for the page's answers,
        // which never come inside the engine's own call.
        if (v.toBool())
            QTimer::singleShot(0, this, [this, lookup] {
                if (lookup == lookups_ && cleanUpTimer_->isActive())
                    cleanUpViewPage();
            });
        else
            QTimer::singleShot(20, this, [this, lookup] { lookForPlayer(lookup); });
    });
}

void VeetlePlayerRoom::viewPageGivenUp() {
    ++lookups_;
    cleanUpTimer_->stop();
}

void VeetlePlayerRoom::playSelectedLine() {
    ui_.stage->announce(Translate(QStringLiteral("Loading channel")));
    if (ui_.lines->currentRow() < 0 || state_.VeetleChannels.isEmpty())
        return;
    play(QString());
}

void VeetlePlayerRoom::followLink(const QString &channelId) {
    for (int i = 0; i < state_.VeetleChannels.size(); ++i) {
        if (state_.VeetleChannels.at(i).channelId == channelId) {
            ui_.lines->setCurrentRow(i);
            playSelectedLine();
            return;
        }
    }
    // Not in the list: the link's own channel still plays, by its view page
    // (no record, so no stream host to ask), and is named by its id.
    ui_.stage->announce(Translate(QStringLiteral("Loading channel")));
    play(channelId);
}

void VeetlePlayerRoom::play(const QString &linkedId) {
    // The page playing now is left: its clean-up is not for the next one.
    cleanUpTimer_->stop();
    ui_.stage->cover();
    // Waits and the stream request below let other handlers run; a
    // newer playback started meanwhile wins, and this one stops.
    const quint64 generation = ++playbacks_;
    // Another channel's view page differs only in its fragment: the view would
    // stay on the page it shows. Through the blank page it loads anew; the
    // classic pace also waits there.
    const bool classicPace = classic();
    const bool sameDocument =
        IsVeetleViewPage(ui_.stage->url().toString(QUrl::FullyEncoded), addresses_);
    if (classicPace || sameDocument || !(!linkedId.isEmpty() || state_.VeetleHd)) {
        ui_.stage->load(QUrl(QStringLiteral("about:blank")));
        if (classicPace) {
            WaitWithMessages(80);
        } else if (sameDocument) {
            QElapsedTimer clock;
            clock.start();
            while (ui_.stage->url() != QUrl(QStringLiteral("about:blank")) && clock.elapsed() < 500)
                WaitWithMessages(2);
        }
        if (generation != playbacks_)
            return;
    }

    VeetleChannel channel;
    QString line;
    if (linkedId.isEmpty()) {
        // Read again after the wait: the selection may have moved
        // meanwhile. A record that cannot be read leaves CurrentChannel
        // as it was.
        const int row = ui_.lines->currentRow();
        if (row >= 0 && row < state_.VeetleChannels.size()) {
            channel = state_.VeetleChannels.at(row);
            state_.CurrentChannel = channel.channelId;
        }
        line = ui_.lines->lineText(row);
    } else {
        state_.CurrentChannel = linkedId;
        line = linkedId;
    }

    QString target;
    if (!linkedId.isEmpty() || state_.VeetleHd) {
        target = VeetlePlayback::viewPage(addresses_, state_.CurrentChannel);
    } else {
        http_.setNoCacheHeaders();
        http_.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
        http_.setReadTimeout(5000);
        http_.setTransferDeadline(10000);
        // No Referer of its own: the one the list download left on this shared client goes along.
        QString reply;
        const bool fetched = bool(FetchUrl(
            http_,
            VeetlePlayback::streamLocationRequest(addresses_, state_.CurrentChannel, channel.Host),
            reply));
        if (!fetched) {
            WriteLog(QStringLiteral("Err - Download file error."));
            reply.clear();
        }
        if (generation != playbacks_)
            return;
        target = VeetlePlayback::targetForReply(addresses_, reply);
        if (fetched && target == VeetlePlayback::blankPage(addresses_))
            WriteLog(QStringLiteral("Err - Stream location error."));
    }
    // Straight from the channel before, the page left lets go of what it held.
    if (ui_.stage->url() == QUrl(QStringLiteral("about:blank")))
        ui_.stage->navigate(QUrl(target));
    else
        ui_.stage->load(QUrl(target));
    emit nowPlaying(line, channel.logo);
    if (!linkedId.isEmpty() || !channel.channelId.isEmpty())
        emit channelStarted(state_.CurrentChannel, line);
    state_.ShareText =
        PlayerAddresses::shareText(addresses_, Translate(QStringLiteral("Watching")), line);
}

void VeetlePlayerRoom::run(const QString &script) {
    ui_.stage->runScript(script);
}

QVariant VeetlePlayerRoom::evaluate(const QString &script) {
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    ui_.stage->evaluate(script, [result, done](const QVariant &v) {
        *result = v;
        *done = true;
    });
    QElapsedTimer clock;
    clock.start();
    while (!*done && clock.elapsed() < 2000)
        WaitWithMessages(5);
    return *result;
}

void VeetlePlayerRoom::cleanUpViewPage() {
    cleanUpTimer_->stop();
    if (!IsVeetleViewPage(ui_.stage->url().toString(QUrl::FullyEncoded), addresses_))
        return;
    if (classic()) {
        cleanUpAtClassicPace();
        return;
    }
    // The scripts run in the order they are sent: once the page said it has
    // a body, the rest goes in one go, without waiting on the page between
    // steps (a wait here stood between Enter and the picture for as long as
    // the renderer was busy laying out the new page).
    const QUrl page = ui_.stage->url();
    const quint64 playback = playbacks_;
    ui_.stage->evaluate(VeetleCleanup::bodyScript(), [this, page, playback](const QVariant &v) {
        // Not for a page the view has left, nor one started again since.
        if (!v.toBool() || playback != playbacks_ || ui_.stage->url() != page)
            return; // no document or body: nothing to clean up
        run(VeetleCleanup::hideGroupScript());
        run(VeetleCleanup::hideEachScript());
        fitPlayerToArea();
        run(VeetleCleanup::frameScript());
        fitPlayerToArea();
        ui_.stage->runPageScript(VeetleCleanup::splashScript());
        fitPlayerToArea();
        // Down to its player: nothing of the site is left to hide.
        ui_.stage->uncoverOnPicture(false);
        emit viewPageCleaned();
    });
}

void VeetlePlayerRoom::cleanUpAtClassicPace() {
    // The waits let other handlers run: should the view leave the page it
    // was cleaning (a new playback), the rest is not for the new page.
    const QUrl page = ui_.stage->url();
    auto stillThere = [this, &page] { return ui_.stage->url() == page; };
    if (!evaluate(VeetleCleanup::bodyScript()).toBool())
        return; // no document or body: nothing to clean up
    pause(50);
    if (!stillThere())
        return;
    run(VeetleCleanup::hideGroupScript());
    run(VeetleCleanup::hideEachScript());
    run(VeetleCleanup::playerWidthScript());
    pause(10);
    if (!stillThere())
        return;
    run(VeetleCleanup::playerHeightScript());
    pause(10);
    if (!stillThere())
        return;
    run(VeetleCleanup::fitScript(ui_.stage->pictureSize().width(),
                                 ui_.stage->pictureSize().height()));
    run(VeetleCleanup::frameScript());
    pause(10);
    if (!stillThere())
        return;
    fitPlayerToArea();
    pause(10);
    if (!stillThere())
        return;
    // The classic pace sends the view to the script address, whose late load
    // report may cut short the next page the user asks for.
    ui_.stage->navigate(QUrl(VeetleCleanup::splashCommand()));
    pause(10);
    fitPlayerToArea();
    emit viewPageCleaned();
}

void VeetlePlayerRoom::fitPlayerToArea() {
    // Scripts run in the order they are sent; no waits are needed between
    // the settings, and none are taken inside a resize.
    run(VeetleCleanup::playerWidthScript());
    run(VeetleCleanup::playerHeightScript());
    run(VeetleCleanup::fitScript(ui_.stage->pictureSize().width(),
                                 ui_.stage->pictureSize().height()));
}
