#include "veetle/veetle_list_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/day_count.h"
#include "core/http_fetch.h"
#include "core/log.h"
#include "core/main_state.h"
#include "veetle/channel_list_view.h"
#include "veetle/veetle_listing.h"
#include "veetle/veetle_order.h"
#include "veetle/veetle_tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QFrame>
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
          QMessageBox::information(ui_.chlist_veetle->window(), QString(), text, QMessageBox::Ok);
      }) {
    ui_.veetle_categ_combo->setProperty("Tag", 0);
    ui_.timer_veetle_load->setSingleShot(true);
    ui_.TabSheet2->installEventFilter(this);
    connect(ui_.veetle_categ_combo, QOverload<int>::of(&QComboBox::activated), this,
            &VeetleListRoom::veetle_categ_comboChange);
    connect(ui_.veetle_sort_combo, QOverload<int>::of(&QComboBox::activated), this,
            &VeetleListRoom::veetle_sort_comboChange);
    // Like a click, a change of state by the program also counts; start-up's
    // restoring is ignored by the handler itself.
    connect(ui_.veetle_hd_checkbox, &QCheckBox::toggled, this,
            &VeetleListRoom::veetle_hd_checkboxClick);
    connect(ui_.timer_veetle_load, &QTimer::timeout, this, &VeetleListRoom::timer_veetle_loadTimer);
    ui_.chlist_veetle->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(
        ui_.chlist_veetle, &QWidget::customContextMenuRequested, this,
        [this](const QPoint &pos) { ui_.PopupMenu5->popup(ui_.chlist_veetle->mapToGlobal(pos)); });
}

void VeetleListRoom::restore() {
    ui_.veetle_categ_combo->setCurrentIndex(
        config_.ReadInteger(ConfigKeys::CategoryIndexVeetle, 0));
    ui_.veetle_sort_combo->setCurrentIndex(config_.ReadInteger(ConfigKeys::SortIndexVeetle, 0));
    ui_.veetle_hd_checkbox->setChecked(config_.ReadBoolean(ConfigKeys::HDVeetle, true));
}

bool VeetleListRoom::eventFilter(QObject *watched, QEvent *event) {
    if (watched == ui_.TabSheet2 && event->type() == QEvent::Show)
        TabSheet2Show();
    return QObject::eventFilter(watched, event);
}

bool VeetleListRoom::busy() const {
    return ui_.veetle_categ_combo->property("Tag").toInt() == 1;
}

void VeetleListRoom::setBusy(bool on) {
    ui_.veetle_categ_combo->setProperty("Tag", on ? 1 : 0);
}

void VeetleListRoom::veetle_categ_comboChange() {
    if (state_.StartingUp || busy())
        return;
    ui_.veetle_categ_combo->repaint();
    setBusy(true);

    VeetleListingCache &cache = state_.VeetleListingCache;
    const qint64 now = clock_();
    if (!(cache.held && now <= cache.time + kCacheSeconds)) {
        WriteLog(QStringLiteral("Inf - Download start."));
        ui_.Wait_Panel3->show();
        ui_.Wait_Panel3->raise();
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
            setBusy(false);
            ui_.Wait_Panel3->hide();
            WriteLog(QStringLiteral("Inf - Download error"));
            return;
        }
        WriteLog(QStringLiteral("Inf - Download done."));
        cache.document = body;
        cache.held = true;
    }

    VeetleChannels records;
    const VeetleFilter filter{VeetleTables::categoryCode(ui_.veetle_categ_combo->currentIndex()),
                              ui_.veetle_hd_checkbox->isChecked()};
    if (!ParseVeetleListing(cache.document, filter, records)) {
        // Not a listing at all: handled as a failed download, so the next
        // load asks again and the list keeps what it showed.
        cache.document.clear();
        cache.held = false;
        setBusy(false);
        ui_.Wait_Panel3->hide();
        WriteLog(QStringLiteral("Inf - Download error"));
        return;
    }
    state_.VeetleChannels = std::move(records);
    setBusy(false);
    veetle_sort_comboChange();
    state_.PreviewCategory = ui_.veetle_categ_combo->currentText();
    if (state_.CurrentChannel.isEmpty())
        emit topChannelsRequested();
    ui_.Wait_Panel3->hide();
    ui_.chlist_veetle->update();
    config_.WriteInteger(ConfigKeys::CategoryIndexVeetle, ui_.veetle_categ_combo->currentIndex());
}

void VeetleListRoom::selectPlayingChannel() {
    if (state_.CurrentChannel.isEmpty())
        return;
    for (int i = 0; i < state_.VeetleChannels.size(); ++i) {
        if (state_.VeetleChannels.at(i).channelId == state_.CurrentChannel) {
            ui_.chlist_veetle->setCurrentRow(i);
            return;
        }
    }
}

void VeetleListRoom::veetle_sort_comboChange() {
    if (state_.StartingUp)
        return;
    SortVeetleChannels(state_.VeetleChannels, ui_.veetle_sort_combo->currentIndex());
    QStringList lines;
    lines.reserve(state_.VeetleChannels.size());
    for (const VeetleChannel &c : state_.VeetleChannels)
        lines << c.title;
    ui_.chlist_veetle->setLines(lines);
    if (ui_.chlist_veetle->count() > 0)
        ui_.chlist_veetle->setCurrentRow(0);
    selectPlayingChannel();
    WriteLog(QStringLiteral("Inf - Veetle Channels found: ") +
             QString::number(state_.VeetleChannels.size()));
    config_.WriteInteger(ConfigKeys::SortIndexVeetle, ui_.veetle_sort_combo->currentIndex());
}

void VeetleListRoom::veetle_hd_checkboxClick() {
    if (state_.StartingUp)
        return;
    if (!config_.ReadBoolean(ConfigKeys::HDVeetleCheck, true)) {
        emit troubleshootingRequested();
        notice_(QStringLiteral("In order to watch the HD channels from Veetle, please make sure "
                               "you have installed the Veetle TV plugin.") +
                QLatin1Char('\r') + QString(35, QLatin1Char(' ')) +
                QStringLiteral("For more details please click on Troubleshooting button."));
    }
    config_.WriteBoolean(ConfigKeys::HDVeetleCheck, true);
    veetle_categ_comboChange();
    config_.WriteBoolean(ConfigKeys::HDVeetle, ui_.veetle_hd_checkbox->isChecked());
    selectPlayingChannel();
}

void VeetleListRoom::TabSheet2Show() {
    if (ui_.chlist_veetle->count() == 0)
        ui_.timer_veetle_load->start();
}

void VeetleListRoom::timer_veetle_loadTimer() {
    ui_.timer_veetle_load->stop();
    veetle_categ_comboChange();
}
