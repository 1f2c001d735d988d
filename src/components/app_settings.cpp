#include "components/app_settings.h"

#include "components/korvel_datasave.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>
#include <QWindowStateChangeEvent>

namespace {

// Name of the dynamic property that marks a window as taken. It sits on the widget itself, so a
// second component can find it without any shared list.
const char kMarker[] = "_korvel_app_settings";

// Reads a frame style out of Qt's flags in three cases: frameless, customised, or neither. In the
// customised case each hint speaks for itself: CustomizeWindowHint with WindowTitleHint and
// WindowMinimizeButtonHint gives border, dlgFrame, thickFrame and minimizeBox, but no sysMenu or
// maximizeBox.
FrameStyle styleFromFlags(Qt::WindowFlags f, const FrameStyle &keep) {
    FrameStyle s = keep; // members Qt has no flag for stay as they were
    if (f & Qt::FramelessWindowHint) {
        s.border = s.dlgFrame = s.thickFrame = false;
        s.minimizeBox = s.maximizeBox = s.sysMenu = s.contextHelp = false;
    } else if (f & Qt::CustomizeWindowHint) {
        s.border = s.dlgFrame = bool(f & Qt::WindowTitleHint);
        s.thickFrame = !(f & Qt::MSWindowsFixedSizeDialogHint);
        s.sysMenu = bool(f & Qt::WindowSystemMenuHint);
        s.minimizeBox = bool(f & Qt::WindowMinimizeButtonHint);
        s.maximizeBox = bool(f & Qt::WindowMaximizeButtonHint);
        s.contextHelp = bool(f & Qt::WindowContextHelpButtonHint);
    } else {
        // The window manager's usual frame.
        s.border = s.dlgFrame = s.thickFrame = true;
        s.sysMenu = s.minimizeBox = s.maximizeBox = true;
        s.contextHelp = false;
    }
    // Window types share bits, and Qt::Tool includes those of Qt::Dialog, so the masked value is
    // compared whole; a plain bit test would take other types for a tool window.
    s.toolWindow = (f & Qt::WindowType_Mask) == Qt::Tool;
    s.transparent = bool(f & Qt::WindowTransparentForInput);
    return s;
}

// The reverse of styleFromFlags, though not an exact one: several styles can end in the same
// flags, which is why callers compare through sameFrame.
Qt::WindowFlags flagsFromStyle(const FrameStyle &s, Qt::WindowFlags current) {
    // These four flags have no counterpart in the style and are carried over from the window.
    // Without this, applying a property set would take away stay-on-top.
    Qt::WindowFlags f = current & (Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                                   Qt::BypassWindowManagerHint | Qt::X11BypassWindowManagerHint);
    const Qt::WindowType type = Qt::WindowType(int(current & Qt::WindowType_Mask));
    // A dialog or sheet keeps its type; other types become a plain window unless the style asks
    // for a tool window.
    f |= s.toolWindow ? Qt::Tool : (type == Qt::Dialog || type == Qt::Sheet ? type : Qt::Window);
    if (!s.border && !s.dlgFrame && !s.thickFrame) {
        f |= Qt::FramelessWindowHint;
    } else {
        // With this hint Qt stops adding its default title bar parts, so each part wanted has to
        // be named below.
        f |= Qt::CustomizeWindowHint;
        if (s.hasCaption())
            f |= Qt::WindowTitleHint;
        // The close button has no test of its own here and comes and goes with the system menu.
        if (s.sysMenu)
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (s.minimizeBox)
            f |= Qt::WindowMinimizeButtonHint;
        if (s.maximizeBox)
            f |= Qt::WindowMaximizeButtonHint;
        if (s.contextHelp)
            f |= Qt::WindowContextHelpButtonHint;
        if (!s.thickFrame)
            f |= Qt::MSWindowsFixedSizeDialogHint;
    }
    if (s.transparent)
        f |= Qt::WindowTransparentForInput;
    return f;
}

// The members a frame can show through Qt's flags.
bool sameFrame(const FrameStyle &a, const FrameStyle &b) {
    // Border and dlgFrame are not compared one by one, because Qt's flags have a single title hint
    // for both; what counts is whether there is a caption and whether there is a frame.
    return a.hasCaption() == b.hasCaption() &&
           (a.border || a.dlgFrame || a.thickFrame) == (b.border || b.dlgFrame || b.thickFrame) &&
           a.thickFrame == b.thickFrame && a.sysMenu == b.sysMenu &&
           a.minimizeBox == b.minimizeBox && a.maximizeBox == b.maximizeBox &&
           a.contextHelp == b.contextHelp && a.toolWindow == b.toolWindow &&
           a.transparent == b.transparent;
}

// Gives a window new flags (Qt hides it to make a new native window) and
// shows it again if it was shown, without moving, sizing or activating it.
void SetWindowFlagsInPlace(QWidget *window, Qt::WindowFlags flags) {
    // Read before the flags change, because setWindowFlags hides the window and the answer would
    // then be false.
    const bool wasVisible = window->isVisible();
    // The attribute is borrowed for the show below and put back at the end, so a value the program
    // set itself survives.
    const bool noActivate = window->testAttribute(Qt::WA_ShowWithoutActivating);
    window->setAttribute(Qt::WA_ShowWithoutActivating, true);
    window->setWindowFlags(flags);
    if (wasVisible)
        window->show();
    window->setAttribute(Qt::WA_ShowWithoutActivating, noActivate);
}

} // namespace

