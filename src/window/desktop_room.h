#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AddressTable;
class ChannelLines;
class ListPages;
class QTimer;

struct DesktopControls {
    ChannelLines *justinLines;
    ChannelLines *veetleLines;
    ListPages *pages;
};

// What the desktop asks of the window from outside it: the media controls'
// Next and Previous on the list in sight, what Play can do there, and channel
// links handed over by the desktop (a second start, the media controls'
// OpenUri), which go through the player view's own filter.
class DesktopRoom : public QObject {
    Q_OBJECT
public:
    DesktopRoom(DesktopControls ui, const AddressTable &addresses, QObject *parent = nullptr);

    // Selects the next or previous line of the list in sight and asks for it
    // to play; nothing past either end.
    void next();
    void previous();

    // A link from the desktop. False, logged, when the player view's filter
    // would not play it. Until the lists of the start have loaded it waits
    // (the newest one), so that it plays from its line and no start-up page
    // takes its place.
    bool followLink(const QString &link);
    // The channel a start resumes: followed as a link once the lists have
    // loaded, unless a link of the user's came first, and without bringing
    // a silent start forward.
    bool resume(const QString &link);
    // A link waits for the start's lists: their own start-up preview would
    // only be replaced by it.
    bool linkWaiting() const;
    // Whether the start's lists have loaded; asked again at each
    // listsMaySettle().
    void setListsSettled(std::function<bool()> settled) { settled_ = std::move(settled); }
    void listsMaySettle();

signals:
    // canPlay: Play has a line to play; the others: a line after or before
    // the selected one.
    void navigationChanged(bool canPlay, bool canNext, bool canPrevious);
    void playSelectedRequested();
    // The window comes forward for a link.
    void frontRequested();
    // A link that passed the filter, to run as if it had been clicked in the
    // player view.
    void linkFollowed(const QString &link);

private:
    void step(int by);
    bool take(const QString &link, bool toFront);
    void announceNavigation();
    bool justinInSight() const;

    DesktopControls ui_;
    const AddressTable &addresses_;
    // What the lists say is looked at once they are done: a list filled
    // line by line is counted once, and a list's model that still speaks
    // while the window takes its controls down asks nothing of them.
    QTimer *navigation_;
    std::function<bool()> settled_;
    bool everSettled_ = false;
    QString heldLink_;
};
