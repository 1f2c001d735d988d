#include "shell/desktop_room.h"

#include "core/link_handoff.h"
#include "core/log.h"
#include "player/navigation_filter.h"
#include "veetle/channel_list_view.h"

#include <QItemSelectionModel>
#include <QListWidget>
#include <QTabWidget>
#include <QTimer>

#include <utility>

DesktopRoom::DesktopRoom(DesktopControls ui, const AddressTable &addresses, QObject *parent)
    : QObject(parent), ui_(ui), addresses_(addresses), navigation_(new QTimer(this)) {
    navigation_->setSingleShot(true);
    navigation_->setInterval(0);
    connect(navigation_, &QTimer::timeout, this, &DesktopRoom::announceNavigation);
    // Whatever moves a selection, fills a list or turns the page changes
    // what the media controls can do.
    auto later = [this] { navigation_->start(); };
    for (QAbstractItemModel *model : {ui_.justinList->model(), ui_.veetleList->model()}) {
        connect(model, &QAbstractItemModel::modelReset, navigation_, later);
        connect(model, &QAbstractItemModel::rowsInserted, navigation_, later);
        connect(model, &QAbstractItemModel::rowsRemoved, navigation_, later);
    }
    connect(ui_.justinList, &QListWidget::currentRowChanged, navigation_, later);
    connect(ui_.veetleList->selectionModel(), &QItemSelectionModel::currentChanged, navigation_,
            later);
    connect(ui_.listPages, &QTabWidget::currentChanged, navigation_, later);
}

bool DesktopRoom::justinInSight() const {
    return ui_.listPages->currentWidget() == ui_.justinPage;
}

void DesktopRoom::announceNavigation() {
    const bool justin = justinInSight();
    const int count = justin ? ui_.justinList->count() : ui_.veetleList->count();
    const int row = justin ? ui_.justinList->currentRow() : ui_.veetleList->currentRow();
    emit navigationChanged(row >= 0 && row<count, row + 1 < count, row> 0 && row < count);
}

void DesktopRoom::next() {
    step(1);
}

void DesktopRoom::previous() {
    step(-1);
}

void DesktopRoom::step(int by) {
    const bool justin = justinInSight();
    const int count = justin ? ui_.justinList->count() : ui_.veetleList->count();
    const int row = (justin ? ui_.justinList->currentRow() : ui_.veetleList->currentRow()) + by;
    if (row < 0 || row >= count)
        return;
    if (justin)
        ui_.justinList->setCurrentRow(row);
    else
        ui_.veetleList->setCurrentRow(row);
    emit playSelectedRequested();
}

bool DesktopRoom::followLink(const QString &link) {
    // The same checks as a link handed over a socket, whichever way it came.
    QString problem = LinkHandoff::problemWith(link.toUtf8());
    if (problem.isEmpty()) {
        const NavDecision d = DecideNavigation(link, addresses_);
        if (d.command != NavDecision::Command::PlayJustin &&
            d.command != NavDecision::Command::PlayVeetle)
            problem = QStringLiteral("it names no channel");
    }
    if (!problem.isEmpty()) {
        WriteLog(QStringLiteral("Err - Link refused, ") + problem + QStringLiteral(": ") +
                 LinkHandoff::forLog(link));
        return false;
    }
    // Emitted for a held link too: the window comes forward while the link still waits.
    emit frontRequested();
    // As long as no settled_ function is set, the lists count as not settled and the link is held.
    if (!everSettled_ && !(settled_ && settled_())) {
        heldLink_ = link;
        return true;
    }
    everSettled_ = true;
    emit linkFollowed(link);
    return true;
}

void DesktopRoom::listsMaySettle() {
    if (everSettled_ || !settled_ || !settled_())
        return;
    everSettled_ = true;
    // The member is emptied before the slots run, so a slot that calls back into the room finds no
    // held link.
    if (!heldLink_.isEmpty())
        emit linkFollowed(std::exchange(heldLink_, QString()));
}
