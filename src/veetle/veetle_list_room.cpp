#include "veetle/veetle_list_room.h"

#include "ui/control_maker.h"
#include "ui/language_window.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/day_count.h"
#include "core/http_fetch.h"
#include "core/log.h"
#include "core/main_state.h"
#include "ui/after_first_paint.h"
#include "ui/channel_lines.h"
#include "ui/language.h"
#include "ui/list_pages.h"
#include "ui/wait_box.h"
#include "veetle/veetle_lines.h"
#include "veetle/veetle_listing.h"
#include "veetle/veetle_order.h"
#include "veetle/veetle_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

namespace {
// A held listing serves every load for this long (boundary included).
constexpr qint64 kCacheSeconds = 180;
} // namespace

VeetleListRoom::VeetleListRoom(VeetleListControls ui, MainState &state, ConfigStore &config,
                               const AddressTable &addresses, VexoHttpClient &http, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses), http_(http),
      clock_([] { return DateTimeToUnix(QDateTime::currentDateTime()); }),
      notice_([this](const QString &text) {
          QMessageBox::information(ui_.window, QString(), text, QMessageBox::Ok);
      }) {
    ui_.categoryBox->setProperty("Tag", 0);
    KeepWaitBoxCentred(ui_.waitBox);
    loadTimer_ = ControlMaker::timer(QStringLiteral("timer_veetle_load"), 500, this);
    loadTimer_->setSingleShot(true);
    latestLoadMs_ = loadTimer_->interval();
    connect(ui_.pages, &ListPages::veetleShown, this, &VeetleListRoom::pageShown);
    connect(ui_.categoryBox, QOverload<int>::of(&QComboBox::activated), this,
            &VeetleListRoom::chooseCategory);
    connect(ui_.orderBox, QOverload<int>::of(&QComboBox::activated), this,
            &VeetleListRoom::chooseOrder);
    // Like a click, a change of state by the program also counts; start-up's
    // restoring is ignored by the handler itself.
    connect(ui_.hdOnlyBox, &QCheckBox::toggled, this, &VeetleListRoom::toggleHdOnly);
    connect(loadTimer_, &QTimer::timeout, this, &VeetleListRoom::loadAfterPause);
    connect(ui_.lines, &ChannelLines::menuWanted, this,
            [this](const QPoint &globalPos) { ui_.listMenu->popup(globalPos); });
}

void VeetleListRoom::retranslate() {
    TranslateItems(ui_.categoryBox);
    TranslateItems(ui_.orderBox);
    ui_.failureNotice->setText(failureText());
}

void VeetleListRoom::restore() {
    TranslateItems(ui_.categoryBox);
    TranslateItems(ui_.orderBox);
    ui_.categoryBox->setCurrentIndex(config_.ReadInteger(ConfigKeys::CategoryIndexVeetle, 0));
    ui_.orderBox->setCurrentIndex(config_.ReadInteger(ConfigKeys::SortIndexVeetle, 0));
    ui_.hdOnlyBox->setChecked(config_.ReadBoolean(ConfigKeys::HDVeetle, true));
}

bool VeetleListRoom::busy() const {
    return ui_.categoryBox->property("Tag").toInt() == 1;
}

void VeetleListRoom::setBusy(bool on) {
    ui_.categoryBox->setProperty("Tag", on ? 1 : 0);
}

