// What the desktop asks of the window from outside: Next and Previous on the
// list in sight, what Play can do there, and links from the desktop.
#include "window/desktop_room.h"

#include "core/addresses.h"
#include "core/log.h"
#include "ui/channel_lines.h"
#include "ui/channel_list_view.h"
#include "ui/list_pages.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Drives the room with bare widgets instead of a main window. Declaration order matters: the line
// wrappers and listPages are built from the widgets above them, and room from those in turn.
// Destruction runs backwards, so room goes before pages, which by then owns both tab pages and the
// lists inside them.
struct Lists {
    QTabWidget pages;
    QWidget *justinPage = new QWidget;
    QWidget *veetlePage = new QWidget;
    QListWidget *chlist = new QListWidget(justinPage);
    ChannelListView *chlistVeetle = new ChannelListView(veetlePage);
    ChannelLines justinLines{chlist};
    ChannelLines veetleLines{chlistVeetle};
    AddressTable addresses;
    ListPages listPages{&pages, justinPage, veetlePage};
    DesktopRoom room{{&justinLines, &veetleLines, &listPages}, addresses};
    // What the room said last: canPlay, canNext, canPrevious.
    QList<bool> navigation;
    int plays = 0;

    // Adding the tabs hands both pages to the tab widget, and the first one added becomes the
    // current page. The signals are connected last, so navigation is empty until the room reports
    // something after that.
    Lists() {
        pages.addTab(justinPage, "Justin.tv");
        pages.addTab(veetlePage, "Veetle");
        QObject::connect(&room, &DesktopRoom::navigationChanged,
                         [this](bool play, bool next, bool previous) {
                             navigation = {play, next, previous};
                         });
        QObject::connect(&room, &DesktopRoom::playSelectedRequested, [this] { ++plays; });
    }
    // Runs the pending events first, so that a report still waiting in the event loop counts. The
    // value is the last one reported, not a fresh query: if nothing new was reported, the earlier
    // answer comes back.
    QList<bool> settled() {
        QCoreApplication::processEvents();
        return navigation;
    }
};

} // namespace

TEST(DesktopRoom, NextAndPreviousWalkTheListInSightAndStopAtItsEnds) {
    Lists l;
    l.pages.setCurrentWidget(l.veetlePage);
    l.chlistVeetle->setLines({"v0", "v1", "v2"});
    l.chlistVeetle->setCurrentRow(0);
    l.chlist->addItems({"j0", "j1"});
    l.chlist->setCurrentRow(1);
    // Row 0 of three on the page in sight: a next but no previous. The other list, standing on its
    // last row, would have given true, false, true.
    EXPECT_EQ(l.settled(), (QList<bool>{true, true, false}));

    // The steps build on each other, so their order matters: each starts from the row and the play
    // count the one before left.
    const struct {
        bool next;
        int row;   // of the list in sight afterwards
        int plays; // so far
        QList<bool> navigation;
    } veetle[] = {
        {true, 1, 1, {true, true, true}},
        {true, 2, 2, {true, false, true}},
        {true, 2, 2, {true, false, true}}, // past the end: nothing
        {false, 1, 3, {true, true, true}},
    };
    for (const auto &step : veetle) {
        SCOPED_TRACE(step.row);
        step.next ? l.room.next() : l.room.previous();
        EXPECT_EQ(l.chlistVeetle->currentRow(), step.row);
        EXPECT_EQ(l.plays, step.plays);
        EXPECT_EQ(l.settled(), step.navigation);
    }
    // The other page: its own list, its own selection.
    l.pages.setCurrentWidget(l.justinPage);
    // Row 1 of two is the last row, so only the way back is open.
    EXPECT_EQ(l.settled(), (QList<bool>{true, false, true}));
    l.room.previous();
    EXPECT_EQ(l.chlist->currentRow(), 0);
    l.room.previous();
    EXPECT_EQ(l.chlist->currentRow(), 0);
    // Three plays came from the other page and one from the first step back; the second, already
    // at row 0, added none.
    EXPECT_EQ(l.plays, 4);
    EXPECT_EQ(l.chlistVeetle->currentRow(), 1);
    EXPECT_EQ(l.settled(), (QList<bool>{true, true, false}));
    // A list reloaded empty leaves nothing to play.
    l.chlist->clear();
    EXPECT_EQ(l.settled(), (QList<bool>{false, false, false}));
    l.room.next();
    EXPECT_EQ(l.plays, 4);
}

// The temporary home is set up before logging starts, because the refusals are read back from the
// log file in it.
TEST(DesktopRoom, ALinkIsFollowedOnlyWhereThePlayerWouldPlayItOnceTheListsAreIn) {
    testenv::TempHome home;
    SetLogEnabled(true);
    ResetLogForNewRun();
    Lists l;
    QStringList followed;
    int fronts = 0;
    QObject::connect(&l.room, &DesktopRoom::linkFollowed,
                     [&](const QString &link) { followed << link; });
    QObject::connect(&l.room, &DesktopRoom::frontRequested, [&] { ++fronts; });
    bool listsIn = false;
    // The room asks through this callback, so flipping listsIn later changes the answer without
    // setting it again.
    l.room.setListsSettled([&] { return listsIn; });

    const struct {
        const char *link;
        const char *refusal; // empty: taken
    } cases[] = {
        {"vexo://somebody", ""},
        {"veet://4f2a77c1", ""},
        {"vexo://", "it names no channel"},
        {"vexo://a%0Ab", "it names no channel"},
        {"page://2", "not a vexo:// or veet:// link"},
        {"http://127.0.0.1:1/", "not a vexo:// or veet:// link"},
        {"vexo://a\nvexo://b", "holds a control character"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        const bool taken = *c.refusal == '\0';
        const int frontsBefore = fronts;
        EXPECT_EQ(l.room.followLink(c.link), taken);
        // The window is asked to the front as soon as a link is taken, even while the link itself
        // still waits.
        EXPECT_EQ(fronts, frontsBefore + (taken ? 1 : 0));
        const QByteArray logged = "Err - Link refused, " + QByteArray(c.refusal) + ": ";
        EXPECT_EQ(home.read("VexoPlayer.log").count(logged + QByteArray(c.link).replace('\n', '?')),
                  taken ? 0 : 1);
    }
    // Taken while the lists load: the newest waits for them.
    EXPECT_TRUE(followed.isEmpty());
    l.room.listsMaySettle();
    EXPECT_TRUE(followed.isEmpty());
    listsIn = true;
    l.room.listsMaySettle();
    // Two links were taken; the second replaced the first, and the refused ones after it did not
    // displace it.
    EXPECT_EQ(followed, QStringList{"veet://4f2a77c1"});
    l.room.listsMaySettle();
    EXPECT_EQ(followed.size(), 1);
    // From then on at once, whatever a later list load does.
    listsIn = false;
    EXPECT_TRUE(l.room.followLink("vexo://another"));
    EXPECT_EQ(followed, (QStringList{"veet://4f2a77c1", "vexo://another"}));
    SetLogEnabled(false);
}
