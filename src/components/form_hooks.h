#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;
class TKorvel_AppSettings;

// One hook on a window: it sees every event of the window before the window
// does. It is an event filter on the widget, so it outlives re-creations of
// the native window; when the native window changes it re-installs itself
// in front and reports the reload.
class TKorvel_HookClass : public QObject {
    Q_OBJECT
public:
    TKorvel_HookClass(TKorvel_AppSettings *owner, QWidget *control, bool clientWindow);
    ~TKorvel_HookClass() override;

    // Handled withholds the event from the window.
    std::function<void(QEvent *, bool &handled)> BeforeMessage;
    std::function<void()> BeforeReload;
    std::function<void()> OnReloadHook;

    void Install();
    void Remove();
    void Reload();

    TKorvel_AppSettings *owner() const { return owner_; }
    QWidget *control() const { return control_; }
    bool clientWindow() const { return clientWindow_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TKorvel_AppSettings *owner_;
    QPointer<QWidget> control_;
    bool clientWindow_;
    bool installed_ = false;
};

// Every hook of the process.
class TKorvel_HookList {
public:
    static TKorvel_HookList &instance();
    TKorvel_HookClass *Add(TKorvel_AppSettings *owner, QWidget *control, bool clientWindow);
    void RemoveAll(TKorvel_AppSettings *owner);
    int Count() const { return int(hooks_.size()); }
    QList<TKorvel_HookClass *> HooksOf(const TKorvel_AppSettings *owner) const;

private:
    std::vector<std::unique_ptr<TKorvel_HookClass>> hooks_;
};
