#include "shell/display_room.h"

#include "components/app_settings.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

DisplayRoom::DisplayRoom(DisplayControls ui, MainState &state, ConfigStore &config, QObject *parent)
    : QObject(parent), ui_(ui), state_(state), config_(config), mover_([this] {
          // The window system moves the window with the pressed button (X11
          // and Wayland alike).
          return ui_.window->windowHandle()->startSystemMove();
      }) {
    // Keys: the window sees them before whichever control has the focus.
    // (It sees the presses on the player area and the button bar too.)
    qApp->installEventFilter(this);
    connect(ui_.PopupMenu1, &QMenu::aboutToHide, this, [this] {
        ui_.MenuItem21->setVisible(true);
        ui_.MenuItem22->setVisible(true);
    });
    connect(ui_.VFrame1, &QAction::triggered, this, &DisplayRoom::VFrame1Click);
    connect(ui_.CompactMode1, &QAction::triggered, this, &DisplayRoom::CompactMode1Click);
    connect(ui_.FullMode1, &QAction::triggered, this, &DisplayRoom::FullMode1Click);
    connect(ui_.AlwaysonTop1, &QAction::triggered, this, &DisplayRoom::AlwaysonTop1Click);
    connect(ui_.settings_button, &QPushButton::clicked, this, &DisplayRoom::settings_buttonClick);
    connect(ui_.N320x2401, &QAction::triggered, this, &DisplayRoom::N320x2401Click);
    connect(ui_.N384x1, &QAction::triggered, this, &DisplayRoom::N384x1Click);
    connect(ui_.N640x4801, &QAction::triggered, this, &DisplayRoom::N640x4801Click);
    connect(ui_.N768x5681, &QAction::triggered, this, &DisplayRoom::N768x5681Click);
    connect(ui_.MenuItem21, &QAction::triggered, this, &DisplayRoom::minimizeRequested);
    connect(ui_.MenuItem22, &QAction::triggered, ui_.window, &QWidget::close);
    connect(ui_.MenuItem20, &QAction::triggered, this, &DisplayRoom::aboutRequested);
    // (The player area asks through its stage.)
    ui_.Panel2->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui_.Panel2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { showMenu(ui_.Panel2->mapToGlobal(pos)); });
}

void DisplayRoom::showMenu(const QPoint &globalPos) {
    ui_.PopupMenu1->popup(globalPos);
}

void DisplayRoom::restoreMode(int mode) {
    switch (mode) {
    case 0:
        ui_.FullMode1->setChecked(true);
        break;
    case 1:
        ui_.CompactMode1->setChecked(true);
        ui_.window->setMinimumSize(310, 275);
        // A thin border without the caption bar.
        ui_.window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint);
        ui_.Panel2->show();
        break;
    case 2:
        ui_.VFrame1->setChecked(true);
        ui_.window->setMinimumSize(240, 180);
        ui_.Panel2->hide();
        break;
    default:
        break;
    }
}

DisplayMode DisplayRoom::mode() const {
    if (ui_.FullMode1->isChecked())
        return DisplayMode::Full;
    if (ui_.CompactMode1->isChecked())
        return DisplayMode::Compact;
    if (ui_.VFrame1->isChecked())
        return DisplayMode::Frame;
    return DisplayMode::None;
}

void DisplayRoom::chooseMode(DisplayMode mode) {
    config_.WriteInteger(ConfigKeys::DisplayMode, int(mode));
    if (mode == DisplayMode::Frame) {
        ui_.window->setMinimumHeight(180);
        ui_.window->setMinimumWidth(240);
    } else {
        ui_.window->setMinimumHeight(275);
        ui_.window->setMinimumWidth(310);
    }
    if (mode == DisplayMode::Full)
        ShowCaption();
    if (state_.SkinsEnabled)
        emit skinRefreshRequested();
    ui_.Panel2->setVisible(mode != DisplayMode::Frame);
    QAction *item = mode == DisplayMode::Frame     ? ui_.VFrame1
                    : mode == DisplayMode::Compact ? ui_.CompactMode1
                                                   : ui_.FullMode1;
    item->setChecked(true);
}