// The owner is not made the QObject parent, so deleting the window does not delete this component;
// window_ is a QPointer and becomes null then, which is why the methods test it. Both checks come
// before the window is marked, so a failed construction leaves it as it was.
TKorvel_AppSettings::TKorvel_AppSettings(QObject *owner)
    : QObject(nullptr), memoryWatch_([this](int ratio) {
          if (OnSysMemLow)
              OnSysMemLow(this, ratio);
      }) {
    auto *w = qobject_cast<QWidget *>(owner);
    if (!w)
        throw EKorvel_OwnerFormNeeded(
            QStringLiteral("TKorvel_AppSettings needs to reside on a TCustomForm descendant"));
    if (w->property(kMarker).toBool())
        throw EKorvel_DuplicateError(QStringLiteral("You can have one and only one \r\n") +
                                     QStringLiteral("TKorvel_AppSettings") +
                                     QStringLiteral(" Component ") + QStringLiteral("\r\n") +
                                     QStringLiteral("per form in your project"));
    window_ = w;
    w->setProperty(kMarker, true);

    buttons_ = std::make_unique<TKorvel_CButtons>(w);
    formStore_ = std::make_unique<TKorvel_FormStore>(*this);
    // Changes made while loading are left to the applyConstraints call in Loaded.
    constraints_ = std::make_unique<TKorvel_FormConstraints>([this] {
        if (!loading_)
            applyConstraints();
    });
    background_ = std::make_unique<TKorvel_FormBackground>();
    background_->OnChanged = [this] {
        if (window_)
            window_->update();
    };

    // The set starts from the frame the window already has; members that Qt has no flag for come
    // from the default properties.
    properties_ = PropertiesFromFrameStyle(
        styleFromFlags(w->windowFlags(), FrameStyleFromProperties(kDefaultFormProperties, false)));
    // Accepting drops is a widget attribute, not a window flag, so styleFromFlags cannot see it.
    if (w->acceptDrops())
        properties_ |= wsexAcceptFiles;

    // The frame hook first, then the client hook in front of it.
    TKorvel_HookClass *frame = TKorvel_HookList::instance().Add(this, w, false);
    frame->BeforeMessage = [this](QEvent *e, bool &handled) { frameHandler(e, handled); };
    frame->OnReloadHook = [this] {
        ++reloads_;
        // Qt keeps the flags across a new native window, so there is
        // nothing to put back; a frame the program set itself (a display
        // mode) is what the set describes from now on.
        adoptWindowFrame();
        if (window_)
            window_->update();
    };
    TKorvel_HookClass *client = TKorvel_HookList::instance().Add(this, w, true);
    client->BeforeMessage = [this](QEvent *e, bool &handled) { clientHandler(e, handled); };
    client->OnReloadHook = [this] {
        if (window_)
            window_->update();
    };
}

