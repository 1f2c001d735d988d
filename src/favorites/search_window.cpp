#include "favorites/search_window.h"

#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
#include "core/product_name.h"
#include "core/system_proxy.h"
#include "favorites/search_reply.h"
#include "ui/language.h"

#include <QAction>
#include <QCollator>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order title, name, category, language, number is that of SearchRow, so a grid column can be
// passed to SortSearchRows unchanged. Column 4 is hidden, hence its width of 0.
constexpr int kColumns = 5;
const int kColumnWidths[kColumns] = {297, 126, 109, 88, 0};

// One fixed name serves every search, so RunSearch deletes any leftover before it downloads.
QString searchReplyFile() {
    return AppPaths::programDir() + QStringLiteral("/search.xml");
}

// Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

Tsearch_form::Tsearch_form(TKorvel_IniCtrl &favorites, const MainState &state,
                           const AddressTable &addresses, QWidget *parent)
    : QDialog(parent), favorites_(favorites), state_(state), addresses_(addresses),
      message_([this](const QString &text) {
          QMessageBox::information(this, QString(), text, QMessageBox::Ok);
      }) {
    setObjectName(QStringLiteral("search_form"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    setSizeGripEnabled(true);
    setMinimumSize(300, 190);
    resize(687, 419);

    auto keep = [this](QObject *c, const QString &name) {
        c->setObjectName(name);
        components_.append(c);
    };
    searchLabel = new QLabel(QStringLiteral("Search Justin.tv :"), this);
    keep(searchLabel, QStringLiteral("Label1"));
    searchText = new QLineEdit(this);
    keep(searchText, QStringLiteral("Edit1"));
    searchLabel->setBuddy(searchText);
    searchButton = new QPushButton(QStringLiteral("Search"), this);
    keep(searchButton, QStringLiteral("searchbutton"));
    searchButton->setAutoDefault(false);

    resultGrid = new QTableWidget(this);
    keep(resultGrid, QStringLiteral("searchgrid"));
    resultGrid->setColumnCount(kColumns);
    resultGrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString(), QString()});
    resultGrid->verticalHeader()->hide();
    resultGrid->verticalHeader()->setDefaultSectionSize(20);
    resultGrid->verticalHeader()->setMinimumSectionSize(20);
    resultGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    resultGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    resultGrid->horizontalHeader()->setSectionsClickable(true);
    resultGrid->horizontalHeader()->setHighlightSections(false);
    // The header's arrow says the order: a click on a new column sorts it
    // ascending, a second click on the same one reverses it.
    resultGrid->horizontalHeader()->setSortIndicatorShown(true);
    resultGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(resultGrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column) { sortByColumnClick(column); });
    for (int c = 0; c < kColumns; ++c)
        resultGrid->setColumnWidth(c, kColumnWidths[c]);
    resultGrid->setColumnHidden(4, true);
    resultGrid->setWordWrap(false);

    statusLine = new QLabel(this);
    keep(statusLine, QStringLiteral("Panel1"));
    statusLine->setFrameShape(QFrame::Panel);
    statusLine->setFrameShadow(QFrame::Sunken);
    statusLine->setTextFormat(Qt::PlainText);

    resultMenu = new QMenu(this);
    keep(resultMenu, QStringLiteral("PopupMenu3"));
    playEntry = resultMenu->addAction(QStringLiteral("Play"));
    keep(playEntry, QStringLiteral("MenuItem1"));
    stopEntry = resultMenu->addAction(QStringLiteral("Stop"));
    keep(stopEntry, QStringLiteral("MenuItem2"));
    QAction *separator = resultMenu->addSeparator();
    keep(separator, QStringLiteral("N1"));
    addToFavoritesEntry = resultMenu->addAction(QStringLiteral("Add to Favorites"));
    keep(addToFavoritesEntry, QStringLiteral("AddtoFavorites1"));

    auto *top = new QHBoxLayout;
    top->addWidget(searchLabel);
    top->addWidget(searchText, 1);
    top->addWidget(searchButton);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    outer->addLayout(top);
    outer->addWidget(resultGrid, 1);
    outer->addWidget(statusLine);

    resetGrid(1);

    connect(searchButton, &QPushButton::clicked, this, &Tsearch_form::search);
    connect(resultGrid, &QTableWidget::cellDoubleClicked, this, &Tsearch_form::playSelected);
    resultGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(resultGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        resultMenu->popup(resultGrid->viewport()->mapToGlobal(pos));
    });
    connect(playEntry, &QAction::triggered, this, &Tsearch_form::playSelected);
    connect(stopEntry, &QAction::triggered, this, &Tsearch_form::stopRequested);
    connect(addToFavoritesEntry, &QAction::triggered, this, &Tsearch_form::addSelectedToFavorites);

    // The window sees every key before its controls do.
    // (Not the grid's menu: Escape there closes the menu only.)
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(w))
            w->installEventFilter(this);

    searchText->setFocus();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tsearch_form::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        searchText->setFocus();
    }
}

