/*
 * Shows a widget's events to a callback before the widget gets them, by way of Qt event filters.
 * The process-wide list creates, installs and owns the hooks and finds them again by their owner.
 * That owner is kept as a plain pointer, so RemoveAll must run before it is destroyed.
 */
#include "components/form_hooks.h"

#include <QEvent>
#include <QWidget>

TKorvel_HookClass::TKorvel_HookClass(TKorvel_AppSettings *owner, QWidget *control,
                                     bool clientWindow)
    : owner_(owner), control_(control), clientWindow_(clientWindow) {}

TKorvel_HookClass::~TKorvel_HookClass() {
    Remove();
}

void TKorvel_HookClass::Install() {
    if (!control_ || installed_)
        return;
    // Installed last, called first: the hook sees the event before the
    // window and before the filters that were there already.
    control_->installEventFilter(this);
    installed_ = true;
}

void TKorvel_HookClass::Remove() {
    if (control_ && installed_)
        control_->removeEventFilter(this);
    // Cleared even when the widget is already gone, so the flag never claims a filter that no
    // longer exists.
    installed_ = false;
}

void TKorvel_HookClass::Reload() {
    if (!control_)
        return;
    if (BeforeReload)
        BeforeReload();
    Remove();
    Install();
    if (OnReloadHook)
        OnReloadHook();
}

bool TKorvel_HookClass::eventFilter(QObject *watched, QEvent *event) {
    if (watched != control_ || !owner_)
        return false;
    // The call is queued so that the filter is not taken out and put back in the middle of
    // delivering this event.
    if (event->type() == QEvent::WinIdChange)
        // A new native window: follow it once the change is complete.
        QMetaObject::invokeMethod(this, &TKorvel_HookClass::Reload, Qt::QueuedConnection);
    bool handled = false;
    if (BeforeMessage)
        BeforeMessage(event, handled);
    return handled;
}

TKorvel_HookList &TKorvel_HookList::instance() {
    static TKorvel_HookList list;
    return list;
}

TKorvel_HookClass *TKorvel_HookList::Add(TKorvel_AppSettings *owner, QWidget *control,
                                         bool clientWindow) {
    hooks_.push_back(std::make_unique<TKorvel_HookClass>(owner, control, clientWindow));
    TKorvel_HookClass *hook = hooks_.back().get();
    hook->Install();
    return hook;
}

void TKorvel_HookList::RemoveAll(TKorvel_AppSettings *owner) {
    // Walking from the back removes the newest hook first; erase returns the position after the
    // gap, and the next step back goes on from there.
    for (auto it = hooks_.end(); it != hooks_.begin();) {
        --it;
        if ((*it)->owner() == owner)
            it = hooks_.erase(it);
    }
}

QList<TKorvel_HookClass *> TKorvel_HookList::HooksOf(const TKorvel_AppSettings *owner) const {
    QList<TKorvel_HookClass *> out;
    for (const auto &h : hooks_)
        if (h->owner() == owner)
            out << h.get();
    return out;
}
