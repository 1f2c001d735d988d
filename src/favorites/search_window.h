#pragma once

#include "core/http_fetch.h"
#include "core/justin_channel.h"
#include "ui/language_window.h"

#include <QDialog>

#include <functional>

class AddressTable;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class TKorvel_IniCtrl;
struct MainState;

// The search window: Justin.tv's live channels by name in a sortable grid,
// played in the main window's player view or added to the favorites.
class Tsearch_form : public QDialog, public ComponentOwner {
    Q_OBJECT
public:
    Tsearch_form(TKorvel_IniCtrl &favorites, const MainState &state, const AddressTable &addresses,
                 QWidget *parent = nullptr);

    const QList<QObject *> &components() const override { return components_; }

    void FormShow();
    void search();
    // Each returns true when it consumed the key.
    bool searchTextKey(int key);
    bool windowKey(int key);
    bool gridKey(int key);
    void sortByColumnClick(int column);
    void playSelected();
    void addSelectedToFavorites();

    // Downloads and parses into `results`; false when the search failed
    // and the previous results stayed.
    bool RunSearch(const QString &text);
    void FreeSearchResults();
    void ApplySearchProxy();
    void SortGridByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder);

    // The results of the last successful search, in the reply's order.
    JustinChannels results;
    // The window's HTTP client.
    VexoHttpClient http = VexoHttpClient::searchIdHTTP1();

    QLabel *searchLabel = nullptr;
    QLineEdit *searchText = nullptr;
    QPushButton *searchButton = nullptr;
    QTableWidget *resultGrid = nullptr;
    QLabel *statusLine = nullptr;
    QMenu *resultMenu = nullptr;
    QAction *playEntry = nullptr;
    QAction *stopEntry = nullptr;
    QAction *addToFavoritesEntry = nullptr;

    // How messages are shown; a message box unless replaced.
    void setMessage(std::function<void(const QString &)> message) { message_ = std::move(message); }

signals:
    // Play this result in the main window's player view.
    void playRequested(const QString &name, const QString &title);
    // "Stop": the main window's player stops, as its own Stop does (the main
    // window cannot be reached while this window is open).
    void stopRequested();
    // A result went into the favorites.
    void favoriteAdded();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitColumns();
    // The selected row's result number when it names a result, else -1.
    int selectedResult() const;
    QString cell(int row, int column) const;
    void resetGrid(int dataRows);

    TKorvel_IniCtrl &favorites_;
    const MainState &state_;
    const AddressTable &addresses_;
    QList<QObject *> components_;
    std::function<void(const QString &)> message_;
};
