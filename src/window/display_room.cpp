#include "window/display_room.h"

#include "components/app_settings.h"

#include "core/config_keys.h"
#include "core/config_store.h"
#include "core/main_state.h"
#include "window/key_list_window.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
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
    connect(ui_.windowMenu, &QMenu::aboutToHide, this, [this] {
        ui_.minimizeEntry->setVisible(true);
        ui_.closeEntry->setVisible(true);
    });
    connect(ui_.frameModeEntry, &QAction::triggered, this, &DisplayRoom::frameMode);
    connect(ui_.compactModeEntry, &QAction::triggered, this, &DisplayRoom::compactMode);
    connect(ui_.fullModeEntry, &QAction::triggered, this, &DisplayRoom::fullMode);
    connect(ui_.alwaysOnTopEntry, &QAction::triggered, this, &DisplayRoom::toggleAlwaysOnTop);
    connect(ui_.settingsButton, &QPushButton::clicked, this, &DisplayRoom::showSettingsMenu);
    connect(ui_.size320Entry, &QAction::triggered, this, &DisplayRoom::size320x240);
    connect(ui_.size384Entry, &QAction::triggered, this, &DisplayRoom::size384x288);
    connect(ui_.size640Entry, &QAction::triggered, this, &DisplayRoom::size640x480);
    connect(ui_.size800Entry, &QAction::triggered, this, &DisplayRoom::size800x600);
    connect(ui_.minimizeEntry, &QAction::triggered, this, &DisplayRoom::minimizeRequested);
    connect(ui_.closeEntry, &QAction::triggered, ui_.window, &QWidget::close);
    connect(ui_.aboutEntry, &QAction::triggered, this, &DisplayRoom::aboutRequested);
    connect(ui_.keyListEntry, &QAction::triggered, this, &DisplayRoom::showKeyList);
}

void DisplayRoom::showMenu(const QPoint &globalPos) {
    ui_.windowMenu->popup(globalPos);
}

void DisplayRoom::restoreMode(int mode) {
    switch (mode) {
    case 0:
        ui_.fullModeEntry->setChecked(true);
        break;
    case 1:
        ui_.compactModeEntry->setChecked(true);
        ui_.window->setMinimumSize(310, 275);
        // A thin border without the caption bar.
        ui_.frame->SetFrame(Qt::Window | Qt::CustomizeWindowHint);
        emit buttonBarWanted(true);
        break;
    case 2:
        ui_.frameModeEntry->setChecked(true);
        ui_.window->setMinimumSize(240, 180);
        emit buttonBarWanted(false);
        break;
    default:
        break;
    }
}

DisplayMode DisplayRoom::mode() const {
    if (ui_.fullModeEntry->isChecked())
        return DisplayMode::Full;
    if (ui_.compactModeEntry->isChecked())
        return DisplayMode::Compact;
    if (ui_.frameModeEntry->isChecked())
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
        showCaption();
    if (state_.SkinsEnabled)
        emit skinRefreshRequested();
    emit buttonBarWanted(mode != DisplayMode::Frame);
    QAction *item = mode == DisplayMode::Frame     ? ui_.frameModeEntry
                    : mode == DisplayMode::Compact ? ui_.compactModeEntry
                                                   : ui_.fullModeEntry;
    item->setChecked(true);
}

void DisplayRoom::frameMode() {
    chooseMode(DisplayMode::Frame);
}
void DisplayRoom::compactMode() {
    chooseMode(DisplayMode::Compact);
}
void DisplayRoom::fullMode() {
    chooseMode(DisplayMode::Full);
}

void DisplayRoom::showCaption() {
    QWidget *w = ui_.window;
    const Qt::WindowFlags flags = w->windowFlags();
    if (flags & Qt::FramelessWindowHint)
        return; // no border at all
    if (!(flags & Qt::CustomizeWindowHint) || (flags & Qt::WindowTitleHint))
        return; // the caption is there
    if (flags & Qt::MSWindowsFixedSizeDialogHint)
        return; // only a sizeable border gets its caption back
    ui_.frame->SetFrame(Qt::Window);
}

void DisplayRoom::toggleAlwaysOnTop() {
    // The action has flipped its own check mark already.
    const bool on = ui_.alwaysOnTopEntry->isChecked();
    config_.WriteBoolean(ConfigKeys::AlwaysOnTop, on);
    ui_.frame->SetTopMost(on);
}

void DisplayRoom::restoreAlwaysOnTop() {
    markAlwaysOnTop(config_.ReadBoolean(ConfigKeys::AlwaysOnTop, false));
    applyAlwaysOnTop();
}

void DisplayRoom::applyAlwaysOnTop() {
    ui_.frame->SetTopMost(alwaysOnTop());
}

void DisplayRoom::markAlwaysOnTop(bool on) {
    ui_.alwaysOnTopEntry->setChecked(on);
}

bool DisplayRoom::alwaysOnTop() const {
    return ui_.alwaysOnTopEntry->isChecked();
}

void DisplayRoom::setWindowSize(const QSize &size) {
    QWidget *w = ui_.window;
    const int list = ui_.shownListWidth();
    const QSize outer = FixedWindowSize(size, list > 0, list);
    const QSize frame = w->frameGeometry().size() - w->size();
    w->resize(outer - frame);
}

