#pragma once

#include <QObject>

#include <functional>

class ConfigStore;
class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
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
};

// The favorites: "Favorites.vexo" through the window's ini control, loading
// it into the Justin.tv list, adding and removing, and switching the list
// between all channels and favorites.
class FavoritesRoom : public QObject {
    Q_OBJECT
public:
    FavoritesRoom(FavoritesControls ui, MainState &state, TKorvel_IniCtrl &favorites,
                  QObject *parent = nullptr);

    void LoadFavorites();
    void MenuItem39Click();
    void RemovefromFavorites1Click();
    void Panel1Click();
    void MenuItem8Click();
    void MenuItem6Click();
    void ListadePrograme1Click();
    void PopupMenu3Popup();

    // How the duplicate message is shown; a message box unless replaced.
    void setMessage(std::function<void(const QString &)> message) { message_ = std::move(message); }

signals:
    void topChannelsRequested(); // ShowJustinTopChannels
    void fullListRequested();    // ComboBox1Change
    // The user switched the view (the stored view is then the current one).
    void viewSwitched();

private:
    FavoritesControls ui_;
    MainState &state_;
    TKorvel_IniCtrl &favorites_;
    std::function<void(const QString &)> message_;
};
