#include "favorites/favorites_room.h"

#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "favorites/add_channel_dialog.h"
#include "favorites/favorites_store.h"
#include "favorites/live_favorites.h"
#include "favorites/search_window.h"
#include "justin/justin_lines.h"
#include "ui/channel_lines.h"
#include "ui/language.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <memory>
#include <utility>

namespace {
const QString kSeparator(62, QLatin1Char('-'));
} // namespace

ChannelLine FavoriteLineFor(const JustinChannel &favorite, const LiveStream *live) {
    ChannelLine line = JustinLine(favorite);
    if (!live)
        return line;
    // Our own mark, drawn in the list's own text colour: it reads in every
    // skin.
    line.mark = QStringLiteral("\u25CF ") + Translate(QStringLiteral("LIVE"));
    if (live->viewers >= 0) {
        // The viewers first: in a narrow list they are what a glance wants.
        line.detail =
            Translate(QStringLiteral("%1 viewers")).arg(QLocale().toString(live->viewers)) +
            QStringLiteral(" \u00B7 ") + favorite.Name();
        line.accessibleDescription =
            Translate(QStringLiteral("Live now, %1 viewers")).arg(live->viewers);
    } else {
        line.accessibleDescription = Translate(QStringLiteral("Live now"));
    }
    if (!live->status.isEmpty())
        line.toolTip = live->status + QStringLiteral("\n") + line.detail;
    return line;
}

FavoritesRoom::FavoritesRoom(FavoritesControls ui, MainState &state, TKorvel_IniCtrl &favorites,
                             const AddressTable &addresses, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), favorites_(favorites), addresses_(addresses),
      config_(config), message_([this](const QString &text) {
          QMessageBox::information(ui_.window, QString(), text, QMessageBox::Ok);
      }) {
    // The header's view menu: a click on the header, its title or its
    // button, or a right click on the title or the button.
    connect(ui_.viewMenuButton, &QToolButton::clicked, this, &FavoritesRoom::showViewMenu);
    ui_.listHeader->installEventFilter(this);
    ui_.listTitle->installEventFilter(this);
    for (QWidget *w :
         {static_cast<QWidget *>(ui_.listTitle), static_cast<QWidget *>(ui_.viewMenuButton)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { ui_.viewMenu->popup(w->mapToGlobal(pos)); });
    }
    connect(ui_.lines, &ChannelLines::menuWanted, this,
            [this](const QPoint &globalPos) { ui_.listMenu->popup(globalPos); });
    connect(ui_.listMenu, &QMenu::aboutToShow, this, &FavoritesRoom::fitListMenu);

    // What the Justin.tv page holds comes forward with it, its tab shown
    // from then on: asked for, the favorites and that list must be seen.
    const auto onJustinPage = [this](QAction *entry, void (FavoritesRoom::*handler)()) {
        connect(entry, &QAction::triggered, this, [this, handler] {
            emit justinPageWanted();
            (this->*handler)();
        });
    };
    onJustinPage(ui_.favoritesViewEntry, &FavoritesRoom::showFavorites);
    onJustinPage(ui_.allChannelsEntry, &FavoritesRoom::showAllChannels);
    connect(ui_.favoritesEntry, &QAction::triggered, this, &FavoritesRoom::showFavoritesInSight);
    for (QAction *entry : ui_.addEntries)
        onJustinPage(entry, &FavoritesRoom::addChannel);
    onJustinPage(ui_.editEntry, &FavoritesRoom::editSelectedChannel);
    connect(ui_.addToFavorites, &QAction::triggered, this, &FavoritesRoom::addSelectedChannel);
    connect(ui_.removeFromFavorites, &QAction::triggered, this,
            &FavoritesRoom::removeSelectedChannel);
    connect(ui_.searchEntry, &QAction::triggered, this, &FavoritesRoom::search);
}

// Opens the menu but does not consume the release: the event still goes to the base filter and on
// to the widget.
bool FavoritesRoom::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == ui_.listHeader || watched == ui_.listTitle) &&
        event->type() == QEvent::MouseButtonRelease)
        showViewMenu();
    return QObject::eventFilter(watched, event);
}

void FavoritesRoom::loadFavorites() {
    WriteLog(QStringLiteral("Inf - List free..."));
    ClearJustinChannels(state_.JustinChannels);
    WriteLog(QStringLiteral("Inf - List free done."));
    WriteLog(kSeparator);
    WriteLog(QStringLiteral("Inf - Loading favorite channels..."));
    // One reading of the file for all of them: a file of thousands of
    // favorites must not hold the window (or a request to end) for long.
    fileOrder_ = ReadFavorites(favorites_);
    if (fileOrder_.isEmpty()) {
        state_.JustinChannels.clear();
        ui_.lines->clear();
        return;
    }
    arrangeFavorites();
    state_.PreviewCategory = QStringLiteral("Favorites");
    WriteLog(kSeparator);
    WriteLog(QStringLiteral("Inf - Favorite Channels found: ") +
             QString::number(state_.JustinChannels.size()));
    ui_.lines->selectFirstShown();
    if (state_.CurrentChannel.isEmpty())
        emit topChannelsRequested();
}