TKorvel_AppSettings::~TKorvel_AppSettings() {
    // From here on both event handlers return at once. The placement is then saved only if Loaded
    // has run, as a window still loading has not had its stored placement restored.
    destroying_ = true;
    // The program ends: the placement is kept while the store is still
    // there.
    if (!loading_)
        formStore_->SavePlacement();
    // The hooks go before the flags change below, so the new native window that change makes does
    // not call back into a component being destroyed.
    TKorvel_HookList::instance().RemoveAll(this);
    if (window_) {
        // An invalid QVariant removes a dynamic property, so another component may take this
        // window later.
        window_->setProperty(kMarker, QVariant());
        // A window that goes on living stops staying on top.
        if (topMost_ && window_->isVisible())
            SetWindowFlagsInPlace(window_, window_->windowFlags() & ~Qt::WindowStaysOnTopHint);
        window_->update();
    }
    if (parentPanel_)
        parentPanel_->removeEventFilter(this);
}

// Ends the loading state once; later calls do nothing. The placement is restored while loading_ is
// still set, so limits changed on the way are not applied one by one but together below.
void TKorvel_AppSettings::Loaded() {
    if (!loading_)
        return;
    formStore_->RestorePlacement();
    loading_ = false;
    // A set given while loading replaces the window's frame; otherwise the
    // window keeps the frame it was made with.
    if (propertiesGiven_)
        applyProperties();
    else
        adoptWindowFrame();
    applyConstraints();
    // An earlier call made while loading only stored the value, so it is repeated now that it can
    // reach the window.
    if (topMost_)
        SetTopMost(true);
    // The watch starts only if the handler is already set, so OnSysMemLow has to be assigned
    // before Loaded for it to start here.
    if (OnSysMemLow)
        memoryWatch_.start();
}

void TKorvel_AppSettings::SetTopMost(bool on) {
    topMost_ = on;
    // The wish is stored in each case, but a window embedded in a panel is no top-level window and
    // has no stacking flag to change.
    if (loading_ || !window_ || !window_->isWindow())
        return;
    // Setting flags makes a new native window, so nothing is done when the flag already has the
    // wanted value.
    if (bool(window_->windowFlags() & Qt::WindowStaysOnTopHint) == on)
        return;
    SetWindowFlagsInPlace(window_, on ? window_->windowFlags() | Qt::WindowStaysOnTopHint
                                      : window_->windowFlags() & ~Qt::WindowStaysOnTopHint);
}

void TKorvel_AppSettings::SetFrame(Qt::WindowFlags frame) {
    if (!window_ || !window_->isWindow())
        return;
    // While the design is read, stay-on-top waits for Loaded() as SetTopMost
    // does: the window keeps what it has.
    const bool onTop =
        loading_ ? bool(window_->windowFlags() & Qt::WindowStaysOnTopHint) : topMost_;
    frame &= ~Qt::WindowStaysOnTopHint;
    SetWindowFlagsInPlace(window_, onTop ? frame | Qt::WindowStaysOnTopHint : frame);
}

void TKorvel_AppSettings::SetProperties(TKorvel_FormPropertySet set) {
    properties_ = set;
    // Tells Loaded that the program chose a set, so that it applies this one instead of adopting
    // the window's frame.
    propertiesGiven_ = true;
    if (!loading_)
        applyProperties();
}

void TKorvel_AppSettings::adoptWindowFrame() {
    if (!window_ || !window_->isWindow())
        return;
    const FrameStyle kept = FrameStyleFromProperties(properties_, parentPanel_ != nullptr);
    FrameStyle now = styleFromFlags(window_->windowFlags(), kept);
    now.acceptFiles = kept.acceptFiles;
    // The set is rewritten only when the visible frame differs. A trip through Qt's flags loses
    // detail, and without this test each reload could alter members the program had set.
    if (!sameFrame(now, kept))
        properties_ = PropertiesFromFrameStyle(now);
    buttons_->SetFrameStyle(FrameStyleFromProperties(properties_, false));
}

void TKorvel_AppSettings::applyProperties() {
    if (!window_)
        return;
    const FrameStyle style = FrameStyleFromProperties(properties_, parentPanel_ != nullptr);
    // Drops and caption buttons are set for embedded windows too; the flags further down concern
    // top-level windows alone.
    window_->setAcceptDrops(style.acceptFiles);
    buttons_->SetFrameStyle(style);
    if (!window_->isWindow())
        return;
    const Qt::WindowFlags flags = window_->windowFlags();
    // Compared as Qt can hold them: members without a flag never count as a
    // difference (that would re-create the window on every reload).
    const Qt::WindowFlags wanted = flagsFromStyle(style, flags);
    // Equal flags are not required. A window with Qt's default frame lacks CustomizeWindowHint
    // while wanted has it, yet both read back as caption, system menu, minimize and maximize, so
    // the window is left alone. Both sides are read with the same style, which cancels out members
    // that have no flag.
    if (wanted == flags || sameFrame(styleFromFlags(wanted, style), styleFromFlags(flags, style)))
        return;
    SetWindowFlagsInPlace(window_, wanted);
}

