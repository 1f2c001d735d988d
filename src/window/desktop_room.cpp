#include "window/desktop_room.h"

#include "core/link_handoff.h"
#include "core/log.h"
#include "player/navigation_filter.h"
#include "ui/channel_lines.h"
#include "ui/list_pages.h"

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
    for (ChannelLines *lines : {ui_.justinLines, ui_.veetleLines}) {
        connect(lines, &ChannelLines::linesChanged, navigation_, later);
        connect(lines, &ChannelLines::currentRowChanged, navigation_, later);
    }
    connect(ui_.pages, &ListPages::frontChanged, navigation_, later);
}

bool DesktopRoom::justinInSight() const {
    return ui_.pages->justinInFront();
}

void DesktopRoom::announceNavigation() {
    const bool justin = justinInSight();
    const ChannelLines *lines = justin ? ui_.justinLines : ui_.veetleLines;
    const int row = lines->currentRow();
    // Next and Previous step among the lines a filter shows.
    emit navigationChanged(row >= 0 && row < lines->count(), lines->shownNeighbour(row, 1) >= 0,
                           row >= 0 && lines->shownNeighbour(row, -1) >= 0);
}

void DesktopRoom::next() {
    step(1);
}

void DesktopRoom::previous() {
    step(-1);
}

void DesktopRoom::step(int by) {
    ChannelLines *lines = justinInSight() ? ui_.justinLines : ui_.veetleLines;
    const int row = lines->shownNeighbour(lines->currentRow(), by);
    if (row < 0)
        return;
    lines->setCurrentRow(row);
    emit playSelectedRequested();
}

bool DesktopRoom::followLink(const QString &link) {
    return take(link, true);
}

bool DesktopRoom::resume(const QString &link) {
    // A link of the user's, handed over before the lists were in, wins.
    if (!heldLink_.isEmpty())
        return false;
    if (!take(link, false))
        return false;
    WriteLog(QStringLiteral("Inf - Starting with the last channel: ") + LinkHandoff::forLog(link));
    return true;
}

bool DesktopRoom::take(const QString &link, bool toFront) {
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
    if (toFront)
        emit frontRequested();
    if (!everSettled_ && !(settled_ && settled_())) {
        heldLink_ = link;
        return true;
    }
    everSettled_ = true;
    emit linkFollowed(link);
    return true;
}

bool DesktopRoom::linkWaiting() const {
    return !everSettled_ && !heldLink_.isEmpty();
}

void DesktopRoom::listsMaySettle() {
    if (everSettled_ || !settled_ || !settled_())
        return;
    everSettled_ = true;
    if (!heldLink_.isEmpty())
        emit linkFollowed(std::exchange(heldLink_, QString()));
}
