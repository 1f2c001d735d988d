#pragma once

#include <QBrush>
#include <QString>
#include <QStringList>

class QWidget;

// The skin engine: the seven built-in skins are style sheets compiled into
// the program; switched on, the loaded one styles every window of the
// program. Off, the desktop's own style and palette show.
class SkinEngine {
public:
    static SkinEngine &instance();

    // The skins' names in store order (SkinIndex 0 to 6), and the data items
    // they come from.
    static const QStringList &SkinNames();
    static const QStringList &SkinItems();

    // Loads the store item at `position`; a position outside the store loads
    // nothing and keeps what was loaded. False when nothing was loaded.
    bool LoadSkin(int position);
    void SetActive(bool on);
    bool Active() const { return active_; }
    // The loaded skin's position, -1 before any.
    int Loaded() const { return loaded_; }
    const QString &StyleSheet() const { return sheet_; }
    // Styles one window anew (after its frame or layout changed).
    void Restyle(QWidget *window);

private:
    void apply();
    void applyLinkColours();

    QString sheet_;
    int loaded_ = -1;
    bool active_ = false;
    // The desktop's link colours, kept while a skin has its own.
    bool desktopLinksKept_ = false;
    QBrush desktopLink_, desktopLinkVisited_;
};
