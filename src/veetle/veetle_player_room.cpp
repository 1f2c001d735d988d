#include "veetle/veetle_player_room.h"

#include "core/addresses.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/http_fetch.h"
#include "core/main_state.h"
#include "core/util_stuff.h"
#include "player/player_addresses.h"
#include "player/vexo_web_page.h"
#include "shell/language.h"
#include "veetle/channel_list_view.h"
#include "veetle/veetle_cleanup.h"
#include "veetle/veetle_playback.h"

#include <QAction>
#include <QCheckBox>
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
    ui_.timer_veetle->setSingleShot(true);
    connect(ui_.timer_veetle, &QTimer::timeout, this, &VeetlePlayerRoom::timer_veetleTimer);
    connect(ui_.chlist_veetle, &ChannelListView::lineDoubleClicked, this,
            &VeetlePlayerRoom::chlist_veetleDblClick);
    ui_.display_panel->installEventFilter(this);
}

bool VeetlePlayerRoom::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui_.display_panel && event->type() == QEvent::Resize)
        display_panelResize();
    return QObject::eventFilter(watched, event);
}

void VeetlePlayerRoom::chlist_veetleDblClick() {
    ui_.JvLabel5->setText(Translate(QStringLiteral("Loading channel")));
    like_.offer(config_, ui_.JvImage5);
    if (ui_.chlist_veetle->currentRow() < 0 || state_.VeetleChannels.isEmpty())
        return;
    play(QString());
}

void VeetlePlayerRoom::followLink(const QString &channelId) {
    for (int i = 0; i < state_.VeetleChannels.size(); ++i) {
        if (state_.VeetleChannels.at(i).channelId == channelId) {
            ui_.chlist_veetle->setCurrentRow(i);
            chlist_veetleDblClick();
            return;
        }
    }
    // Not in the list: the link's own channel still plays, by its view page
    // (no record, so no stream host to ask), and is named by its id.
    ui_.JvLabel5->setText(Translate(QStringLiteral("Loading channel")));
    like_.offer(config_, ui_.JvImage5);
    play(channelId);
}

void VeetlePlayerRoom::play(const QString &linkedId) {
    try {
        if (auto *page = qobject_cast<VexoWebPage *>(ui_.WebBrowser1->page()))
            page->setSilent(true);
        ui_.Wait_Panel2->show();
        ui_.Wait_Panel2->raise();
        ui_.Panel6->show();
        ui_.Panel6->raise();
        ui_.Panel6->repaint();
        // Waits and the stream request below let other handlers run; a
        // newer playback started meanwhile wins, and this one stops.
        const quint64 generation = ++playbacks_;
        VexoWebPage::loadAfresh(ui_.WebBrowser1, QUrl(QStringLiteral("about:blank")));
        WaitWithMessages(80);
        if (generation != playbacks_)
            return;

        VeetleChannel channel;
        QString line;
        if (linkedId.isEmpty()) {
            // Read again after the wait: the selection may have moved
            // meanwhile. A record that cannot be read leaves CurrentChannel
            // as it was.
            const int row = ui_.chlist_veetle->currentRow();
            if (row >= 0 && row < state_.VeetleChannels.size()) {
                channel = state_.VeetleChannels.at(row);
                state_.CurrentChannel = channel.channelId;
            }
            line = ui_.chlist_veetle->lineText(row);
        } else {
            state_.CurrentChannel = linkedId;
            line = linkedId;
        }

        QString target;
        if (!linkedId.isEmpty() || ui_.veetle_hd_checkbox->isChecked()) {
            target = VeetlePlayback::viewPage(addresses_, state_.CurrentChannel);
        } else {
            http_.setNoCacheHeaders();
            http_.setUserAgent(
                QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
            http_.setReadTimeout(5000);
            http_.setTransferDeadline(10000);
            QString reply;
            const bool fetched = bool(FetchUrl(http_,
                                               VeetlePlayback::streamLocationRequest(
                                                   addresses_, state_.CurrentChannel, channel.Host),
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
        ui_.WebBrowser1->setUrl(QUrl(target));
        ui_.window->setWindowTitle(QStringLiteral("Tamsel Vexo Player - ") +
                                   Translate(QStringLiteral("Watching")) + QStringLiteral(" \"") +
                                   line + QStringLiteral("\" from Veetle"));
        emit nowPlaying(line, channel.logo);
        state_.ShareText =
            PlayerAddresses::shareText(addresses_, Translate(QStringLiteral("Watching")), line);
    } catch (const VexoError &) {
    }
    // Veetle channels have no chat.
    ui_.Button4->setEnabled(false);
    ui_.ShowChat1->setEnabled(false);
}

void VeetlePlayerRoom::run(const QString &script) {
    ui_.WebBrowser1->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld);
}

QVariant VeetlePlayerRoom::evaluate(const QString &script) {
    auto result = std::make_shared<QVariant>();
    auto done = std::make_shared<bool>(false);
    ui_.WebBrowser1->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                           [result, done](const QVariant &v) {
                                               *result = v;
                                               *done = true;
                                           });
    QElapsedTimer clock;
    clock.start();
    while (!*done && clock.elapsed() < 2000)
        WaitWithMessages(5);
    return *result;
}

void VeetlePlayerRoom::timer_veetleTimer() {
    ui_.timer_veetle->stop();
    // The waits let other handlers run: should the view leave the page it
    // was cleaning (a new playback), the rest is not for the new page.
    const QUrl page = ui_.WebBrowser1->url();
    auto stillThere = [this, &page] { return ui_.WebBrowser1->url() == page; };
    if (!evaluate(VeetleCleanup::bodyScript()).toBool())
        return; // no document or body: nothing to clean up
    WaitWithMessages(50);
    if (!stillThere())
        return;
    run(VeetleCleanup::hideGroupScript());
    run(VeetleCleanup::hideEachScript());
    run(VeetleCleanup::playerWidthScript());
    WaitWithMessages(10);
    if (!stillThere())
        return;
    run(VeetleCleanup::playerHeightScript());
    WaitWithMessages(10);
    if (!stillThere())
        return;
    run(VeetleCleanup::fitScript(ui_.display_panel->width(), ui_.display_panel->height()));
    run(VeetleCleanup::frameScript());
    WaitWithMessages(10);
    if (!stillThere())
        return;
    display_panelResize();
    WaitWithMessages(10);
    if (!stillThere())
        return;
    ui_.WebBrowser1->setUrl(QUrl(VeetleCleanup::splashCommand()));
    WaitWithMessages(10);
    display_panelResize();
}

void VeetlePlayerRoom::display_panelResize() {
    // Scripts run in the order they are sent; no waits are needed between
    // the settings, and none are taken inside a resize.
    run(VeetleCleanup::playerWidthScript());
    run(VeetleCleanup::playerHeightScript());
    run(VeetleCleanup::fitScript(ui_.display_panel->width(), ui_.display_panel->height()));
}