bool FavoritesRoom::arrangeFavorites() {
    JustinChannels ordered;
    ordered.reserve(fileOrder_.size());
    for (int i : LiveFirstOrder(fileOrder_, live_))
        ordered.append(fileOrder_.at(i));
    std::vector<ChannelLine> lines;
    lines.reserve(std::size_t(ordered.size()));
    QStringList looks;
    for (const JustinChannel &c : ordered) {
        lines.push_back(FavoriteLineFor(c, live_.find(c.Name())));
        const ChannelLine &l = lines.back();
        looks << l.mark + QLatin1Char('\n') + l.title + QLatin1Char('\n') + l.detail +
                     QLatin1Char('\n') + l.toolTip;
    }
    bool same = ordered.size() == state_.JustinChannels.size() && looks == shownLooks_ &&
                int(lines.size()) == ui_.lines->count();
    for (int i = 0; same && i < ordered.size(); ++i)
        same = ordered.at(i).Name() == state_.JustinChannels.at(i).Name();
    if (same)
        return false;
    state_.JustinChannels = std::move(ordered);
    shownLooks_ = std::move(looks);
    ui_.lines->setLines(std::move(lines));
    return true;
}

void FavoritesRoom::markLive(const LiveStreams &live) {
    live_ = live;
    if (!state_.FavoritesMode || fileOrder_.isEmpty())
        return;
    if (modalOpen_) {
        marksWaiting_ = true;
        return;
    }
    const int row = ui_.lines->currentRow();
    const QString current = row >= 0 && row < state_.JustinChannels.size()
                                ? state_.JustinChannels.at(row).Name()
                                : QString();
    // Nothing new to show: the list stays as the user left it.
    if (!arrangeFavorites() || current.isEmpty())
        return;
    // The line chosen stays chosen, wherever it moved.
    for (int i = 0; i < state_.JustinChannels.size(); ++i)
        if (state_.JustinChannels.at(i).Name() == current) {
            ui_.lines->setCurrentRow(i);
            break;
        }
}

void FavoritesRoom::watch(const QString &name) {
    const JustinChannels favorites = fileOrder_.isEmpty() ? ReadFavorites(favorites_) : fileOrder_;
    QString title = name;
    for (const JustinChannel &c : favorites)
        if (c.Name().compare(name, Qt::CaseInsensitive) == 0) {
            title = c.Title();
            break;
        }
    if (state_.FavoritesMode)
        for (int i = 0; i < state_.JustinChannels.size(); ++i)
            if (state_.JustinChannels.at(i).Name().compare(name, Qt::CaseInsensitive) == 0) {
                ui_.lines->setCurrentRow(i);
                break;
            }
    emit playRequested(name, title);
}

void FavoritesRoom::addSelectedChannel() {
    const int row = ui_.lines->currentRow();
    if (row < 0 || state_.JustinChannels.isEmpty() || row >= state_.JustinChannels.size())
        return;
    QStringList sections;
    favorites_.ReadSections(sections);
    const JustinChannel &c = state_.JustinChannels.at(row);
    if (sections.contains(c.Name(), Qt::CaseSensitive)) {
        // Not translated, as the product has it.
        message_(QStringLiteral(
            "The selected channel is already in Tamsel Vexo Player Favorites list."));
        return;
    }
    // One save for both values, so that the file never holds half a
    // favorite; a refused save raises "Unable to write to ...: <reason>" to
    // the application.
    favorites_.Change(
        {TKorvelIniChange::Write(c.Name(), QStringLiteral("Description"), c.Title()),
         TKorvelIniChange::Write(c.Name(), QStringLiteral("Category"), ui_.justinCategory())});
    ui_.lines->noteAtCurrentLine(Translate(QStringLiteral("Added to your favorites.")));
}

void FavoritesRoom::confirmAdded(const QString &name) {
    // Its line, chosen, says so. The file's sections are matched without
    // regard to case: a namesake keeps its own spelling.
    for (int i = 0; i < state_.JustinChannels.size(); ++i)
        if (state_.JustinChannels.at(i).Name().compare(name, Qt::CaseInsensitive) == 0) {
            ui_.lines->setCurrentRow(i);
            ui_.lines->noteAtCurrentLine(Translate(QStringLiteral("Added to your favorites.")));
            return;
        }
}

