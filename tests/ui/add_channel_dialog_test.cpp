// The add / edit channel dialog: its checks, what it writes, and how the
// main window opens it.
#include "favorites/favorites_room.h"
#include "favorites_fixture.h"

#include "components/korvel_inictrl.h"
#include "favorites/add_channel_dialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

const QString kAddressMessage =
    "Please verify that the Justin.tv channel URL is correctly entered.";
const QString kDescriptionMessage = "Please enter a description for this Justin.tv channel.";
// For an address that passes the site check but has nothing left after the slash once any "#" part
// is cut.
const QString kNoChannelMessage = "The Justin.tv channel URL must end with the channel's name.";

// Collects what the dialogs report. Their handlers hold a reference to it, so it must outlive
// them, and its counts add up when several dialogs share one run.
struct DialogRun {
    QStringList messages;
    int added = 0;
    int edited = 0;
};

// A dialog as the main window makes it, shown without blocking.
std::unique_ptr<TVexo_AddChannel> openDialog(TVexo_Main &w, bool editMode, DialogRun &run) {
    auto dialog = std::make_unique<TVexo_AddChannel>(
        w.fav_inifile, w.state(), control<QListWidget>(w, "chlist")->currentRow(), "justin.tv",
        "http://www.justin.tv", &w);
    dialog->EditMode = editMode;
    dialog->setMessage([&run](const QString &m) { run.messages << m; });
    QObject::connect(dialog.get(), &TVexo_AddChannel::channelAdded,
                     [&run](const QString &) { ++run.added; });
    QObject::connect(dialog.get(), &TVexo_AddChannel::channelEdited, [&run] { ++run.edited; });
    dialog->show();
    return dialog;
}

// The names come in file order, which lets the tests see a section move to the end.
QStringList sections(TVexo_Main &w) {
    QStringList out;
    w.fav_inifile.ReadSections(out);
    return out;
}

} // namespace

TEST(AddChannelDialog, TheDesignAsItOpensForAdding) {
    FavoritesFixture p("");
    DialogRun run;
    auto d = openDialog(p.w(), false, run);
    EXPECT_EQ(d->windowTitle(), "Tamsel Vexo Player - Add new channel");
    // At least the classic size; more where the captions need it.
    EXPECT_GE(d->width(), 494);
    EXPECT_GE(d->height(), 169);
    EXPECT_FALSE(d->idField->isEnabled());
    EXPECT_FALSE(d->idLabel->isEnabled());
    EXPECT_TRUE(d->addressField->isEnabled());
    EXPECT_TRUE(d->addButton->isVisible());
    EXPECT_FALSE(d->saveButton->isVisible());
    EXPECT_EQ(d->categoryChoice->count(), 17);
    EXPECT_EQ(d->categoryChoice->currentText(), "Entertainment");
    EXPECT_EQ(d->categoryChoice->itemText(16), "Other");
    EXPECT_TRUE(d->categoryChoice->isEditable());
    EXPECT_EQ(d->idField->maxLength(), 110);
    EXPECT_EQ(d->descriptionField->maxLength(), 250);
    EXPECT_EQ(d->addressField->maxLength(), 250);
    EXPECT_EQ(d->addressLabel->text(),
              "Justin.tv Channel URL :\ne.g. http://www.justin.tv/vexo_channel");
    EXPECT_EQ(d->addressField->toolTip(),
              "The URL should have the folowing format: http://www.justin.tv/channel_name");
}

