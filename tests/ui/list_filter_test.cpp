// The filter over the channel lists and what each line shows: typed words
// narrow the lines without renumbering them, and a line says enough to tell
// it from its namesakes.
#include "main_window_fixture.h"

#include "core/main_state.h"
#include "favorites/favorites_room.h"
#include "justin/justin_lines.h"
#include "player/player_room.h"
#include "ui/channel_line_model.h"
#include "ui/channel_list_view.h"
#include "veetle/veetle_list_room.h"

#include "loopback_http_server.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QByteArray entry(const char *id, const char *category, int popularity, const char *title,
                 const char *description = "") {
    return QStringLiteral(R"({"channelId":"%1","categoryId":"%2","flashEnabled":true,)"
                          R"("popularityIndex":%3,"numberOfViews":%3,"title":"%4",)"
                          R"("description":"%5","Host":"h1.example"})")
        .arg(QLatin1String(id), QLatin1String(category))
        .arg(popularity * 1000)
        .arg(QString::fromUtf8(title), QString::fromUtf8(description))
        .toUtf8();
}

// Two channels of one title; an accented title; categories Movies (10) and
// Music (70).
const QByteArray kListing = "[" + entry("W1", "10", 9, "Weather Channel", "Rain all day") + "," +
                            entry("W2", "70", 3, "Weather Channel", "Sunny songs") + "," +
                            entry("ZU", "70", 7, "Zürich Live") + "," +
                            entry("CO", "10", 5, "Cooking Show") + "," +
                            entry("NE", "10", 1, "News Desk") + "];";

struct ListsFixture {
    loopback::Server site;
    MainWindowFixture f;
    QList<QDialog *> dialogs;

    ListsFixture() {
        site.setHandler([](const loopback::Request &r) {
            if (r.requestLine.startsWith("GET /channel-listing-cross-site.js"))
                return loopback::simple(200, "OK", kListing,
                                        {{"Content-Type", "application/javascript"}});
            return loopback::simple(404, "Not Found", "", {});
        });
        f.addresses.set("VeetleSiteBase", site.url(""));
        f.home.write("Favorites.vexo", "[weatherjoe]\nDescription=Weather Channel\nCategory=News\n"
                                       "[cookmary]\nDescription=Cooking Show\nCategory=Food\n"
                                       "[newsbob]\nDescription=Weather Channel\nCategory=News\n");
        TVexo_Main &w = f.createAndShow();
        control<QTimer>(w, "Timer_play")->stop();
        control<QTimer>(w, "timer_veetle_load")->stop();
        w.favorites().setDialogObserver([this](QDialog *d) {
            dialogs << d;
            QTimer::singleShot(0, d, &QDialog::reject);
        });
        w.veetleList().setNotice([](const QString &) {});
        control<QComboBox>(w, "veetle_categ_combo")->setCurrentIndex(11); // All Channels
        w.veetleList().chooseCategory();
    }
    TVexo_Main &w() { return *f.window; }
    ChannelListView *veetle() { return control<ChannelListView>(w(), "chlist_veetle"); }
    QLineEdit *veetleBox() { return control<QLineEdit>(w(), "veetle_filter_box"); }
    QLabel *veetleCount() { return control<QLabel>(w(), "veetle_filter_count"); }
    // The titles in sight, top to bottom.
    QStringList shownVeetle() {
        QStringList out;
        for (int i = 0; i < veetle()->count(); ++i)
            out << veetle()->lineText(i);
        return out;
    }
    QString currentVeetleId() {
        const int row = w().state().VeetleChannels.isEmpty() ? -1 : veetle()->currentRow();
        if (row < 0)
            return {};
        const int line = veetle()->lineModel()->lineOfRow(row);
        return w().state().VeetleChannels.at(line).channelId;
    }
    void type(QWidget *to, const QString &text) { QTest::keyClicks(to, text); }
};

} // namespace