void TKorvel_AppSettings::applyPendingOuterSize() {
    // The window manager tells the frame only once the window is mapped
    // (after its first show event on X11); until then the size waits.
    if (!pendingOuterSize_.isValid() || !window_ || !window_->isWindow() || !window_->isVisible())
        return;
    // What the frame adds around the client area. If the outer size is 800 by 600 and the frame
    // adds 10 by 35, resize gets 790 by 565, since it sets the size without the frame.
    const QSize margins = window_->frameGeometry().size() - window_->size();
    // No margins yet means the frame is still unknown; the size keeps waiting for the next move,
    // show or resize event.
    if (margins.width() <= 0 && margins.height() <= 0)
        return;
    const QSize inner = pendingOuterSize_ - margins;
    // Cleared before the resize, because the resize event leads back here through frameHandler;
    // the invalid size then ends that inner call at the first test.
    pendingOuterSize_ = QSize();
    window_->resize(inner);
}

void TKorvel_AppSettings::applyConstraints() {
    if (!window_ || inConstraints_)
        return;
    // Setting limits can resize the window, and frameHandler answers a resize by calling this
    // method again; the flag stops that loop.
    inConstraints_ = true;
    // Clears the flag on every way out, including an exception thrown by OnGetConstraints. If it
    // stayed set, no later limits would be applied.
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{inConstraints_};
    // Qt marks "no maximum" with QWIDGETSIZE_MAX, while SizeLimits uses 0; the setMaximumSize call
    // below turns it back.
    auto limit = [](int v) { return v >= QWIDGETSIZE_MAX ? 0 : v; };
    // Compared with applied_ to tell the window's own limits from ours. Say its own minimum width
    // is 200 and 300 was applied: the next run reads 300, finds it equal to applied_ and leaves
    // 200 in own_. Otherwise 300 would pass for the window's own and could not be taken back.
    const SizeLimits current{window_->minimumWidth(), window_->minimumHeight(),
                             limit(window_->maximumWidth()), limit(window_->maximumHeight())};
    // What the window has that we did not put there is its own.
    if (!limitsApplied_ || !(current == applied_))
        own_ = current;
    // A copy, so what OnGetConstraints changes holds for this run and does not alter the stored
    // constraints.
    SizeLimits extra = constraints_->limits();
    if (OnGetConstraints)
        OnGetConstraints(this, extra.minWidth, extra.maxWidth, extra.minHeight, extra.maxHeight);
    const SizeLimits wanted = CombineLimits(own_, extra);
    if (!(wanted == current)) {
        window_->setMinimumSize(wanted.minWidth, wanted.minHeight);
        window_->setMaximumSize(wanted.maxWidth > 0 ? wanted.maxWidth : QWIDGETSIZE_MAX,
                                wanted.maxHeight > 0 ? wanted.maxHeight : QWIDGETSIZE_MAX);
    }
    applied_ = wanted;
    limitsApplied_ = true;
}

void TKorvel_AppSettings::SetParent(QWidget *panel) {
    if (!window_)
        return;
    // Making the window a child of itself or of its own descendant would close a loop in the
    // widget tree.
    if (panel && (panel == window_ || window_->isAncestorOf(panel)))
        return; // one of the window's own controls
    // Read first, because QWidget::setParent hides the widget.
    const bool wasVisible = window_->isVisible();
    // The old panel must stop reporting its resizes before another takes its place.
    if (parentPanel_)
        parentPanel_->removeEventFilter(this);
    if (panel) {
        parentPanel_ = panel;
        window_->setParent(panel, Qt::Widget);
        panel->installEventFilter(this);
    } else {
        parentPanel_ = nullptr;
        window_->setParent(nullptr, Qt::Window);
    }
    // Runs after the parent has changed, since both the style and the test for a top-level window
    // depend on it.
    applyProperties();
    if (parentPanel_)
        align();
    if (wasVisible)
        window_->show();
    // Reloading the frame hook also counts in ReloadCount and adopts the frame of a window that
    // has become top-level.
    for (TKorvel_HookClass *h : TKorvel_HookList::instance().HooksOf(this))
        h->Reload();
}

