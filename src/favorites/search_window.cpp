#include "favorites/search_window.h"

#include "components/korvel_inictrl.h"
#include "core/addresses.h"
#include "core/app_paths.h"
#include "core/errors.h"
#include "core/log.h"
#include "core/main_state.h"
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

constexpr int kColumns = 5;
const int kColumnWidths[kColumns] = {297, 126, 109, 88, 0};

QString searchReplyFile() {
    return AppPaths::programDir() + QStringLiteral("/search.xml");
}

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
    Label1 = new QLabel(QStringLiteral("Search Justin.tv :"), this);
    keep(Label1, QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    keep(Edit1, QStringLiteral("Edit1"));
    Label1->setBuddy(Edit1);
    searchbutton = new QPushButton(QStringLiteral("Search"), this);
    keep(searchbutton, QStringLiteral("searchbutton"));
    searchbutton->setAutoDefault(false);

    searchgrid = new QTableWidget(this);
    keep(searchgrid, QStringLiteral("searchgrid"));
    searchgrid->setColumnCount(kColumns);
    searchgrid->setHorizontalHeaderLabels({QString(), QString(), QString(), QString(), QString()});
    searchgrid->verticalHeader()->hide();
    searchgrid->verticalHeader()->setDefaultSectionSize(20);
    searchgrid->verticalHeader()->setMinimumSectionSize(20);
    searchgrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    searchgrid->setSelectionMode(QAbstractItemView::SingleSelection);
    searchgrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    searchgrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    searchgrid->horizontalHeader()->setSectionsClickable(true);
    searchgrid->horizontalHeader()->setHighlightSections(false);
    // The header's arrow says the order: a click on a new column sorts it
    // ascending, a second click on the same one reverses it.
    searchgrid->horizontalHeader()->setSortIndicatorShown(true);
    searchgrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    connect(searchgrid->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column) { searchgridFixedColClick(column); });
    for (int c = 0; c < kColumns; ++c)
        searchgrid->setColumnWidth(c, kColumnWidths[c]);
    searchgrid->setColumnHidden(4, true);
    searchgrid->setWordWrap(false);

    Panel1 = new QLabel(this);
    keep(Panel1, QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Sunken);
    Panel1->setTextFormat(Qt::PlainText);

    PopupMenu3 = new QMenu(this);
    keep(PopupMenu3, QStringLiteral("PopupMenu3"));
    MenuItem1 = PopupMenu3->addAction(QStringLiteral("Play"));
    keep(MenuItem1, QStringLiteral("MenuItem1"));
    MenuItem2 = PopupMenu3->addAction(QStringLiteral("Stop"));
    keep(MenuItem2, QStringLiteral("MenuItem2"));
    QAction *separator = PopupMenu3->addSeparator();
    keep(separator, QStringLiteral("N1"));
    AddtoFavorites1 = PopupMenu3->addAction(QStringLiteral("Add to Favorites"));
    keep(AddtoFavorites1, QStringLiteral("AddtoFavorites1"));

    auto *top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(Edit1, 1);
    top->addWidget(searchbutton);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(4);
    outer->addLayout(top);
    outer->addWidget(searchgrid, 1);
    outer->addWidget(Panel1);

    resetGrid(1);

    connect(searchbutton, &QPushButton::clicked, this, &Tsearch_form::searchbuttonClick);
    connect(searchgrid, &QTableWidget::cellDoubleClicked, this, &Tsearch_form::MenuItem1Click);
    searchgrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(searchgrid, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        PopupMenu3->popup(searchgrid->viewport()->mapToGlobal(pos));
    });
    connect(MenuItem1, &QAction::triggered, this, &Tsearch_form::MenuItem1Click);
    connect(MenuItem2, &QAction::triggered, this, &Tsearch_form::stopRequested);
    connect(AddtoFavorites1, &QAction::triggered, this, &Tsearch_form::AddtoFavorites1Click);

    // The window sees every key before its controls do.
    // (Not the grid's menu: Escape there closes the menu only.)
    for (QWidget *w : findChildren<QWidget *>())
        if (!qobject_cast<QMenu *>(w))
            w->installEventFilter(this);

    Edit1->setFocus();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void Tsearch_form::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
        Edit1->setFocus();
    }
}