TEST(ListFilter, TypedWordsNarrowTheVeetleListByTitleOrCategoryCaseAndAccentsAside) {
    ListsFixture l;
    ASSERT_EQ(l.shownVeetle(), (QStringList{"Weather Channel", "Zürich Live", "Cooking Show",
                                            "Weather Channel", "News Desk"}));
    EXPECT_TRUE(l.veetleCount()->isHidden());
    const struct {
        const char *typed;
        QStringList shown;
    } cases[] = {
        {"weather", {"Weather Channel", "Weather Channel"}},
        {"ZURICH", {"Zürich Live"}},
        {"zür li", {"Zürich Live"}},                   // every word, in any of the line's texts
        {"music", {"Zürich Live", "Weather Channel"}}, // the category
        {"weather movies", {"Weather Channel"}},
        {"nothing like it", {}},
        {"   ", {"Weather Channel", "Zürich Live", "Cooking Show", "Weather Channel", "News Desk"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        l.veetleBox()->setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(l.shownVeetle(), c.shown);
    }
    // The caption counts what shows while the filter narrows.
    l.veetleBox()->clear();
    l.veetleBox()->setFocus();
    l.type(l.veetleBox(), QStringLiteral("weather"));
    EXPECT_TRUE(l.veetleCount()->isVisibleTo(&l.w()));
    EXPECT_EQ(l.veetleCount()->text(), "2 of 5");
    // Escape gives every line back.
    QTest::keyClick(l.veetleBox(), Qt::Key_Escape);
    EXPECT_TRUE(l.veetleBox()->text().isEmpty());
    EXPECT_EQ(l.shownVeetle().size(), 5);
    EXPECT_TRUE(l.veetleCount()->isHidden());
}

TEST(ListFilter, EnterPlaysTheFirstLineShownAndDownMovesIntoTheList) {
    ListsFixture l;
    TVexo_Main &w = l.w();
    l.veetleBox()->setFocus();
    l.type(l.veetleBox(), QStringLiteral("music"));
    // Down: into the list, on the first line shown (record ZU, the second
    // line of the whole list).
    QTest::keyClick(l.veetleBox(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), l.veetle());
    EXPECT_EQ(l.currentVeetleId(), "ZU");
    // Enter on the next line shown plays that one (record W2, the fourth).
    QTest::keyClick(l.veetle(), Qt::Key_Down);
    EXPECT_EQ(l.currentVeetleId(), "W2");
    QTest::keyClick(l.veetle(), Qt::Key_Return);
    EXPECT_EQ(w.state().CurrentChannel, "W2");
    // Enter in the box plays the first line shown, by its own record.
    l.veetleBox()->setFocus();
    QTest::keyClick(l.veetleBox(), Qt::Key_Return);
    EXPECT_EQ(w.state().CurrentChannel, "ZU");
    // The playing line says so; the filter cleared, it is still that line.
    l.veetleBox()->clear();
    const QModelIndex playing = l.veetle()->lineModel()->index(1);
    EXPECT_EQ(playing.data().toString(), "Zürich Live");
    EXPECT_TRUE(playing.data(LineRole::Playing).toBool());
    EXPECT_TRUE(playing.data(Qt::AccessibleDescriptionRole).toString().startsWith("Playing now"));
    EXPECT_FALSE(l.veetle()->lineModel()->index(3).data(LineRole::Playing).toBool());
}

TEST(ListFilter, OrderHdAndCategoryChooseTheLinesTheFilterThenNarrows) {
    ListsFixture l;
    TVexo_Main &w = l.w();
    l.veetleBox()->setText("weather");
    // "Name": the namesakes keep their order among themselves; the filter stays.
    control<QComboBox>(w, "veetle_sort_combo")->setCurrentIndex(4);
    w.veetleList().chooseOrder();
    EXPECT_EQ(l.shownVeetle(), (QStringList{"Weather Channel", "Weather Channel"}));
    EXPECT_EQ(l.veetleCount()->text(), "2 of 5");
    // Another category: the filter narrows what it gives.
    control<QComboBox>(w, "veetle_categ_combo")->setCurrentIndex(2); // Music
    w.veetleList().chooseCategory();
    EXPECT_EQ(l.shownVeetle(), (QStringList{"Weather Channel"}));
    EXPECT_EQ(l.veetleCount()->text(), "1 of 2");
    EXPECT_EQ(l.currentVeetleId(), "W2");
    // Double-click plays the line shown, by its own record.
    const QModelIndex first = l.veetle()->lineModel()->index(0);
    emit l.veetle()->doubleClicked(first);
    EXPECT_EQ(w.state().CurrentChannel, "W2");
    // The HD box reloads the list through the same filter.
    control<QCheckBox>(w, "veetle_hd_checkbox")->setChecked(false);
    EXPECT_EQ(l.shownVeetle(), (QStringList{"Weather Channel"}));
}

TEST(ListFilter, CtrlFFocusesTheFilterInSightAndLettersThereAreTyped) {
    ListsFixture l;
    TVexo_Main &w = l.w();
    // "S" in the list opens the search window.
    l.veetle()->setFocus();
    QTest::keyClick(l.veetle(), Qt::Key_S);
    EXPECT_EQ(l.dialogs.size(), 1);
    w.activateWindow();
    QApplication::processEvents();
    // Ctrl+F: the Veetle page's box; "S" and "F" there are letters.
    QTest::keyClick(l.veetle(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), l.veetleBox());
    QTest::keyClicks(l.veetleBox(), "sf");
    EXPECT_EQ(l.veetleBox()->text(), "sf");
    EXPECT_EQ(l.dialogs.size(), 1);
    EXPECT_FALSE(w.state().FavoritesMode);
    // On the Justin.tv page, its own box.
    control<QTabWidget>(w, "PageControl1")->setCurrentWidget(control<QWidget>(w, "TabSheet1"));
    QTest::keyClick(control<QListWidget>(w, "chlist"), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), control<QLineEdit>(w, "justin_filter_box"));
}

TEST(ListFilter, TheFavoritesAreFoundByNameAndToldApartByTheirBroadcaster) {
    ListsFixture l;
    TVexo_Main &w = l.w();
    control<QAction>(w, "MenuItem8")->trigger(); // Favorite Channels
    auto *list = control<QListWidget>(w, "chlist");
    ASSERT_EQ(list->count(), 3);
    const auto rowOf = [&w](const char *name) {
        for (int i = 0; i < w.state().JustinChannels.size(); ++i)
            if (w.state().JustinChannels.at(i).Name() == name)
                return i;
        return -1;
    };
    const int joe = rowOf("weatherjoe"), bob = rowOf("newsbob"), mary = rowOf("cookmary");
    ASSERT_GE(std::min({joe, bob, mary}), 0);
    // Namesakes tell their broadcaster beside the title and on hover.
    EXPECT_EQ(list->item(joe)->text(), "Weather Channel");
    EXPECT_EQ(list->item(bob)->text(), "Weather Channel");
    EXPECT_EQ(list->item(joe)->data(LineRole::Detail).toString(), "weatherjoe");
    EXPECT_EQ(list->item(bob)->data(LineRole::Detail).toString(), "newsbob");
    EXPECT_TRUE(list->item(bob)->toolTip().contains("newsbob"));
    // The filter finds a favorite by its channel name or its title.
    auto *box = control<QLineEdit>(w, "justin_filter_box");
    box->setText("BOB");
    EXPECT_TRUE(list->isRowHidden(joe));
    EXPECT_TRUE(list->isRowHidden(mary));
    EXPECT_FALSE(list->isRowHidden(bob));
    EXPECT_EQ(control<QLabel>(w, "justin_filter_count")->text(), "1 of 3");
    box->setText("WEATHER");
    EXPECT_FALSE(list->isRowHidden(joe));
    EXPECT_FALSE(list->isRowHidden(bob));
    EXPECT_TRUE(list->isRowHidden(mary));
    // Enter plays the first line shown: the favorite behind it, and marks it.
    box->setText("weather bob");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(w.state().CurrentChannel, "newsbob");
    EXPECT_TRUE(list->item(bob)->data(LineRole::Playing).toBool());
    EXPECT_FALSE(list->item(joe)->data(LineRole::Playing).toBool());
    // Stopped, no line plays.
    w.player().stop();
    EXPECT_FALSE(list->item(bob)->data(LineRole::Playing).toBool());
}

TEST(ChannelLineTexts, JustinLinesCarryTheViewersAndTheListCategory) {
    JustinChannel c;
    c.setName("weatherjoe");
    c.setTitle("Weather Channel");
    c.setViewers(1234);
    const ChannelLine line = JustinLine(c, "News");
    EXPECT_EQ(line.title, "Weather Channel");
    EXPECT_TRUE(line.detail.startsWith("weatherjoe"));
    EXPECT_TRUE(line.detail.contains("viewers"));
    EXPECT_TRUE(line.detail.contains(QLocale().toString(1234)));
    EXPECT_EQ(line.category, "News");
    EXPECT_EQ(line.key, "weatherjoe");
    // Without a count, the broadcaster alone.
    c.setViewers(-1);
    EXPECT_EQ(JustinLine(c).detail, "weatherjoe");
}