bool DisplayRoom::handleKey(QKeyEvent *event) {
    // The key table says which keys are the window's; what the list of keys
    // shows is what acts here.
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const KeyAction action =
        DecideKey(KeyScope::Window, event->key(), event->modifiers(), keypad, mode());
    switch (action) {
    case KeyAction::Size320x240:
        size320x240();
        return true;
    case KeyAction::Size384x288:
        size384x288();
        return true;
    case KeyAction::Size640x480:
        size640x480();
        return true;
    case KeyAction::Size800x600:
        size800x600();
        return true;
    case KeyAction::ToggleList:
        emit listToggleRequested();
        return true;
    case KeyAction::Search:
        emit searchRequested();
        return true;
    case KeyAction::FocusFilter:
        emit filterFocusRequested();
        return true;
    case KeyAction::ToggleChat:
        emit chatToggleRequested();
        return true;
    case KeyAction::SwitchFrameFull:
        if (mode() == DisplayMode::Frame) {
            ui_.fullModeEntry->setChecked(true);
            fullMode();
        } else {
            ui_.frameModeEntry->setChecked(true);
            frameMode();
        }
        return true;
    case KeyAction::ShowKeyList:
        showKeyList();
        return true;
    case KeyAction::ToggleMute:
    case KeyAction::VolumeUp:
    case KeyAction::VolumeDown:
        emit soundKeyPressed(action);
        return true;
    default:
        break;
    }
    // The favorites entry's own shortcut, from any control (the menu's
    // shortcut alone would not reach a page).
    if (DecideKey(KeyScope::Menu, event->key(), event->modifiers(), keypad, mode()) ==
        KeyAction::ToggleFavorites) {
        emit favoritesViewRequested();
        return true;
    }
    return false;
}

void DisplayRoom::showKeyList() {
    if (!keyList_) {
        keyList_ = new KeyListWindow(ui_.window);
        keyList_->setAttribute(Qt::WA_DeleteOnClose);
    }
    keyList_->show();
    keyList_->raise();
    keyList_->activateWindow();
}

bool DisplayRoom::startWindowMove() {
    QWidget *w = ui_.window;
    if (w->isMaximized() || w->isFullScreen() || !w->windowHandle())
        return false;
    return mover_();
}

bool DisplayRoom::isTextField(const QWidget *widget) {
    if (const auto *line = qobject_cast<const QLineEdit *>(widget))
        return !line->isReadOnly();
    if (const auto *text = qobject_cast<const QTextEdit *>(widget))
        return !text->isReadOnly();
    if (const auto *plain = qobject_cast<const QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

bool DisplayRoom::insideWebView(const QWidget *widget) {
    for (const QWidget *w = widget; w; w = w->parentWidget())
        if (w->inherits("QWebEngineView"))
            return true;
    return false;
}

void DisplayRoom::showSettingsMenu() {
    ui_.minimizeEntry->setVisible(false);
    ui_.closeEntry->setVisible(false);
    ui_.windowMenu->popup(ui_.settingsButton->mapToGlobal(QPoint(5, 25)));
}

bool DisplayRoom::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->window() == ui_.window && judgeKey(widget, event))
            return true;
    }
    if (followBackgroundDrag(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool DisplayRoom::judgeKey(QWidget *widget, QEvent *event) {
    // A key pressed while a page has the focus first reaches the view's
    // input widget, from the event loop like any other key: it is judged
    // there. What a page did not take comes back later, to the view's
    // parents: as the same event, or as the engine's copy sent from inside
    // its own work, where a key that opens a dialog would hold up every
    // page until the dialog closed. Neither is judged again.
    const QWidget *focus = QApplication::focusWidget();
    if (!insideWebView(widget)) {
        const bool travelling = event == pageKey_ && pageWidget_ &&
                                (widget == pageWidget_ || widget->isAncestorOf(pageWidget_));
        if (travelling || (focus && insideWebView(focus)))
            return false;
    } else {
        pageKey_ = event;
        pageWidget_ = widget;
    }
    auto *key = static_cast<QKeyEvent *>(event);
    // Text typed into a page's field is the field's: the engine tells the
    // view's input widget whether an editable element (in any frame) has
    // the focus. The window's chords still act there.
    if (insideWebView(widget) && IsTypedText(key->key(), key->modifiers()) &&
        widget->inputMethodQuery(Qt::ImEnabled).toBool())
        return false;
    // So is text typed into one of the window's own fields (a list's
    // filter): "S" or "F" there is a letter of the filter.
    if (isTextField(widget) && IsTypedText(key->key(), key->modifiers()))
        return false;
    return handleKey(key);
}

bool DisplayRoom::followBackgroundDrag(QObject *watched, QEvent *event) {
    QWidget *w = ui_.window;
    // The widgets' copies of the events; their window's are left to it.
    if (!watched->isWidgetType())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton ||
            !(watched == ui_.barLabel || ui_.isBackground(watched)) || w->isMaximized() ||
            w->isFullScreen())
            return false;
        dragArmed_ = true;
        draggingByHand_ = false;
        pressAt_ = press->globalPosition().toPoint();
        windowAtPress_ = w->pos();
        return true;
    }
    case QEvent::MouseMove: {
        if (!dragArmed_)
            return false;
        const auto *move = static_cast<QMouseEvent *>(event);
        // A release the window never saw (it went to another program): the
        // window stays where it is.
        if (!(move->buttons() & Qt::LeftButton)) {
            dragArmed_ = draggingByHand_ = false;
            return false;
        }
        const QPoint moved = move->globalPosition().toPoint() - pressAt_;
        if (!draggingByHand_) {
            if (moved.manhattanLength() < QApplication::startDragDistance())
                return true;
            // The window system moves the window from here with the held
            // button (X11 and Wayland alike) and ends with its release;
            // asked only now, on a real drag, a click never starts one.
            if (startWindowMove()) {
                dragArmed_ = false;
                return true;
            }
            draggingByHand_ = true;
        }
        w->move(windowAtPress_ + moved);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            dragArmed_ = draggingByHand_ = false;
        return false;
    default:
        return false;
    }
}
