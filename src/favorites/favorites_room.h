#pragma once

#include <QList>
#include <QObject>

#include <functional>

class AddressTable;
class ConfigStore;
class QDialog;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QToolButton;
class TKorvel_IniCtrl;
struct MainState;

struct FavoritesControls {
    QListWidget *chlist;
    QLabel *Label3;
    QComboBox *ComboBox1;
    QFrame *Panel8;
    QFrame *Wait_Panel;
    QMenu *PopupMenu4;
    QAction *ListadePrograme1;
    QAction *MenuItem39;
    QAction *RemovefromFavorites1;
    QAction *Editchannel1;
    // The list header (a click opens its view menu) and its menu button.
    QWidget *Panel1;
    QToolButton *SpeedButton2;
    QMenu *PopupMenu3;           // the list's context menu
    QAction *MenuItem6;          // "All Channels List"
    QAction *MenuItem8;          // "Favorite Channels"
    QList<QAction *> addEntries; // "Add new channel", in each menu
    QAction *Search1;
};

// The favorites: "Favorites.vexo" through the window's ini control, loading
// it into the Justin.tv list, adding and removing, and switching the list
// between all channels and favorites.
class FavoritesRoom : public QObject {
    Q_OBJECT
public:
    FavoritesRoom(FavoritesControls ui, MainState &state, TKorvel_IniCtrl &favorites,
                  const AddressTable &addresses, QObject *parent = nullptr);

    void LoadFavorites();
    void MenuItem39Click();
    void RemovefromFavorites1Click();
    void Panel1Click();
    void MenuItem8Click();
    void MenuItem6Click();
    void ListadePrograme1Click();
    void PopupMenu3Popup();
    void Addnewchannel1Click();
    void Editchannel1Click();
    void Search1Click();

    // How the duplicate message is shown; a message box unless replaced.
    void setMessage(std::function<void(const QString &)> message) { message_ = std::move(message); }
    // Called with each dialog (add/edit, search) just before it is shown
    // modally; tests drive the dialog from here.
    void setDialogObserver(std::function<void(QDialog *)> observer) {
        dialogObserver_ = std::move(observer);
    }

signals:
    void topChannelsRequested(); // ShowJustinTopChannels
    void fullListRequested();    // ComboBox1Change
    // The user switched the view (the stored view is then the current one).
    void viewSwitched();
    // The search window asks to play a result (channel name, its title).
    void searchResultPlayRequested(const QString &name, const QString &title);
    // The user added a favorite where the list showing them cannot be seen.
    void justinPageWanted();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FavoritesControls ui_;
    MainState &state_;
    void showModal(QDialog *dialog);

    TKorvel_IniCtrl &favorites_;
    const AddressTable &addresses_;
    std::function<void(const QString &)> message_;
    std::function<void(QDialog *)> dialogObserver_;
};