void VeetleListRoom::chooseCategory() {
    if (state_.StartingUp || busy())
        return;
    ui_.categoryBox->repaint();
    setBusy(true);

    VeetleListingCache &cache = state_.VeetleListingCache;
    const qint64 now = clock_();
    if (!(cache.held && now <= cache.time + kCacheSeconds)) {
        WriteLog(QStringLiteral("Inf - Download start."));
        ui_.failureNotice->hide();
        ui_.waitBox->show();
        ui_.waitBox->raise();
        cache.time = now;
        cache.document.clear();
        cache.held = false;
        http_.setNoCacheHeaders();
        http_.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 5.1)"));
        http_.setReferer(addresses_.VeetleSiteBase());
        http_.setReadTimeout(10000);
        http_.setTransferDeadline(30000);
        QByteArray body;
        if (!FetchUrl(http_,
                      addresses_.VeetleSiteBase() +
                          QStringLiteral("/channel-listing-cross-site.js"),
                      body)) {
            loadFailed();
            return;
        }
        WriteLog(QStringLiteral("Inf - Download done."));
        cache.document = body;
        cache.held = true;
    }

    VeetleChannels records;
    const VeetleFilter filter{VeetleTables::categoryCode(ui_.categoryBox->currentIndex()),
                              ui_.hdOnlyBox->isChecked()};
    if (!ParseVeetleListing(cache.document, filter, records)) {
        // Not a listing at all: handled as a failed download, so the next
        // load asks again and the list keeps what it showed.
        cache.document.clear();
        cache.held = false;
        loadFailed();
        return;
    }
    state_.VeetleChannels = std::move(records);
    ui_.failureNotice->hide();
    setBusy(false);
    chooseOrder();
    state_.PreviewCategory = ui_.categoryBox->currentText();
    if (state_.CurrentChannel.isEmpty())
        emit topChannelsRequested();
    ui_.waitBox->hide();
    ui_.lines->refresh();
    config_.WriteInteger(ConfigKeys::CategoryIndexVeetle, ui_.categoryBox->currentIndex());
}

void VeetleListRoom::loadFailed() {
    setBusy(false);
    ui_.waitBox->hide();
    WriteLog(QStringLiteral("Inf - Download error"));
    // No message box: a list that fails to load only says so where the list
    // is. Choosing a category loads the listing anew.
    ui_.failureNotice->setText(failureText());
    ui_.failureNotice->show();
}

QString VeetleListRoom::failureText() {
    return Translate(
        QStringLiteral("The channels could not be retrieved. Choose a category to try again."));
}

void VeetleListRoom::selectPlayingChannel() {
    if (state_.CurrentChannel.isEmpty())
        return;
    for (int i = 0; i < state_.VeetleChannels.size(); ++i) {
        // A filter typed stays: the playing line is chosen only when in sight.
        if (state_.VeetleChannels.at(i).channelId == state_.CurrentChannel) {
            if (ui_.lines->isShown(i))
                ui_.lines->setCurrentRow(i);
            return;
        }
    }
}

void VeetleListRoom::chooseOrder() {
    if (state_.StartingUp)
        return;
    SortVeetleChannels(state_.VeetleChannels, ui_.orderBox->currentIndex());
    ui_.lines->setLines(VeetleLines(state_.VeetleChannels));
    ui_.lines->selectFirstShown();
    selectPlayingChannel();
    WriteLog(QStringLiteral("Inf - Veetle Channels found: ") +
             QString::number(state_.VeetleChannels.size()));
    config_.WriteInteger(ConfigKeys::SortIndexVeetle, ui_.orderBox->currentIndex());
}

void VeetleListRoom::toggleHdOnly() {
    state_.VeetleHd = ui_.hdOnlyBox->isChecked();
    if (state_.StartingUp)
        return;
    // A missing key reads as true and gives no notice. A stored false gives it once, as the key is
    // set to true just below.
    if (!config_.ReadBoolean(ConfigKeys::HDVeetleCheck, true)) {
        emit troubleshootingRequested();
        notice_(QStringLiteral("In order to watch the HD channels from Veetle, please make sure "
                               "you have installed the Veetle TV plugin.") +
                QLatin1Char('\r') + QString(35, QLatin1Char(' ')) +
                QStringLiteral("For more details please click on Troubleshooting button."));
    }
    config_.WriteBoolean(ConfigKeys::HDVeetleCheck, true);
    chooseCategory();
    config_.WriteBoolean(ConfigKeys::HDVeetle, ui_.hdOnlyBox->isChecked());
    // A successful load has already selected the channel; this also covers a load that failed or
    // was turned away as busy.
    selectPlayingChannel();
}

void VeetleListRoom::pageShown() {
    if (ui_.lines->count() != 0)
        return;
    // At the latest when the timer says; at start, as soon as the window has
    // painted.
    loadTimer_->start();
    // (Through the timer itself: what waits for the start's lists hears its
    // timeout.)
    RunAfterFirstPaint(ui_.window, [this] {
        if (loadTimer_->isActive())
            loadTimer_->start(0);
    });
}

void VeetleListRoom::loadAfterPause() {
    loadTimer_->stop();
    loadTimer_->setInterval(latestLoadMs_);
    chooseCategory();
}