void TKorvel_AppSettings::SetParentAlign(TKorvel_ParentAlign a) {
    align_ = a;
    if (parentPanel_)
        align();
}

void TKorvel_AppSettings::align() {
    if (!window_ || !parentPanel_)
        return;
    // The panel's rect starts at 0,0, and a child's geometry is given in the same coordinates.
    // Top, Bottom, Left and Right stretch the window along one side and keep its other measure: at
    // the bottom of a panel 400 high, a window 100 high is placed at y 300.
    const QRect area = parentPanel_->rect();
    const QSize size = window_->size();
    switch (align_) {
    case TKorvel_ParentAlign::None:
    case TKorvel_ParentAlign::Custom:
        break;
    case TKorvel_ParentAlign::Client:
        window_->setGeometry(area);
        break;
    case TKorvel_ParentAlign::Top:
        window_->setGeometry(0, 0, area.width(), size.height());
        break;
    case TKorvel_ParentAlign::Bottom:
        window_->setGeometry(0, area.height() - size.height(), area.width(), size.height());
        break;
    case TKorvel_ParentAlign::Left:
        window_->setGeometry(0, 0, size.width(), area.height());
        break;
    case TKorvel_ParentAlign::Right:
        window_->setGeometry(area.width() - size.width(), 0, size.width(), area.height());
        break;
    }
}

// Qt sends a resize event after the geometry has changed, so align already reads the new size. The
// event is passed on, and the panel still handles it itself.
bool TKorvel_AppSettings::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parentPanel_ && event->type() == QEvent::Resize)
        align();
    return QObject::eventFilter(watched, event);
}

// Calling an empty std::function throws, so events with no handler are passed over here, once for
// all callers.
void TKorvel_AppSettings::raise(const Notify &event) {
    if (event)
        event(this);
}

// Runs the matching callback and nothing else; it does not itself move, close or resize the
// window. frameHandler calls it for the user's actions, and a program may call it directly.
void TKorvel_AppSettings::SysCommand(int value) {
    switch (SysCommandOf(value)) {
    case SysCommand::Size:
        return raise(OnSysSize);
    case SysCommand::Move:
        return raise(OnSysMove);
    case SysCommand::Minimize:
        return raise(OnSysMinimize);
    case SysCommand::Maximize:
        return raise(OnSysMaximize);
    case SysCommand::NextWindow:
        return raise(OnSysNextWindow);
    case SysCommand::PrevWindow:
        return raise(OnSysPrevWindow);
    case SysCommand::Close:
        return raise(OnSysClose);
    case SysCommand::Restore:
        return raise(OnSysRestore);
    case SysCommand::Tasklist:
        return raise(OnSysTasklist);
    case SysCommand::ScreenSave:
        return raise(OnSysScreenSave);
    case SysCommand::Hotkey:
        return raise(OnSysHotkey);
    case SysCommand::Default:
        return raise(OnSysDefault);
    case SysCommand::MonitorPower:
        return raise(OnSysMonitorPower);
    case SysCommand::ContextHelp:
        return raise(OnSysContextHelp);
    case SysCommand::Other:
        return raise(OnSysOther);
    }
}

// Queued, so the failed event handler returns first and the error is thrown from a later turn of
// the event loop. The lambda holds its own copy of the text, which has to outlive this call.
void TKorvel_AppSettings::report(const QString &text) {
    // The program's own error report: the application object presents it.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [text] { throw VexoError(text); }, Qt::QueuedConnection);
}

