#pragma once

#include "components/caption_buttons.h"
#include "components/form_background.h"
#include "components/form_hooks.h"
#include "components/form_logic.h"
#include "components/form_store.h"
#include "components/korvel_datasave.h"
#include "components/low_memory_watch.h"
#include "core/errors.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QEvent;
class QWidget;
class TKorvel_AppSettings;

class EKorvel_OwnerFormNeeded : public VexoError {
public:
    using VexoError::VexoError;
};
class EKorvel_DuplicateError : public VexoError {
public:
    using VexoError::VexoError;
};

class TKorvel_FormConstraints {
public:
    explicit TKorvel_FormConstraints(std::function<void()> changed)
        : changed_(std::move(changed)) {}
    int MinWidth() const { return limits_.minWidth; }
    int MinHeight() const { return limits_.minHeight; }
    int MaxWidth() const { return limits_.maxWidth; }
    int MaxHeight() const { return limits_.maxHeight; }
    void SetMinWidth(int v) { set(limits_.minWidth, v); }
    void SetMinHeight(int v) { set(limits_.minHeight, v); }
    void SetMaxWidth(int v) { set(limits_.maxWidth, v); }
    void SetMaxHeight(int v) { set(limits_.maxHeight, v); }
    const SizeLimits &limits() const { return limits_; }

private:
    void set(int &field, int v) {
        field = v;
        if (changed_)
            changed_();
    }
    SizeLimits limits_;
    std::function<void()> changed_;
};

enum class TKorvel_ParentAlign { None, Top, Bottom, Left, Right, Client, Custom };

// The form settings component of one window, and the one writer of its
// window flags: frame style, stay-on-top, extra size limits, embedding in another window's panel,
// the window's events, its stored placement, its background and its caption buttons.
class TKorvel_AppSettings : public QObject {
    Q_OBJECT
public:
    // Throws EKorvel_OwnerFormNeeded without a window and
    // EKorvel_DuplicateError when the window already has one.
    explicit TKorvel_AppSettings(QObject *owner);
    ~TKorvel_AppSettings() override;

    // The window's design has been read: restore the placement, apply the
    // frame style.
    void Loaded();

    TKorvel_CButtons &Buttons() { return *buttons_; }
    TKorvel_FormBackground &Background() { return *background_; }
    TKorvel_FormStore &FormStore() { return *formStore_; }
    TKorvel_FormConstraints &Constraints() { return *constraints_; }

    bool TopMost() const { return topMost_; }
    void SetTopMost(bool on);
    // The window's type and frame hints (a display mode's frame). Stay-on-top
    // is not the frame's: it follows TopMost() whatever `frame` says, so no
    // change of frame can drop it or add it. The window keeps its place and
    // size and is shown again if it was shown.
    void SetFrame(Qt::WindowFlags frame);
    TKorvel_FormPropertySet Properties() const { return properties_; }
    void SetProperties(TKorvel_FormPropertySet set);
    QWidget *Parent() const { return parentPanel_; }
    void SetParent(QWidget *panel);
    TKorvel_ParentAlign ParentAlign() const { return align_; }
    void SetParentAlign(TKorvel_ParentAlign align);

    // Events; the sender is this component.
    std::function<void(TKorvel_AppSettings *, int x, int y, const QStringList &files,
                       int fileCount)>
        OnDropFiles;
    std::function<void(TKorvel_AppSettings *, const QString &fileAndPath)> OnEachDroppedFile;
    std::function<void(TKorvel_AppSettings *, int compactRatio)> OnSysMemLow;
    std::function<void(TKorvel_AppSettings *, QEvent *)> OnMessage;
    std::function<void(TKorvel_AppSettings *, int &minWidth, int &maxWidth, int &minHeight,
                       int &maxHeight)>
        OnGetConstraints;
    using Notify = std::function<void(TKorvel_AppSettings *)>;
    Notify OnMove, OnSysClose, OnSysMove, OnSysMaximize, OnSysMinimize, OnSysHotkey,
        OnSysContextHelp, OnSysDefault, OnSysMonitorPower, OnSysNextWindow, OnSysPrevWindow,
        OnSysRestore, OnSysScreenSave, OnSysSize, OnSysTasklist, OnSysOther;

    QWidget *window() const { return window_; }
    // Runs the event of a system command value.
    void SysCommand(int value);
    // The low-memory check the timer runs (from /proc/meminfo).
    void CheckMemory(const QByteArray &meminfo);
    // How often the hooks followed a new native window.
    int ReloadCount() const { return reloads_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void frameHandler(QEvent *event, bool &handled);
    void clientHandler(QEvent *event, bool &handled);
    void applyProperties();
    void applyConstraints();
    void applyPendingOuterSize();
    // Takes the frame the window has now as the set.
    void adoptWindowFrame();
    void align();
    void dropFiles(QEvent *event);
    void raise(const Notify &event);
    void report(const QString &text);

    QPointer<QWidget> window_;
    std::unique_ptr<TKorvel_CButtons> buttons_;
    std::unique_ptr<TKorvel_FormBackground> background_;
    std::unique_ptr<TKorvel_FormStore> formStore_;
    std::unique_ptr<TKorvel_FormConstraints> constraints_;
    bool topMost_ = false;
    TKorvel_FormPropertySet properties_ = kDefaultFormProperties;
    QPointer<QWidget> parentPanel_;
    TKorvel_ParentAlign align_ = TKorvel_ParentAlign::None;
    bool loading_ = true;
    bool propertiesGiven_ = false;
    bool destroying_ = false;
    // The limits the window had of its own, and the ones last applied.
    SizeLimits own_;
    SizeLimits applied_;
    bool limitsApplied_ = false;
    LowMemoryWatch memoryWatch_;
    // The outer size to set once the frame is known (after the first show).
    QSize pendingOuterSize_;
    bool inConstraints_ = false;
    int reloads_ = 0;

    friend class TKorvel_FormStore;
};
