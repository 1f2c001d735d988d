#pragma once

#include <QObject>

#include <functional>

class AddressTable;
class ChannelLines;
class ListPages;
class ConfigStore;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QTimer;
class QWidget;
class VexoHttpClient;
struct MainState;

struct VeetleListControls {
    QWidget *window; // the notices' parent
    QComboBox *categoryBox;
    QComboBox *orderBox;
    QCheckBox *hdOnlyBox;
    ChannelLines *lines;
    QLabel *failureNotice; // says a load failed, and how to try again
    QFrame *waitBox;
    ListPages *pages;
    QMenu *listMenu;
};

// The Veetle list: the listing download and its 180-second cache, the
// category and HD filters, the five orders and the list lines.
class VeetleListRoom : public QObject {
    Q_OBJECT
public:
    VeetleListRoom(VeetleListControls ui, MainState &state, ConfigStore &config,
                   const AddressTable &addresses, VexoHttpClient &http, QObject *parent = nullptr);
    // The pause before a list load ("timer_veetle_load"); the window lists
    // it among its components.
    QTimer *loadTimer() const { return loadTimer_; }

    // The stored category, order and HD filter (the list loads when its
    // page first shows).
    void restore();
    // The order's entries in the language now chosen.
    void retranslate();
    void chooseCategory();
    void chooseOrder();
    void toggleHdOnly();
    void pageShown();
    void loadAfterPause();

    // The busy flag, kept in the category list's "Tag" as the product does.
    bool busy() const;
    // The local clock in Unix seconds; tests set their own.
    void setClock(std::function<qint64()> clock) { clock_ = std::move(clock); }
    // How the HD notice is shown; a message box unless replaced.
    void setNotice(std::function<void(const QString &)> notice) { notice_ = std::move(notice); }

signals:
    void topChannelsRequested();     // the Veetle preview
    void troubleshootingRequested(); // the troubleshooting page

private:
    static QString failureText();
    // The load timer's own interval: the latest moment of a first load.
    int latestLoadMs_ = 500;
    void setBusy(bool busy);
    void selectPlayingChannel();
    // A load that got no listing: the list keeps what it had, and the
    // panel says why and what to do.
    void loadFailed();

    VeetleListControls ui_;
    QTimer *loadTimer_ = nullptr;
    MainState &state_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    VexoHttpClient &http_;
    std::function<qint64()> clock_;
    std::function<void(const QString &)> notice_;
};