bool Tsearch_form::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (windowKey(key))
            return true;
        if (watched == searchText && searchTextKey(key))
            return true;
        if ((watched == resultGrid || watched == resultGrid->viewport()) && gridKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tsearch_form::FormShow() {
    LoadLanguage(this, QStringLiteral("SearchWindow"), state_.CurrentLanguage);
    setWindowTitle(QLatin1String(kProductName) + QStringLiteral(" - ") +
                   Translate(QStringLiteral("Search channels...")));
    resultGrid->setHorizontalHeaderLabels(
        {Translate(QStringLiteral("Channel Name")), Translate(QStringLiteral("Broadcaster")),
         Translate(QStringLiteral("Category")), Translate(QStringLiteral("Language")), QString()});
    for (int c = 0; c < kColumns; ++c)
        resultGrid->horizontalHeaderItem(c)->setData(Qt::InitialSortOrderRole, Qt::AscendingOrder);
    fitColumns();
    http.setNoCacheHeaders();
    http.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"));
    http.setReadTimeout(10000);
    http.setTransferDeadline(30000);
}

bool Tsearch_form::searchTextKey(int key) {
    if (!isEnter(key))
        return false;
    search();
    return true;
}

bool Tsearch_form::windowKey(int key) {
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

bool Tsearch_form::gridKey(int key) {
    // Before any row is chosen, Down chooses the first (the grid's own Down
    // would go from the cell it put its cursor on to the second).
    if (key == Qt::Key_Down && resultGrid->rowCount() > 0 &&
        !resultGrid->selectionModel()->hasSelection()) {
        resultGrid->setCurrentCell(0, 0);
        resultGrid->selectRow(0);
        return true;
    }
    if (!isEnter(key))
        return false;
    playSelected();
    return true;
}

void Tsearch_form::fitColumns() {
    // Each column at least as wide as designed, and as its header and its
    // cells need; only the title gives way (elided, with a tooltip).
    for (int c = 1; c < kColumns - 1; ++c) {
        resultGrid->resizeColumnToContents(c);
        resultGrid->setColumnWidth(c, std::max(kColumnWidths[c], resultGrid->columnWidth(c)));
    }
    const int header = resultGrid->horizontalHeader()->sectionSizeHint(0);
    resultGrid->setColumnWidth(0, std::max(kColumnWidths[0], header));
}

void Tsearch_form::resetGrid(int dataRows) {
    // New rows come in the reply's order: no column's arrow holds for them.
    {
        const QSignalBlocker quiet(resultGrid->horizontalHeader());
        resultGrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    resultGrid->clearContents();
    resultGrid->setRowCount(dataRows);
    for (int r = 0; r < dataRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            resultGrid->setItem(r, c, item);
        }
}

QString Tsearch_form::cell(int row, int column) const {
    const QTableWidgetItem *item = resultGrid->item(row, column);
    return item ? item->text() : QString();
}

void Tsearch_form::search() {
    if (searchText->text().trimmed().isEmpty())
        return;
    // A second search while one is on its way would pull the results out
    // from under the first.
    if (!searchButton->isEnabled())
        return;
    searchButton->setEnabled(false);
    resetGrid(1);
    const bool ok = RunSearch(searchText->text());
    searchButton->setEnabled(true);

    if (!results.isEmpty()) {
        // The grid counts rows in int; one reply never holds anywhere near that many.
        resetGrid(static_cast<int>(results.size()));
        for (int r = 0; r < results.size(); ++r) {
            const JustinChannel &c = results.at(r);
            const QString cells[kColumns] = {c.Title(), c.Name(), c.Category(), c.Language(),
                                             QString::number(r + 1)};
            for (int col = 0; col < kColumns; ++col)
                resultGrid->item(r, col)->setText(cells[col]);
            // A title longer than its column shows elided; the whole of it
            // is a hover away.
            resultGrid->item(r, 0)->setToolTip(c.Title());
        }
    }
    fitColumns();
    if (results.size() > 1)
        resultGrid->setFocus();

    QString status =
        results.isEmpty()
            ? Translate(QStringLiteral("No channel was found with the specified name."))
            : QString::number(results.size()) + QLatin1Char(' ') +
                  Translate(QStringLiteral("channels have been found."));
    // A failed search shows the earlier results again; the status line must
    // not pass them off as the answer to this one.
    if (!ok)
        status = results.isEmpty()
                     ? Translate(QStringLiteral("The search failed."))
                     : Translate(QStringLiteral(
                           "The search failed; the results of the previous search are shown."));
    statusLine->setText(status);
}

bool Tsearch_form::RunSearch(const QString &text) {
    const QString path = searchReplyFile();
    bool created = false;
    {
        QFile::remove(path);
        QFile file(path);
        created = file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }
    WriteLog(QStringLiteral("Inf - Download start"));
    FetchResult fetched;
    if (created) {
        const QString url = SearchAddress(addresses_.JustinApiBase(), text);
        ApplySearchProxy();
        fetched = FetchUrl(http, url, FetchToFile{path});
    }
    if (!fetched) {
        WriteLog(QStringLiteral("Err - Download file error."));
        QFile::remove(path);
        return false;
    }
    WriteLog(QStringLiteral("Inf - Download done"));
    WriteLog(QStringLiteral("XML 1"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    file.close();
    const SearchReply reply = ParseSearchReply(bytes, &Translate);
    QFile::remove(path);
    for (const QString &line : reply.log)
        WriteLog(line);
    if (!reply.parsed)
        return false;
    FreeSearchResults();
    results = reply.results;
    return true;
}

void Tsearch_form::FreeSearchResults() {
    results.clear();
}

void Tsearch_form::ApplySearchProxy() {
    ApplySystemProxy(http);
}

void Tsearch_form::sortByColumnClick(int column) {
    SortGridByColumn(column, resultGrid->horizontalHeader()->sortIndicatorOrder());
}

void Tsearch_form::SortGridByColumn(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumns)
        return;
    QList<SearchRow> rows;
    for (int r = 0; r < resultGrid->rowCount(); ++r) {
        SearchRow row;
        for (int c = 0; c < kColumns; ++c)
            row << cell(r, c);
        rows << row;
    }
    // The C locale would order by code, putting every accented title after
    // "z"; the general collation of English stands in for it.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    SortSearchRows(rows, column, collator);
    if (order == Qt::DescendingOrder)
        std::reverse(rows.begin(), rows.end());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < kColumns; ++c)
            resultGrid->item(r, c)->setText(rows.at(r).at(c));
}

int Tsearch_form::selectedResult() const {
    const int row = resultGrid->currentRow();
    if (row < 0)
        return -1;
    bool ok = false;
    const int number = cell(row, 4).toInt(&ok);
    if (!ok || number < 1 || number > results.size())
        return -1;
    return row;
}

void Tsearch_form::playSelected() {
    const int row = selectedResult();
    if (row < 0)
        return;
    emit playRequested(cell(row, 1), cell(row, 0));
}

void Tsearch_form::addSelectedToFavorites() {
    const int row = selectedResult();
    if (row < 0)
        return;
    QStringList sections;
    favorites_.ReadSections(sections);
    const QString name = cell(row, 1);
    if (sections.contains(name, Qt::CaseSensitive)) {
        // Not translated, as in the main list.
        message_(QStringLiteral(
            "The selected channel is already in Tamsel Vexo Player Favorites list."));
        return;
    }
    try {
        // One save: never a Description without its Category.
        favorites_.Change(
            {TKorvelIniChange::Write(name, QStringLiteral("Description"), cell(row, 0)),
             TKorvelIniChange::Write(name, QStringLiteral("Category"), cell(row, 2))});
        emit favoriteAdded();
    } catch (const VexoError &e) {
        // The user must know the favorite was not kept, and the log which one.
        WriteLog(QStringLiteral("Err - AddToFavorites failed for ") + name + QStringLiteral(": ") +
                 e.message());
        message_(e.message());
    }
}