TEST(AddChannelDialog, AddingChecksTheAddressAndTheDescription) {
    const struct {
        const char *address;
        const char *description;
        QString message; // empty: the channel is written
        const char *name;
    } cases[] = {
        {"http://www.justin.tv/SomeChannel#chat", "Some channel", {}, "somechannel"},
        {"justin.tv/abc/videos", "Videos", {}, "abc/videos"},
        {"http://www.JUSTIN.TV/abc", "Capitals", kAddressMessage, ""},
        {"http://www.justin.tv/abc", "   ", kDescriptionMessage, ""},
        // Both wrong: the address is named first.
        {"not an address", "", kAddressMessage, ""},
        {"", "Nothing", kAddressMessage, ""},
        {"http://www.justin.tv/", "No name", kNoChannelMessage, ""},
        {"http://www.justin.tv/#chat", "No name", kNoChannelMessage, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        FavoritesFixture p("[other]\nDescription=Other\n");
        const QByteArray before = p.f.home.read("Favorites.vexo");
        DialogRun run;
        auto d = openDialog(p.w(), false, run);
        d->addressField->setText(QString::fromUtf8(c.address));
        d->descriptionField->setText(QString::fromUtf8(c.description));
        d->categoryChoice->setEditText("My own category");
        d->addButton->click();
        if (c.message.isEmpty()) {
            EXPECT_TRUE(run.messages.isEmpty());
            EXPECT_EQ(run.added, 1);
            EXPECT_FALSE(d->isVisible());
            EXPECT_EQ(sections(p.w()), (QStringList{"other", c.name}));
            EXPECT_EQ(p.w().fav_inifile.ReadString(c.name, "Description", "?"), c.description);
            EXPECT_EQ(p.w().fav_inifile.ReadString(c.name, "Category", "?"), "My own category");
        } else {
            EXPECT_EQ(run.messages, QStringList{c.message});
            EXPECT_EQ(run.added, 0);
            EXPECT_TRUE(d->isVisible());
            EXPECT_EQ(p.f.home.read("Favorites.vexo"), before);
        }
    }
}

TEST(AddChannelDialog, AnAddedChannelShowsInTheFavoritesViewAndReplacesItsNamesake) {
    FavoritesFixture p("[SomeChannel]\nDescription=Old\nCategory=Old\n[zzz]\nDescription=Zed\n");
    TVexo_Main &w = p.w();
    w.favorites().showFavorites();
    ASSERT_EQ(p.lines(), (QStringList{"Old", "Zed"}));
    int opened = 0;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        ++opened;
        auto *d = qobject_cast<TVexo_AddChannel *>(dialog);
        ASSERT_NE(d, nullptr);
        // A message would mean the add was refused: fail, never block.
        d->setMessage([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        QTimer::singleShot(0, d, [d, &w] {
            d->addressField->setText(w.addresses().JustinSiteBase() + "/somechannel");
            d->descriptionField->setText("New title");
            d->categoryChoice->setCurrentIndex(3);
            // Enter in a field is "Add channel".
            QTest::keyClick(d->descriptionField, Qt::Key_Return);
            // Its line is chosen and says it was added (a hover elsewhere
            // may say something else later).
            EXPECT_EQ(QToolTip::text(), "Added to your favorites.");
            if (d->isVisible())
                d->close();
        });
    });
    control<QAction>(w, "Addnewchannel1")->trigger();
    EXPECT_EQ(opened, 1);
    // Entered anew although it was shown: the list holds the change.
    EXPECT_TRUE(w.state().FavoritesMode);
    EXPECT_EQ(p.lines(), (QStringList{"New title", "Zed"}));
    EXPECT_EQ(control<QListWidget>(w, "chlist")->currentRow(), 0);
    EXPECT_EQ(sections(w), (QStringList{"SomeChannel", "zzz"}));
    EXPECT_EQ(w.fav_inifile.ReadString("somechannel", "Category", ""), "Gaming");

    // From the full view the other entries open it too, and Cancel writes
    // nothing.
    const QByteArray before = p.f.home.read("Favorites.vexo");
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        ++opened;
        auto *d = qobject_cast<TVexo_AddChannel *>(dialog);
        d->setMessage([](const QString &m) { ADD_FAILURE() << m.toStdString(); });
        QTimer::singleShot(0, d, [d] {
            d->addressField->setText("http://elsewhere/x");
            d->cancelButton->click();
        });
    });
    control<QAction>(w, "Addnewchannel2")->trigger();
    control<QAction>(w, "Addnewschannel1")->trigger();
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(p.f.home.read("Favorites.vexo"), before);
}

