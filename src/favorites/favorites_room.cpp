#include "favorites/favorites_room.h"

#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "favorites/add_channel_dialog.h"
#include "favorites/favorites_store.h"
#include "favorites/search_window.h"
#include "shell/language.h"

#include <QAction>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <memory>

namespace {
const QString kSeparator(62, QLatin1Char('-'));
} // namespace

FavoritesRoom::FavoritesRoom(FavoritesControls ui, MainState &state, TKorvel_IniCtrl &favorites,
                             const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), favorites_(favorites), addresses_(addresses),
      message_([this](const QString &text) {
          QMessageBox::information(ui_.chlist->window(), QString(), text, QMessageBox::Ok);
      }) {
    // The header's view menu: a click on the header, its title or its
    // button, or a right click on the title or the button.
    connect(ui_.SpeedButton2, &QToolButton::clicked, this, &FavoritesRoom::Panel1Click);
    ui_.Panel1->installEventFilter(this);
    ui_.Label3->installEventFilter(this);
    for (QWidget *w :
         {static_cast<QWidget *>(ui_.Label3), static_cast<QWidget *>(ui_.SpeedButton2)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint &pos) { ui_.PopupMenu4->popup(w->mapToGlobal(pos)); });
    }
    ui_.chlist->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.chlist, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ui_.PopupMenu3->popup(ui_.chlist->mapToGlobal(pos)); });
    connect(ui_.PopupMenu3, &QMenu::aboutToShow, this, &FavoritesRoom::PopupMenu3Popup);

    // What the Justin.tv page holds comes forward with it, its tab shown
    // from then on: asked for, the favorites and that list must be seen.
    const auto onJustinPage = [this](QAction *entry, void (FavoritesRoom::*handler)()) {
        connect(entry, &QAction::triggered, this, [this, handler] {
            emit justinPageWanted();
            (this->*handler)();
        });
    };
    onJustinPage(ui_.MenuItem8, &FavoritesRoom::MenuItem8Click);
    onJustinPage(ui_.MenuItem6, &FavoritesRoom::MenuItem6Click);
    onJustinPage(ui_.ListadePrograme1, &FavoritesRoom::ListadePrograme1Click);
    for (QAction *entry : ui_.addEntries)
        onJustinPage(entry, &FavoritesRoom::Addnewchannel1Click);
    onJustinPage(ui_.Editchannel1, &FavoritesRoom::Editchannel1Click);
    connect(ui_.MenuItem39, &QAction::triggered, this, &FavoritesRoom::MenuItem39Click);
    connect(ui_.RemovefromFavorites1, &QAction::triggered, this,
            &FavoritesRoom::RemovefromFavorites1Click);
    connect(ui_.Search1, &QAction::triggered, this, &FavoritesRoom::Search1Click);
}

bool FavoritesRoom::eventFilter(QObject *watched, QEvent *event) {
    if ((watched == ui_.Panel1 || watched == ui_.Label3) &&
        event->type() == QEvent::MouseButtonRelease)
        Panel1Click();
    return QObject::eventFilter(watched, event);
}

void FavoritesRoom::LoadFavorites() {
    WriteLog(QStringLiteral("Inf - List free..."));
    ClearJustinChannels(state_.JustinChannels);
    WriteLog(QStringLiteral("Inf - List free done."));
    WriteLog(kSeparator);
    WriteLog(QStringLiteral("Inf - Loading favorite channels..."));
    QStringList sections;
    favorites_.ReadSections(sections);
    if (sections.isEmpty()) {
        ui_.chlist->clear();
        ui_.Wait_Panel->hide();
        return;
    }
    for (int i = 0; i < sections.size(); ++i) {
        try {
            JustinChannel c;
            c.setName(sections.at(i));
            c.setTitle(favorites_.ReadString(sections.at(i), QStringLiteral("Description"),
                                             DefaultFavoriteTitle(i)));
            state_.JustinChannels.append(c);
        } catch (const VexoError &e) {
            // One entry that cannot be read costs that entry only.
            WriteLog(QStringLiteral("Err - LoadFavorites failed for ") + sections.at(i) +
                     QStringLiteral(": ") + e.message());
        }
    }
    SortFavorites(state_.JustinChannels);
    ui_.chlist->clear();
    QStringList lines;
    for (const JustinChannel &c : state_.JustinChannels)
        lines << c.Title();
    ui_.chlist->addItems(lines);
    state_.PreviewCategory = QStringLiteral("Favorites");
    WriteLog(kSeparator);
    WriteLog(QStringLiteral("Inf - Favorite Channels found: ") +
             QString::number(state_.JustinChannels.size()));
    if (ui_.chlist->count() > 0)
        ui_.chlist->setCurrentRow(0);
    if (state_.CurrentChannel.isEmpty())
        emit topChannelsRequested();
    ui_.Wait_Panel->hide();
}