// Looks up the name before reloading, because loadFavorites clears the list that holds it.
void FavoritesRoom::removeSelectedChannel() {
    const int row = ui_.lines->currentRow();
    if (row < 0 || state_.JustinChannels.isEmpty() || row >= state_.JustinChannels.size())
        return;
    favorites_.EraseSection(state_.JustinChannels.at(row).Name());
    loadFavorites();
}

void FavoritesRoom::showViewMenu() {
    ui_.viewMenu->popup(QCursor::pos());
}

// Reads FavoritesMode, so a view switch must set the flag before calling this.
void FavoritesRoom::captionList() {
    ui_.listTitle->setText(state_.FavoritesMode ? Translate(QStringLiteral("Favorite Channels"))
                                                : Translate(QStringLiteral("Channels List")));
}

void FavoritesRoom::showFavorites() {
    if (state_.FavoritesMode)
        return;
    state_.FavoritesMode = true;
    ui_.favoritesEntry->setChecked(true);
    captionList();
    // Once switched, the view shown is the one to store.
    viewNotRestored_ = false;
    emit viewSwitched();
    loadFavorites();
    emit liveCheckWanted();
}

bool FavoritesRoom::restoreView() {
    if (!config_.ReadBoolean(ConfigKeys::FavoritesMode, false))
        return false;
    showFavorites();
    viewNotRestored_ = !state_.FavoritesMode;
    return state_.FavoritesMode;
}

void FavoritesRoom::storeView() {
    if (!viewNotRestored_)
        config_.WriteBoolean(ConfigKeys::FavoritesMode, state_.FavoritesMode);
}

void FavoritesRoom::showAllChannels() {
    if (!state_.FavoritesMode)
        return;
    state_.FavoritesMode = false;
    ui_.favoritesEntry->setChecked(false);
    captionList();
    // Once switched, the view shown is the one to store.
    viewNotRestored_ = false;
    emit viewSwitched();
    ui_.lines->clear();
    emit fullListRequested();
}

void FavoritesRoom::showFavoritesInSight() {
    emit justinPageWanted();
    showFavorites();
    // The entry flips its own mark when chosen; it marks the view shown.
    ui_.favoritesEntry->setChecked(state_.FavoritesMode);
}

// Runs each time the list menu is about to open, so its entries fit the mode of that moment:
// adding for all channels, removing and editing for favorites.
void FavoritesRoom::fitListMenu() {
    ui_.addToFavorites->setVisible(!state_.FavoritesMode);
    ui_.removeFromFavorites->setVisible(state_.FavoritesMode);
    ui_.editEntry->setVisible(state_.FavoritesMode);
}

void FavoritesRoom::showModal(QDialog *dialog) {
    // Freed when it closes, whatever way it closes.
    std::unique_ptr<QDialog> owner(dialog);
    modalOpen_ = true;
    if (dialogObserver_)
        dialogObserver_(dialog);
    dialog->exec();
    modalOpen_ = false;
    if (std::exchange(marksWaiting_, false))
        markLive(live_);
}

void FavoritesRoom::addChannel() {
    auto *dialog =
        new TVexo_AddChannel(favorites_, state_, ui_.lines->currentRow(), addresses_.JustinDomain(),
                             addresses_.JustinSiteBase(), ui_.window);
    dialog->EditMode = false;
    connect(dialog, &TVexo_AddChannel::channelAdded, this, [this](const QString &name) {
        // Entered anew even when it is shown, so the new channel appears.
        state_.FavoritesMode = false;
        showFavorites();
        confirmAdded(name);
    });
    showModal(dialog);
}

// Checks only that something is selected and the list is not empty. A row past the end still opens
// the dialog, where FormShow tests that bound and leaves the name empty.
void FavoritesRoom::editSelectedChannel() {
    if (ui_.lines->currentRow() < 0 || state_.JustinChannels.isEmpty())
        return;
    auto *dialog =
        new TVexo_AddChannel(favorites_, state_, ui_.lines->currentRow(), addresses_.JustinDomain(),
                             addresses_.JustinSiteBase(), ui_.window);
    // Must be set before showModal, since FormShow reads it as the dialog appears.
    dialog->EditMode = true;
    connect(dialog, &TVexo_AddChannel::channelEdited, this, &FavoritesRoom::loadFavorites);
    showModal(dialog);
}

void FavoritesRoom::search() {
    auto *dialog = new Tsearch_form(favorites_, state_, addresses_, ui_.window);
    connect(dialog, &Tsearch_form::playRequested, this, &FavoritesRoom::searchResultPlayRequested);
    connect(dialog, &Tsearch_form::stopRequested, this, &FavoritesRoom::stopRequested);
    connect(dialog, &Tsearch_form::favoriteAdded, this, &FavoritesRoom::justinPageWanted);
    showModal(dialog);
}