TEST(AddChannelDialog, EnterInAFieldPressesTheDialogsOwnButton) {
    FavoritesFixture p("[one]\nDescription=One\n");
    TVexo_Main &w = p.w();
    w.favorites().showFavorites();
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    for (const bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        DialogRun run;
        auto d = openDialog(w, editing, run);
        d->addressField->setText("http://www.justin.tv/two");
        d->descriptionField->setText("Changed");
        QTest::keyClick(d->descriptionField, Qt::Key_Return);
        EXPECT_EQ(run.added, editing ? 0 : 1);
        EXPECT_EQ(run.edited, editing ? 1 : 0);
        EXPECT_TRUE(run.messages.isEmpty()) << run.messages.join(' ').toStdString();
        EXPECT_FALSE(d->isVisible());
    }
}

TEST(AddChannelDialog, EditingRenamesMergesAndMovesTheSectionToTheEnd) {
    FavoritesFixture p("[one]\nDescription=One\nCategory=Gaming\n"
                       "[two]\nDescription=Two\nCategory=Music\n"
                       "[three]\nDescription=Three\n");
    TVexo_Main &w = p.w();
    w.favorites().showFavorites();
    ASSERT_EQ(p.names(), (QStringList{"one", "three", "two"}));

    // Unchanged: the section is written anew at the end.
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    DialogRun run;
    auto d = openDialog(w, true, run);
    EXPECT_EQ(d->windowTitle(), "Tamsel Vexo Player - Editing channel");
    EXPECT_TRUE(d->saveButton->isVisible());
    EXPECT_FALSE(d->addButton->isVisible());
    EXPECT_TRUE(d->idField->isEnabled());
    EXPECT_FALSE(d->addressField->isEnabled());
    EXPECT_EQ(d->idField->text(), "one");
    EXPECT_EQ(d->descriptionField->text(), "One");
    EXPECT_EQ(d->categoryChoice->currentText(), "Gaming");
    EXPECT_EQ(TVexo_AddChannel::EditedChannel, "one");
    d->saveButton->click();
    EXPECT_EQ(run.edited, 1);
    EXPECT_EQ(sections(w), (QStringList{"two", "three", "one"}));

    // A blank description is taken when editing; a blank name is not.
    control<QListWidget>(w, "chlist")->setCurrentRow(1); // three
    d = openDialog(w, true, run);
    d->idField->setText("  ");
    d->saveButton->click();
    EXPECT_EQ(run.messages, QStringList{"Please enter a Channel ID."});
    d->idField->setText("renamed");
    d->descriptionField->setText("   ");
    d->saveButton->click();
    EXPECT_EQ(sections(w), (QStringList{"two", "one", "renamed"}));

    // Renaming onto another favorite merges the two.
    w.favorites().loadFavorites();
    const int row = static_cast<int>(p.names().indexOf("two"));
    control<QListWidget>(w, "chlist")->setCurrentRow(row);
    d = openDialog(w, true, run);
    d->idField->setText("ONE");
    d->saveButton->click();
    EXPECT_EQ(sections(w), (QStringList{"one", "renamed"}));
    EXPECT_EQ(w.fav_inifile.ReadString("one", "Description", ""), "Two");
    EXPECT_EQ(w.fav_inifile.ReadString("one", "Category", ""), "Music");
}

TEST(AddChannelDialog, EditIsOfferedOnlyForASelectedFavorite) {
    FavoritesFixture p("[one]\nDescription=One\n");
    TVexo_Main &w = p.w();
    w.favorites().showFavorites();
    int opened = 0;
    w.favorites().setDialogObserver([&](QDialog *dialog) {
        ++opened;
        auto *d = qobject_cast<TVexo_AddChannel *>(dialog);
        QTimer::singleShot(0, d, [d] {
            EXPECT_EQ(d->idField->text(), "one");
            d->close();
        });
    });
    control<QListWidget>(w, "chlist")->setCurrentRow(-1);
    control<QAction>(w, "Editchannel1")->trigger();
    EXPECT_EQ(opened, 0);
    control<QListWidget>(w, "chlist")->setCurrentRow(0);
    control<QAction>(w, "Editchannel1")->trigger();
    EXPECT_EQ(opened, 1);
}