void TKorvel_AppSettings::frameHandler(QEvent *event, bool &handled) {
    if (!window_ || destroying_)
        return;
    try {
        switch (event->type()) {
        case QEvent::Move:
            applyPendingOuterSize();
            raise(OnMove);
            break;
        case QEvent::Show:
            // The waiting size goes first, so that the buttons and limits work from the window's
            // new size.
            applyPendingOuterSize();
            buttons_->Place();
            applyConstraints();
            break;
        case QEvent::Resize:
            applyPendingOuterSize();
            buttons_->Place();
            applyConstraints();
            break;
        case QEvent::Close:
            // Only the user's close (the caption's box, the window manager)
            // is a system command.
            if (event->spontaneous())
                SysCommand(61536);
            break;
        case QEvent::WindowStateChange: {
            if (!event->spontaneous())
                break; // the program's own doing
            // The event holds only the old state; the new one is read from the window.
            const Qt::WindowStates before =
                static_cast<QWindowStateChangeEvent *>(event)->oldState();
            const Qt::WindowStates now = window_->windowState();
            // Minimized is tested first because a maximized window that is minimized carries both
            // bits. Each branch also asks that the state is new, so a change to some other bit
            // does not repeat a command.
            if ((now & Qt::WindowMinimized) && !(before & Qt::WindowMinimized))
                SysCommand(61472);
            else if ((now & Qt::WindowMaximized) && !(before & Qt::WindowMaximized) &&
                     !(now & Qt::WindowMinimized))
                SysCommand(61488);
            else if (!(now & (Qt::WindowMinimized | Qt::WindowMaximized)) &&
                     (before & (Qt::WindowMinimized | Qt::WindowMaximized)))
                SysCommand(61728);
            break;
        }
        case QEvent::EnterWhatsThisMode:
            SysCommand(61824);
            break;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves the
            // two.
            auto *drag = static_cast<QDropEvent *>(event);
            // One address that is not a local file turns the whole drag down, as does a drag
            // without addresses.
            bool local = drag->mimeData() && drag->mimeData()->hasUrls();
            if (local)
                for (const QUrl &u : drag->mimeData()->urls())
                    local = local && u.isLocalFile();
            if (local && (properties_ & wsexAcceptFiles)) {
                drag->acceptProposedAction();
                handled = true;
            }
            break;
        }
        case QEvent::Drop:
            // With file dropping switched on, the drop counts as handled even if dropFiles finds
            // no local file in it.
            if (properties_ & wsexAcceptFiles) {
                dropFiles(event);
                handled = true;
            }
            break;
        default:
            break;
        }
    } catch (const VexoError &e) {
        report(e.message());
        handled = false;
    }
}

// The second argument is left unnamed, so this handler never marks an event as handled.
void TKorvel_AppSettings::clientHandler(QEvent *event, bool &) {
    if (!window_ || destroying_)
        return;
    try {
        // The program sees the event before the component acts on it; a VexoError thrown here
        // skips the painting or saving below.
        if (OnMessage)
            OnMessage(this, event);
        switch (event->type()) {
        case QEvent::Paint:
            if (background_->BackgroundStyle() != bNormal) {
                // The painter ends with this block, so it is no longer active on the window when
                // later painting begins.
                QPainter p(window_);
                background_->Paint(p, window_->width(), window_->height(),
                                   window_->palette().color(QPalette::Window));
            }
            break;
        case QEvent::Close:
            // Saved while the window still has its size and position.
            formStore_->SavePlacement();
            break;
        default:
            break;
        }
    } catch (const VexoError &e) {
        report(e.message());
    }
}

void TKorvel_AppSettings::dropFiles(QEvent *event) {
    auto *drop = static_cast<QDropEvent *>(event);
    QStringList files;
    if (drop->mimeData())
        for (const QUrl &u : drop->mimeData()->urls())
            if (u.isLocalFile())
                files << u.toLocalFile();
    // Returns before the event is accepted, so a drop without local files triggers neither
    // callback.
    if (files.isEmpty())
        return;
    drop->acceptProposedAction();
    const QPoint at = drop->position().toPoint();
    const QStringList list = DroppedFileList(files);
    // The whole list is reported first, then its entries one at a time. The count passed is that
    // of the local files in the drop, not the length of list.
    if (OnDropFiles)
        OnDropFiles(this, at.x(), at.y(), list, int(files.size()));
    if (OnEachDroppedFile)
        for (const QString &f : list)
            OnEachDroppedFile(this, f);
}

// Runs the check on the text given; a low result comes back through the callback set in the
// constructor, which calls OnSysMemLow if it is assigned.
void TKorvel_AppSettings::CheckMemory(const QByteArray &meminfo) {
    memoryWatch_.check(meminfo);
}
