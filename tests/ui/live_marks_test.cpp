// The favorites view with the live check's answers: the live ones marked and
// first, line i still record i, the line chosen kept, and a dialog that holds
// a line's place never sees the lines move under it.
#include "favorites_fixture.h"

#include "favorites/favorites_room.h"
#include "ui/channel_line_model.h"

#include <QDialog>
#include <QListWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

LiveStreams liveNow(const QList<QPair<QString, int>> &channels) {
    LiveStreams live;
    live.ok = true;
    for (const auto &c : channels)
        live.byName.insert(c.first.toCaseFolded(), {c.first, "on the air", c.second, true});
    return live;
}

const QByteArray kFavorites = "[alpha]\nDescription=Alpha\n[bravo]\nDescription=Bravo\n"
                              "[charlie]\nDescription=Charlie\n[delta]\nDescription=Delta\n";

// A live line as it shows: our mark, the title, the viewers and the name.
QString marked(const QString &title, int viewers) {
    return QString::fromUtf8("\u25CF LIVE ") + title + QString::fromUtf8(" \u00B7 ") +
           QString::number(viewers) + " viewers" + QString::fromUtf8(" \u00B7 ") + title.toLower();
}

QStringList shown(TVexo_Main &w) {
    QStringList out;
    auto *list = control<QListWidget>(w, "chlist");
    for (int i = 0; i < list->count(); ++i) {
        const QString mark = list->item(i)->data(LineRole::Mark).toString();
        out << (mark.isEmpty()
                    ? list->item(i)->text()
                    : mark + " " + list->item(i)->text() + QString::fromUtf8(" \u00B7 ") +
                          list->item(i)->data(LineRole::Detail).toString());
    }
    return out;
}

} // namespace

TEST(LiveMarks, LiveFavoritesComeFirstAndTheChosenLineStaysChosen) {
    FavoritesFixture p(kFavorites);
    TVexo_Main &w = p.w();
    auto *list = control<QListWidget>(w, "chlist");
    // In the whole list's view the marks are kept for later, the list left.
    w.favorites().markLive(liveNow({{"Delta", 9}}));
    EXPECT_TRUE(shown(w).isEmpty());

    w.favorites().showFavorites();
    EXPECT_EQ(shown(w), (QStringList{marked("Delta", 9), "Alpha", "Bravo", "Charlie"}));
    EXPECT_EQ(p.names(), (QStringList{"delta", "alpha", "bravo", "charlie"}));

    list->setCurrentRow(3); // charlie
    w.favorites().markLive(liveNow({{"charlie", 300}, {"bravo", 4}}));
    EXPECT_EQ(shown(w),
              (QStringList{marked("Bravo", 4), marked("Charlie", 300), "Alpha", "Delta"}));
    EXPECT_EQ(p.names(), (QStringList{"bravo", "charlie", "alpha", "delta"}));
    EXPECT_EQ(list->currentRow(), 1);

    // Nobody live: the file's order again, and still charlie chosen.
    w.favorites().markLive(liveNow({}));
    EXPECT_EQ(shown(w), (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(list->currentRow(), 2);
    EXPECT_EQ(w.state().JustinChannels.at(list->currentRow()).Name(), "charlie");
}

TEST(LiveMarks, TheMarksWaitForTheEditDialogToClose) {
    FavoritesFixture p(kFavorites);
    TVexo_Main &w = p.w();
    w.favorites().showFavorites();
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    QStringList whileOpen;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        // A check answering while the dialog shows "alpha".
        w.favorites().markLive(liveNow({{"delta", 1}}));
        whileOpen = shown(w);
        QTimer::singleShot(0, dialog, &QDialog::reject);
    });
    w.favorites().editSelectedChannel();
    EXPECT_EQ(whileOpen, (QStringList{"Alpha", "Bravo", "Charlie", "Delta"}));
    EXPECT_EQ(shown(w), (QStringList{marked("Delta", 1), "Alpha", "Bravo", "Charlie"}));
}