bool Tsearch_form::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (FormKeyPress(key))
            return true;
        if (watched == Edit1 && Edit1KeyPress(key))
            return true;
        if ((watched == searchgrid || watched == searchgrid->viewport()) && searchgridKeyDown(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tsearch_form::FormShow() {
    LoadLanguage(this, QStringLiteral("SearchWindow"), state_.CurrentLanguage);
    setWindowTitle(QStringLiteral("Tamsel Vexo Player - ") +
                   Translate(QStringLiteral("Search channels...")));
    searchgrid->setHorizontalHeaderLabels(
        {Translate(QStringLiteral("Channel Name")), Translate(QStringLiteral("Broadcaster")),
         Translate(QStringLiteral("Category")), Translate(QStringLiteral("Language")), QString()});
    for (int c = 0; c < kColumns; ++c)
        searchgrid->horizontalHeaderItem(c)->setData(Qt::InitialSortOrderRole, Qt::AscendingOrder);
    fitColumns();
    IdHTTP1.setNoCacheHeaders();
    IdHTTP1.setUserAgent(QStringLiteral("Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)"));
    IdHTTP1.setReadTimeout(10000);
    IdHTTP1.setTransferDeadline(30000);
}

bool Tsearch_form::Edit1KeyPress(int key) {
    if (!isEnter(key))
        return false;
    searchbuttonClick();
    return true;
}

bool Tsearch_form::FormKeyPress(int key) {
    if (key != Qt::Key_Escape)
        return false;
    close();
    return true;
}

bool Tsearch_form::searchgridKeyDown(int key) {
    // Before any row is chosen, Down chooses the first (the grid's own Down
    // would go from the cell it put its cursor on to the second).
    if (key == Qt::Key_Down && searchgrid->rowCount() > 0 &&
        !searchgrid->selectionModel()->hasSelection()) {
        searchgrid->setCurrentCell(0, 0);
        searchgrid->selectRow(0);
        return true;
    }
    if (!isEnter(key))
        return false;
    MenuItem1Click();
    return true;
}

void Tsearch_form::fitColumns() {
    // Each column at least as wide as designed, and as its header and its
    // cells need; only the title gives way (elided, with a tooltip).
    for (int c = 1; c < kColumns - 1; ++c) {
        searchgrid->resizeColumnToContents(c);
        searchgrid->setColumnWidth(c, std::max(kColumnWidths[c], searchgrid->columnWidth(c)));
    }
    const int header = searchgrid->horizontalHeader()->sectionSizeHint(0);
    searchgrid->setColumnWidth(0, std::max(kColumnWidths[0], header));
}

void Tsearch_form::resetGrid(int dataRows) {
    // New rows come in the reply's order: no column's arrow holds for them.
    {
        const QSignalBlocker quiet(searchgrid->horizontalHeader());
        searchgrid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    searchgrid->clearContents();
    searchgrid->setRowCount(dataRows);
    for (int r = 0; r < dataRows; ++r)
        for (int c = 0; c < kColumns; ++c) {
            auto *item = new QTableWidgetItem;
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            searchgrid->setItem(r, c, item);
        }
}

QString Tsearch_form::cell(int row, int column) const {
    const QTableWidgetItem *item = searchgrid->item(row, column);
    return item ? item->text() : QString();
}

void Tsearch_form::searchbuttonClick() {
    if (Edit1->text().trimmed().isEmpty())
        return;
    // A second search while one is on its way would pull the results out
    // from under the first.
    if (!searchbutton->isEnabled())
        return;
    searchbutton->setEnabled(false);
    resetGrid(1);
    const bool ok = RunSearch(Edit1->text());
    searchbutton->setEnabled(true);

    if (!SearchResults.isEmpty()) {
        // The grid counts rows in int; one reply never holds anywhere near that many.
        resetGrid(static_cast<int>(SearchResults.size()));
        for (int r = 0; r < SearchResults.size(); ++r) {
            const JustinChannel &c = SearchResults.at(r);
            const QString cells[kColumns] = {c.Title(), c.Name(), c.Category(), c.Language(),
                                             QString::number(r + 1)};
            for (int col = 0; col < kColumns; ++col)
                searchgrid->item(r, col)->setText(cells[col]);
            // A title longer than its column shows elided; the whole of it
            // is a hover away.
            searchgrid->item(r, 0)->setToolTip(c.Title());
        }
    }
    fitColumns();
    if (SearchResults.size() > 1)
        searchgrid->setFocus();

    QString status =
        SearchResults.isEmpty()
            ? Translate(QStringLiteral("No channel was found with the specified name."))
            : QString::number(SearchResults.size()) + QLatin1Char(' ') +
                  Translate(QStringLiteral("channels have been found."));
    // A failed search shows the earlier results again; the status line must
    // not pass them off as the answer to this one.
    if (!ok)
        status = SearchResults.isEmpty()
                     ? Translate(QStringLiteral("The search failed."))
                     : Translate(QStringLiteral(
                           "The search failed; the results of the previous search are shown."));
    Panel1->setText(status);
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
        fetched = FetchUrl(IdHTTP1, url, FetchToFile{path});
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
    SearchResults = reply.results;
    return true;
}

void Tsearch_form::FreeSearchResults() {
    SearchResults.clear();
}

void Tsearch_form::ApplySearchProxy() {
    ApplySystemProxy(IdHTTP1);
}

void Tsearch_form::searchgridFixedColClick(int column) {
    SortGridByColumn(column, searchgrid->horizontalHeader()->sortIndicatorOrder());
}

void Tsearch_form::SortGridByColumn(int column, Qt::SortOrder order) {
    if (column < 0 || column >= kColumns)
        return;
    QList<SearchRow> rows;
    for (int r = 0; r < searchgrid->rowCount(); ++r) {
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
            searchgrid->item(r, c)->setText(rows.at(r).at(c));
}

int Tsearch_form::selectedResult() const {
    const int row = searchgrid->currentRow();
    if (row < 0)
        return -1;
    bool ok = false;
    const int number = cell(row, 4).toInt(&ok);
    if (!ok || number < 1 || number > SearchResults.size())
        return -1;
    return row;
}

void Tsearch_form::MenuItem1Click() {
    const int row = selectedResult();
    if (row < 0)
        return;
    emit playRequested(cell(row, 1), cell(row, 0));
}

void Tsearch_form::AddtoFavorites1Click() {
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
