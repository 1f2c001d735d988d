#include "justin/justin_list_room.h"

#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "justin/justin_lines.h"
#include "justin/justin_query.h"
#include "justin/justin_stream_list.h"
#include "ui/channel_lines.h"
#include "ui/control_maker.h"
#include "ui/language.h"
#include "ui/language_window.h"
#include "ui/wait_box.h"

#include <QComboBox>
#include <QFrame>
#include <QTimer>

JustinListRoom::JustinListRoom(JustinListControls ui, MainState &state, ConfigStore &config,
                               const AddressTable &addresses, VexoHttpClient &http, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), addresses_(addresses), http_(http) {
    KeepWaitBoxCentred(ui_.waitBox);
    connect(ui_.categoryBox, QOverload<int>::of(&QComboBox::activated), this,
            &JustinListRoom::loadSelectedCategory);
    connect(ui_.languageBox, QOverload<int>::of(&QComboBox::activated), this,
            &JustinListRoom::chooseLanguage);
    // Enabled from creation: the first download starts 500 ms after the
    // event loop begins, once the window is on screen.
    firstLoadTimer_ = ControlMaker::timer(QStringLiteral("Timer_play"), 500, this);
    connect(firstLoadTimer_, &QTimer::timeout, this, [this] {
        firstLoadTimer_->stop();
        loadSelectedCategory();
    });
    firstLoadTimer_->start();
}

void JustinListRoom::retranslate() {
    TranslateItems(ui_.categoryBox);
    TranslateItems(ui_.languageBox);
    // The name a preview or an added favorite gets follows the list.
    if (!state_.FavoritesMode)
        state_.PreviewCategory = categoryName();
}

void JustinListRoom::restore() {
    TranslateItems(ui_.categoryBox);
    TranslateItems(ui_.languageBox);
    ui_.categoryBox->setCurrentIndex(config_.ReadInteger(ConfigKeys::CategoryIndex, 0));
    ui_.languageBox->setCurrentIndex(config_.ReadInteger(ConfigKeys::LanguageIndex, 0));
    chooseLanguage();
    state_.PreviewCategory = categoryName();
}

void JustinListRoom::followView() {
    const bool wholeList = !state_.FavoritesMode;
    ui_.languageRow->setVisible(wholeList);
    ui_.categoryBox->setEnabled(wholeList);
    if (!wholeList)
        ui_.waitBox->hide();
}

QString JustinListRoom::categoryName() const {
    return ui_.categoryBox->currentText();
}

void JustinListRoom::chooseLanguage() {
    const int pos = ui_.languageBox->currentIndex();
    if (pos >= 0 && pos < JustinQuery::languageCodes().size())
        state_.JustinLanguage = JustinQuery::languageCode(pos);
    config_.WriteInteger(ConfigKeys::LanguageIndex, pos);
    loadSelectedCategory();
}

void JustinListRoom::loadSelectedCategory() {
    if (state_.FavoritesMode)
        return;
    state_.PreviewCategory = ui_.categoryBox->currentText();
    if (state_.StartingUp)
        return;
    if (loading_) {
        // One download at a time. The newest choice is not lost: the running
        // load runs this handler once more when it ends.
        reloadPending_ = true;
        return;
    }
    ui_.waitBox->show();
    ui_.waitBox->raise();
    const JustinQuery::Request request = JustinQuery::buildRequest(
        addresses_.JustinApiBase(), ui_.categoryBox->currentIndex(), state_.JustinLanguage,
        config_.ReadInteger(ConfigKeys::ChannelLoadMode2, 1));
    if (request.valid)
        loadStreamList(request.url, request.maximum);
    ui_.waitBox->hide();
    ui_.lines->refresh();
    if (state_.SkinsEnabled)
        emit restyleRequested();
    ui_.lines->selectFirstShown();
    if (state_.CurrentChannel.isEmpty())
        emit topChannelsRequested();
    config_.WriteInteger(ConfigKeys::CategoryIndex, ui_.categoryBox->currentIndex());
    if (reloadPending_ && !loading_) {
        reloadPending_ = false;
        loadSelectedCategory();
    }
}

void JustinListRoom::loadStreamList(const QString &url, int maximum) {
    loading_ = true;
    // Loaded aside and swapped in at the end: while pages arrive, handlers
    // running in between (a double-click, a link) still find line i beside
    // record i.
    JustinChannels loaded = state_.JustinChannels;
    const JustinLoadOutcome outcome =
        LoadJustinStreamList(http_, url, maximum, addresses_.JustinSiteBase(), loaded);
    loading_ = false;
    if (outcome == JustinLoadOutcome::FirstPageFailed)
        return; // the previous list stays, lines and records alike
    // The favorites view was entered while the pages arrived: it keeps the
    // list, and the downloaded one is dropped.
    if (state_.FavoritesMode)
        return;
    state_.JustinChannels = std::move(loaded);
    // A later page that failed still leaves the records of the pages that
    // arrived; the lines follow them so line i always plays record i.
    ui_.lines->setLines(JustinLines(state_.JustinChannels, categoryName()));
}