void FavoritesRoom::MenuItem39Click() {
    const int row = ui_.chlist->currentRow();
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
    // A refused write raises "Unable to write to ..." to the application.
    favorites_.WriteString(c.Name(), QStringLiteral("Description"), c.Title());
    favorites_.WriteString(c.Name(), QStringLiteral("Category"), ui_.ComboBox1->currentText());
}

void FavoritesRoom::RemovefromFavorites1Click() {
    const int row = ui_.chlist->currentRow();
    if (row < 0 || state_.JustinChannels.isEmpty() || row >= state_.JustinChannels.size())
        return;
    favorites_.EraseSection(state_.JustinChannels.at(row).Name());
    LoadFavorites();
}

void FavoritesRoom::Panel1Click() {
    ui_.PopupMenu4->popup(QCursor::pos());
}

void FavoritesRoom::MenuItem8Click() {
    if (state_.FavoritesMode)
        return;
    state_.FavoritesMode = true;
    ui_.ListadePrograme1->setChecked(true);
    ui_.Label3->setText(Translate(QStringLiteral("Favorite Channels")));
    emit viewSwitched();
    LoadFavorites();
    ui_.ComboBox1->setEnabled(false);
    ui_.Panel8->hide();
}

void FavoritesRoom::MenuItem6Click() {
    if (!state_.FavoritesMode)
        return;
    state_.FavoritesMode = false;
    ui_.Panel8->show();
    ui_.ComboBox1->setEnabled(true);
    ui_.ListadePrograme1->setChecked(false);
    ui_.Label3->setText(Translate(QStringLiteral("Channels List")));
    emit viewSwitched();
    ui_.chlist->clear();
    emit fullListRequested();
}

void FavoritesRoom::ListadePrograme1Click() {
    if (state_.FavoritesMode)
        MenuItem6Click();
    else
        MenuItem8Click();
}

void FavoritesRoom::PopupMenu3Popup() {
    ui_.MenuItem39->setVisible(!state_.FavoritesMode);
    ui_.RemovefromFavorites1->setVisible(state_.FavoritesMode);
    ui_.Editchannel1->setVisible(state_.FavoritesMode);
}

void FavoritesRoom::showModal(QDialog *dialog) {
    // Freed when it closes, whatever way it closes.
    std::unique_ptr<QDialog> owner(dialog);
    if (dialogObserver_)
        dialogObserver_(dialog);
    dialog->exec();
}

void FavoritesRoom::Addnewchannel1Click() {
    auto *dialog = new TVexo_AddChannel(favorites_, state_, ui_.chlist->currentRow(),
                                        addresses_.JustinDomain(), addresses_.JustinSiteBase(),
                                        ui_.chlist->window());
    dialog->EditMode = false;
    connect(dialog, &TVexo_AddChannel::channelAdded, this, [this] {
        // Entered anew even when it is shown, so the new channel appears.
        state_.FavoritesMode = false;
        MenuItem8Click();
    });
    showModal(dialog);
}

void FavoritesRoom::Editchannel1Click() {
    if (ui_.chlist->currentRow() < 0 || state_.JustinChannels.isEmpty())
        return;
    auto *dialog = new TVexo_AddChannel(favorites_, state_, ui_.chlist->currentRow(),
                                        addresses_.JustinDomain(), addresses_.JustinSiteBase(),
                                        ui_.chlist->window());
    dialog->EditMode = true;
    connect(dialog, &TVexo_AddChannel::channelEdited, this, &FavoritesRoom::LoadFavorites);
    showModal(dialog);
}

void FavoritesRoom::Search1Click() {
    auto *dialog = new Tsearch_form(favorites_, state_, addresses_, ui_.chlist->window());
    connect(dialog, &Tsearch_form::playRequested, this, &FavoritesRoom::searchResultPlayRequested);
    connect(dialog, &Tsearch_form::favoriteAdded, this, &FavoritesRoom::justinPageWanted);
    showModal(dialog);
}
