#pragma once

#include "components/form_logic.h"
#include "components/korvel_datasave.h"

#include <QPointer>
#include <QString>

class TKorvel_AppSettings;

// Saves and restores the window's placement in a data store.
class TKorvel_FormStore {
public:
    explicit TKorvel_FormStore(TKorvel_AppSettings &owner) : owner_(owner) {}
    TKorvel_DataSave *Store() const { return store_; }
    void SetStore(TKorvel_DataSave *store) { store_ = store; }
    QString StoreKey() const { return storeKey_; }
    void SetStoreKey(const QString &key) { storeKey_ = key; }
    bool Size() const { return flags_.size; }
    bool Location() const { return flags_.location; }
    bool State() const { return flags_.state; }
    bool Visible() const { return flags_.visible; }
    // Turning one on saves at once (outside loading) when there is a Store.
    void SetSize(bool on) { set(flags_.size, on); }
    void SetLocation(bool on) { set(flags_.location, on); }
    void SetState(bool on) { set(flags_.state, on); }
    void SetVisible(bool on) { set(flags_.visible, on); }

    void SavePlacement();
    // Why the last save of the placement failed, empty when it went through.
    QString LastSaveFailure() const { return lastSaveFailure_; }
    // Restores what the store has; false when it has no saved placement.
    bool RestorePlacement();

private:
    void set(bool &flag, bool on);
    QString prefix() const;

    TKorvel_AppSettings &owner_;
    QPointer<TKorvel_DataSave> store_;
    QString storeKey_;
    PlacementFlags flags_;
    QString lastSaveFailure_;
};
