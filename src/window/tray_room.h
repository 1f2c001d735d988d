#pragma once

#include <QObject>
#include <QString>

#include <functional>

class AddressTable;
class ConfigStore;
class QAction;
class QDialog;
class QMenu;
class QSystemTrayIcon;
class QWidget;

struct TrayControls {
    QWidget *window;
    QMenu *trayMenu;
    QAction *showEntry;
    QAction *fullModeEntry; // "Full Mode"
    QAction *aboutEntry;    // "&About ..."
    QAction *minimizeEntry; // "&Minimize"
    QAction *closeEntry;    // "Close"
};

// The notification-area icon for the whole run, its menu, the silent
// start, minimising, the first-minimise balloon and the about box.
class TrayRoom : public QObject {
    Q_OBJECT
public:
    TrayRoom(TrayControls ui, ConfigStore &config, const AddressTable &addresses,
             QObject *parent = nullptr);
    ~TrayRoom() override;

    // Whether the window shows at start: not for a silent start, unless the
    // desktop has no notification area to come back from.
    bool startInTray(bool silent);
    void showWindow();
    void minimizeToTray();
    void windowMinimized();
    void showAbout();

    // A favorite went live and the desktop has no notifications: the
    // balloon says so, and a click on it asks to watch `channel`.
    void showLiveBalloon(const QString &channel, const QString &summary, const QString &body);

signals:
    void fullModeRequested();
    void watchRequested(const QString &channel);

public:
    // Before the window's menus go: the icon lets go of its menu and hides.
    void letGo();

    // Replaceable for tests: whether the desktop has a notification area,
    // how a balloon is shown, and a look at each about box before it shows.
    void setTrayAvailable(std::function<bool()> f) { trayAvailable_ = std::move(f); }
    void setBalloon(std::function<void(const QString &title, const QString &text)> f) {
        balloon_ = std::move(f);
    }
    void setDialogObserver(std::function<void(QDialog *)> f) { dialogObserver_ = std::move(f); }

private:
    QSystemTrayIcon *CoolTrayIcon1 = nullptr;
    TrayControls ui_;
    ConfigStore &config_;
    const AddressTable &addresses_;
    std::function<bool()> trayAvailable_;
    std::function<void(const QString &, const QString &)> balloon_;
    std::function<void(QDialog *)> dialogObserver_;
    // The channel of the live balloon showing (empty: another balloon).
    QString balloonChannel_;
};
