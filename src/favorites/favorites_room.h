#pragma once

#include "core/justin_channel.h"
#include "justin/justin_stream_list.h"
#include "ui/channel_line.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <functional>

class AddressTable;
class ChannelLines;
class ConfigStore;
class QDialog;
class QAction;
class QLabel;
class QMenu;
class QToolButton;
class QWidget;
class TKorvel_IniCtrl;
struct MainState;

// How a favorite's line reads: a live one wears our mark before its title
// and its viewers beside it; a screen reader hears that it is live.
ChannelLine FavoriteLineFor(const JustinChannel &favorite, const LiveStream *live);

struct FavoritesControls {
    QWidget *window; // the dialogs' and messages' parent
    ChannelLines *lines;
    QLabel *listTitle;
    // The Justin.tv category chosen, which an added channel is filed under.
    std::function<QString()> justinCategory;
    QMenu *viewMenu;
    QAction *favoritesEntry;
    QAction *addToFavorites;
    QAction *removeFromFavorites;
    QAction *editEntry;
    // The list header (a click opens its view menu) and its menu button.
    QWidget *listHeader;
    QToolButton *viewMenuButton;
    QMenu *listMenu;
    QAction *allChannelsEntry;   // "All Channels List"
    QAction *favoritesViewEntry; // "Favorite Channels"
    QList<QAction *> addEntries; // "Add new channel", in each menu
    QAction *searchEntry;
};

// The favorites: "Favorites.vexo" through the window's ini control, loading
// it into the Justin.tv list, adding and removing, and switching the list
// between all channels and favorites, the view shown kept from one run to
// the next.
class FavoritesRoom : public QObject {
    Q_OBJECT
public:
    FavoritesRoom(FavoritesControls ui, MainState &state, TKorvel_IniCtrl &favorites,
                  const AddressTable &addresses, ConfigStore &config, QObject *parent = nullptr);

    // The view stored at the last close comes back at the start; true when
    // the favorites are then shown (their page is then to be brought forward).
    bool restoreView();
    // The view shown is stored at the close, unless the stored one could
    // not be entered and nothing has switched the view since: the stored
    // value is then kept as it was read.
    void storeView();

    void loadFavorites();
    void addSelectedChannel();
    void removeSelectedChannel();
    void showViewMenu();
    void showFavorites();
    // The list's title names the view shown, in the language shown.
    void captionList();
    void showAllChannels();
    // "Favorite Channels" (F): the favorites, on the Justin.tv page brought
    // forward, whichever view or page was in sight.
    void showFavoritesInSight();
    void fitListMenu();
    void addChannel();
    void editSelectedChannel();
    void search();

    // The live check's answer: in the favorites view the live favorites are
    // marked and come first, the rest after them in their own order.
    void markLive(const LiveStreams &live);
    // "Watch" on a notice: the favorite plays (its line chosen when the
    // favorites show).
    void watch(const QString &name);

    // How the duplicate message is shown; a message box unless replaced.
    void setMessage(std::function<void(const QString &)> message) { message_ = std::move(message); }
    // Called with each dialog (add/edit, search) just before it is shown
    // modally; tests drive the dialog from here.
    void setDialogObserver(std::function<void(QDialog *)> observer) {
        dialogObserver_ = std::move(observer);
    }

signals:
    void topChannelsRequested(); // the Justin.tv preview
    void fullListRequested();    // the category shown downloads again
    // The view switched (the stored view is then the current one, and the
    // Justin.tv list's choices follow it).
    void viewSwitched();
    // The search window asks to play a result (channel name, its title).
    void searchResultPlayRequested(const QString &name, const QString &title);
    // The search window's "Stop".
    void stopRequested();
    // The user added a favorite where the list showing them cannot be seen.
    void justinPageWanted();
    // The favorites view was entered: its marks want a fresh check.
    void liveCheckWanted();
    // A favorite to play (channel name, its title).
    void playRequested(const QString &name, const QString &title);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FavoritesControls ui_;
    MainState &state_;
    void showModal(QDialog *dialog);
    // The favorite just added, chosen in the list, says it was added.
    void confirmAdded(const QString &name);
    // The lines of the favorites in the order the marks give them; false
    // when the lines already read so.
    bool arrangeFavorites();

    TKorvel_IniCtrl &favorites_;
    const AddressTable &addresses_;
    ConfigStore &config_;
    bool viewNotRestored_ = false;
    // The favorites as the file orders them, and what the last check found.
    JustinChannels fileOrder_;
    LiveStreams live_;
    QStringList shownLooks_; // how each line read when last filled, to leave an unchanged list be
    // A dialog holds a line's place: the marks wait for it to close.
    bool modalOpen_ = false;
    bool marksWaiting_ = false;
    std::function<void(const QString &)> message_;
    std::function<void(QDialog *)> dialogObserver_;
};
