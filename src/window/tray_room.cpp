#include "window/tray_room.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/log.h"
#include "core/outside_text.h"
#include "core/product_name.h"
#include "ui/app_icon.h"
#include "ui/language.h"
#include "window/about_box.h"

#include <QAction>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QWidget>

#include <utility>

TrayRoom::TrayRoom(TrayControls ui, ConfigStore &config, const AddressTable &addresses,
                   QObject *parent)
    : QObject(parent), ui_(ui), config_(config), addresses_(addresses), trayAvailable_([] {
          // VEXO_TRAY_AVAILABLE=1/0 stands in for the desktop's answer (the
          // offscreen platform of the tests has no notification area).
          const QByteArray forced = qgetenv("VEXO_TRAY_AVAILABLE");
          if (!forced.isEmpty())
              return forced != "0";
          return QSystemTrayIcon::isSystemTrayAvailable();
      }) {
    CoolTrayIcon1 = new QSystemTrayIcon(VexoAppIcon(), this);
    CoolTrayIcon1->setObjectName(QStringLiteral("CoolTrayIcon1"));
    CoolTrayIcon1->setToolTip(QLatin1String(kProductName));
    CoolTrayIcon1->setContextMenu(ui_.trayMenu);
    balloon_ = [this](const QString &title, const QString &text) {
        CoolTrayIcon1->showMessage(title, text, QSystemTrayIcon::Information, 10000);
    };
    // A double-click runs the menu's default entry.
    connect(
        CoolTrayIcon1, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) {
            // Desktops that report only single clicks (the D-Bus
            // notification area) bring the window back on a click.
            if ((reason == QSystemTrayIcon::DoubleClick || reason == QSystemTrayIcon::Trigger) &&
                ui_.trayMenu->defaultAction())
                ui_.trayMenu->defaultAction()->trigger();
        });
    CoolTrayIcon1->show();
    connect(CoolTrayIcon1, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!balloonChannel_.isEmpty())
            emit watchRequested(std::exchange(balloonChannel_, QString()));
    });
    connect(ui_.showEntry, &QAction::triggered, this, &TrayRoom::showWindow);
    connect(ui_.fullModeEntry, &QAction::triggered, this, &TrayRoom::fullModeRequested);
    connect(ui_.aboutEntry, &QAction::triggered, this, &TrayRoom::showAbout);
    connect(ui_.minimizeEntry, &QAction::triggered, this, &TrayRoom::minimizeToTray);
    connect(ui_.closeEntry, &QAction::triggered, ui_.window, &QWidget::close);
}

TrayRoom::~TrayRoom() {
    CoolTrayIcon1->hide();
}

bool TrayRoom::startInTray(bool silent) {
    if (!silent)
        return true;
    if (!trayAvailable_()) {
        // Hidden with nothing to bring it back would leave the user stuck.
        WriteLog(
            QStringLiteral("Inf - Silent start asked, but the desktop has no notification area: "
                           "the window is shown."));
        return true;
    }
    return false;
}

void TrayRoom::showWindow() {
    QWidget *w = ui_.window;
    if (w->isMinimized())
        w->showNormal();
    else
        w->show();
    w->raise();
    w->activateWindow();
}

void TrayRoom::minimizeToTray() {
    // The program's own minimise: no balloon.
    ui_.window->showMinimized();
}

void TrayRoom::windowMinimized() {
    if (config_.ReadBoolean(ConfigKeys::Message, false))
        return;
    // No icon to show it on: the hint is kept for a desktop that has one.
    if (!trayAvailable_())
        return;
    // clang-format off
    const QString translated = Translate(QStringLiteral("has minimized to the systray for faster access on next use. DoubleClick on this icon to open"));
    // clang-format on
    // A language file is anyone's to write: its text is shown as any outside
    // text is.
    const QString message = TextForDesktop(translated);
    const QString text = QLatin1String(kProductName) + QLatin1Char(' ') + message +
                         QLatin1Char(' ') + QLatin1String(kProductName) + QLatin1Char('.');
    balloonChannel_.clear();
    balloon_(QString::fromLatin1(kProductName).left(63), text.left(255));
    config_.WriteBoolean(ConfigKeys::Message, true);
}

void TrayRoom::showLiveBalloon(const QString &channel, const QString &summary,
                               const QString &body) {
    if (!trayAvailable_()) {
        WriteLog(QStringLiteral("Inf - No notification area for: ") + summary);
        return;
    }
    balloonChannel_ = channel;
    // The lengths a balloon has always been given.
    balloon_(summary.left(63), body.left(255));
}

void TrayRoom::showAbout() {
    TAboutBox box(addresses_, ui_.window);
    box.pages->setCurrentIndex(0);
    if (dialogObserver_)
        dialogObserver_(&box);
    box.exec();
}

void TrayRoom::letGo() {
    CoolTrayIcon1->setContextMenu(nullptr);
    CoolTrayIcon1->hide();
}