void DisplayRoom::VFrame1Click() {
    chooseMode(DisplayMode::Frame);
}
void DisplayRoom::CompactMode1Click() {
    chooseMode(DisplayMode::Compact);
}
void DisplayRoom::FullMode1Click() {
    chooseMode(DisplayMode::Full);
}

void DisplayRoom::ShowCaption() {
    QWidget *w = ui_.window;
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return; // no border at all
    if (!(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint))
        return; // the caption is there
    if (flags & Qt::MSWindowsFixedSizeDialogHint)
        return; // only a sizeable border gets its caption back
    SetWindowFlagsInPlace(w, (flags & Qt::WindowStaysOnTopHint) | Qt::Window);
}

void DisplayRoom::AlwaysonTop1Click() {
    // The action has flipped its own check mark already.
    const bool on = ui_.AlwaysonTop1->isChecked();
    config_.WriteBoolean(ConfigKeys::AlwaysOnTop, on);
    emit topMostRequested(on);
}

void DisplayRoom::setWindowSize(const QSize &size) {
    QWidget *w = ui_.window;
    const QSize outer = FixedWindowSize(size, ui_.Panel3->isVisible(), ui_.Panel3->width());
    const QSize frame = w->frameGeometry().size() - w->size();
    w->resize(outer - frame);
}

bool DisplayRoom::FormKeyDown(QKeyEvent *event) {
    const WindowKeyAction action = DecideWindowKey(event->key(), event->modifiers(),
                                                   event->modifiers() & Qt::KeypadModifier, mode());
    switch (action) {
    case WindowKeyAction::None:
        return false;
    case WindowKeyAction::Size320x240:
        N320x2401Click();
        break;
    case WindowKeyAction::Size384x288:
        N384x1Click();
        break;
    case WindowKeyAction::Size640x480:
        N640x4801Click();
        break;
    case WindowKeyAction::Size800x600:
        N768x5681Click();
        break;
    case WindowKeyAction::ToggleList:
        emit listToggleRequested();
        break;
    case WindowKeyAction::Search:
        emit searchRequested();
        break;
    case WindowKeyAction::ToggleChat:
        emit chatToggleRequested();
        break;
    case WindowKeyAction::FullMode:
        ui_.FullMode1->setChecked(true);
        FullMode1Click();
        break;
    case WindowKeyAction::FrameMode:
        ui_.VFrame1->setChecked(true);
        VFrame1Click();
        break;
    }
    return true;
}

bool DisplayRoom::display_panelMouseDown() {
    QWidget *w = ui_.window;
    if (w->isMaximized() || w->isFullScreen() || !w->windowHandle())
        return false;
    return mover_();
}

bool DisplayRoom::insideWebView(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->inherits("QWebEngineView"))
            return true;
    return false;
}

void DisplayRoom::settings_buttonClick() {
    ui_.MenuItem21->setVisible(false);
    ui_.MenuItem22->setVisible(false);
    ui_.PopupMenu1->popup(ui_.settings_button->mapToGlobal(QPoint(5, 25)));
}

bool DisplayRoom::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        // Text typed into a page (the chat) is the page's, not the window's,
        // also when the page lets the key travel on: the engine then sends a
        // copy of it to the view's parent, from inside its own work, where a
        // key that opens a dialog would hold up every page until the dialog
        // closed. The focus is still in the page then.
        // A key that a view did not take travels on to its parents as the
        // same event.
        if (widget && insideWebView(widget)) {
            pageKey_ = event;
            pageWidget_ = widget;
        }
        const bool travelling = event == pageKey_ && pageWidget_ && widget &&
                                (widget == pageWidget_ || widget->isAncestorOf(pageWidget_));
        const QWidget *focus = QApplication::focusWidget();
        const bool fromPage = travelling || (focus && insideWebView(focus));
        if (widget && widget->window() == ui_.window && !fromPage) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (FormKeyDown(key))
                return true;
            // The favorites entry's own shortcut, from any other control.
            if (key->key() == Qt::Key_F && !(key->modifiers() & ~Qt::KeypadModifier) &&
                ui_.FavoritesEntry) {
                ui_.FavoritesEntry->trigger();
                return true;
            }
        }
    }
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == ui_.display_panel || watched == ui_.Label1 || watched == ui_.Panel2) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton && display_panelMouseDown())
        return true;
    return QObject::eventFilter(watched, event);
}
