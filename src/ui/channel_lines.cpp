#include "ui/channel_lines.h"

#include "ui/channel_line_delegate.h"
#include "ui/channel_line_model.h"
#include "ui/channel_list_view.h"
#include "ui/language.h"
#include "ui/line_logos.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolTip>

ChannelLines::ChannelLines(QListWidget *list, QObject *parent)
    : QObject(parent), view_(list), itemList_(list) {
    connect(list, &QListWidget::itemDoubleClicked, this,
            [this, list](QListWidgetItem *item) { emit lineChosen(list->row(item)); });
    connect(list, &QListWidget::currentRowChanged, this, &ChannelLines::currentRowChanged);
    // The model list plays a line on Enter by itself; the item list is told
    // here.
    list->installEventFilter(this);
    watch(list);
}

ChannelLines::ChannelLines(ChannelListView *list, QObject *parent)
    : QObject(parent), view_(list), modelList_(list) {
    connect(list, &ChannelListView::lineDoubleClicked, this,
            [this](int viewRow) { emit lineChosen(lineOfViewRow(viewRow)); });
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? lineOfViewRow(current.row()) : -1);
            });
    watch(list);
}

void ChannelLines::watch(QAbstractItemView *view) {
    delegate_ = new ChannelLineDelegate(nullptr, view);
    view->setItemDelegate(delegate_);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setTextElideMode(Qt::ElideRight);
    QAbstractItemModel *model = view->model();
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, changed, this, &ChannelLines::linesChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ChannelLines::linesChanged);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit menuWanted(view_->viewport()->mapToGlobal(pos)); });
}

void ChannelLines::setLogos(LineLogos *logos) {
    delete delegate_;
    delegate_ = new ChannelLineDelegate(logos, view_);
    view_->setItemDelegate(delegate_);
    view_->setIconSize(QSize(LineLogos::kSide, LineLogos::kSide));
    connect(logos, &LineLogos::arrived, view_->viewport(), qOverload<>(&QWidget::update));
}

void ChannelLines::setFilter(QLineEdit *box, QLabel *count) {
    filterBox_ = box;
    countLabel_ = count;
    box->setClearButtonEnabled(true);
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, &ChannelLines::applyFilter);
    count->hide();
    retranslate();
}

void ChannelLines::retranslate() {
    if (filterBox_)
        filterBox_->setPlaceholderText(Translate(QStringLiteral("Filter the list")));
    showCount();
}

bool ChannelLines::filterKey(QKeyEvent *key) {
    switch (key->key()) {
    case Qt::Key_Escape:
        if (filterBox_->text().isEmpty())
            return false;
        filterBox_->clear();
        return true;
    case Qt::Key_Down:
        if (currentRow() < 0 || !isShown(currentRow()))
            selectFirstShown();
        view_->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        selectFirstShown();
        if (currentRow() >= 0)
            emit lineChosen(currentRow());
        return true;
    default:
        return false;
    }
}

bool ChannelLines::eventFilter(QObject *watched, QEvent *event) {
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == filterBox_ && filterKey(key))
            return true;
        if (watched == itemList_ && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            itemList_->currentRow() >= 0) {
            emit lineChosen(itemList_->currentRow());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int ChannelLines::count() const {
    return itemList_ ? itemList_->count() : int(modelList_->lineModel()->lines().size());
}

int ChannelLines::shownCount() const {
    if (modelList_)
        return modelList_->count();
    int shown = 0;
    for (int r = 0; r < itemList_->count(); ++r)
        shown += itemList_->isRowHidden(r) ? 0 : 1;
    return shown;
}

int ChannelLines::viewRowOf(int line) const {
    return itemList_ ? line : modelList_->lineModel()->rowOfLine(line);
}

int ChannelLines::lineOfViewRow(int viewRow) const {
    return itemList_ ? viewRow : modelList_->lineModel()->lineOfRow(viewRow);
}

bool ChannelLines::isShown(int row) const {
    if (row < 0 || row >= count())
        return false;
    return itemList_ ? !itemList_->isRowHidden(row) : viewRowOf(row) >= 0;
}

int ChannelLines::shownNeighbour(int row, int by) const {
    const int step = by > 0 ? 1 : -1;
    if (itemList_) {
        for (int r = row + step; r >= 0 && r < count(); r += step)
            if (!itemList_->isRowHidden(r))
                return r;
        return -1;
    }
    const ChannelLineModel *shown = modelList_->lineModel();
    if (const int viewRow = shown->rowOfLine(row); viewRow >= 0)
        return shown->lineOfRow(viewRow + step);
    // From a line hidden, or from none: the first line shown beyond it.
    const int rows = shown->rowCount();
    for (int v = 0; v < rows; ++v) {
        const int line = shown->lineOfRow(step > 0 ? v : rows - 1 - v);
        if (step > 0 ? line > row : line < row)
            return line;
    }
    return -1;
}

int ChannelLines::currentRow() const {
    return itemList_ ? itemList_->currentRow() : lineOfViewRow(modelList_->currentRow());
}

void ChannelLines::noteAtCurrentLine(const QString &text) {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid())
        return;
    view_->scrollTo(current);
    const QRect line = view_->visualRect(current);
    // Tied to no widget or area: the pointer is anywhere (on the dialog
    // that just closed), and the word stays its few seconds.
    QToolTip::showText(view_->viewport()->mapToGlobal(line.bottomLeft()), text, nullptr, QRect(),
                       5000);
}

void ChannelLines::setCurrentRow(int row) {
    if (row >= 0 && row < count() && !isShown(row) && filterBox_)
        filterBox_->clear(); // shows every line again
    if (itemList_)
        itemList_->setCurrentRow(row < itemList_->count() ? row : -1);
    else
        modelList_->setCurrentRow(viewRowOf(row));
}

void ChannelLines::selectFirstShown() {
    int first = -1;
    if (modelList_)
        first = lineOfViewRow(0);
    else
        for (int r = 0; r < count() && first < 0; ++r)
            if (!itemList_->isRowHidden(r))
                first = r;
    if (first >= 0)
        setCurrentRow(first);
    else if (itemList_)
        itemList_->setCurrentRow(-1);
    else
        modelList_->setCurrentRow(-1);
}

QString ChannelLines::lineText(int row) const {
    if (row < 0 || row >= count())
        return {};
    return itemList_ ? itemList_->item(row)->text()
                     : modelList_->lineModel()->lines()[std::size_t(row)].title;
}

void ChannelLines::setLines(const QStringList &lines) {
    std::vector<ChannelLine> all;
    all.reserve(std::size_t(lines.size()));
    for (const QString &title : lines)
        all.push_back(ChannelLine::titled(title));
    setLines(std::move(all));
}

void ChannelLines::setLines(std::vector<ChannelLine> lines) {
    LineFilter &texts = filter_.editLines();
    texts.clear();
    texts.reserve(qsizetype(lines.size()), 0);
    bool logos = false;
    for (const ChannelLine &l : lines) {
        texts.addLine({l.title, l.name, l.category});
        logos = logos || !l.logo.isEmpty();
    }
    delegate_->setLogoColumn(logos);
    if (itemList_) {
        itemList_->clear();
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const ChannelLine &l = lines[i];
            auto *item = new QListWidgetItem(l.title);
            for (int role : {int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                             int(Qt::AccessibleDescriptionRole), int(LineRole::Detail),
                             int(LineRole::Mark), int(LineRole::Playing), int(LineRole::Logo)})
                item->setData(role, ChannelLineData(l, SameChannelKey(l.key, playingKey_), role));
            itemList_->addItem(item);
        }
        itemLines_ = std::move(lines);
    } else {
        modelList_->setLines(std::move(lines));
    }
    filtering_ = false;
    if (filterBox_ && !filterBox_->text().isEmpty())
        applyFilter();
    else
        showCount();
}

void ChannelLines::applyFilter() {
    const QString typed = filterBox_ ? filterBox_->text() : QString();
    const int current = currentRow();
    filtering_ = !FilterWords(typed).isEmpty();
    if (itemList_) {
        std::vector<bool> hidden(std::size_t(count()), filtering_);
        if (filtering_)
            for (int line : filter_.shownLines(typed))
                if (line < count())
                    hidden[std::size_t(line)] = false;
        for (int r = 0; r < count(); ++r)
            if (hidden[std::size_t(r)] != itemList_->isRowHidden(r))
                itemList_->setRowHidden(r, hidden[std::size_t(r)]);
        emit linesChanged();
    } else if (filtering_) {
        modelList_->lineModel()->setShown(filter_.shownLines(typed));
    } else {
        modelList_->lineModel()->setShown(std::nullopt);
    }
    // The line that was current stays so while it shows; else the first
    // line shown is, so that Play plays a line in sight.
    if (current >= 0 && isShown(current))
        setCurrentRow(current);
    else if (current >= 0 || modelList_)
        selectFirstShown();
    if (const QModelIndex at = view_->currentIndex(); at.isValid())
        view_->scrollTo(at);
    showCount();
}

void ChannelLines::showCount() {
    if (!countLabel_)
        return;
    countLabel_->setVisible(filtering_);
    if (filtering_)
        countLabel_->setText(
            Translate(QStringLiteral("%1 of %2"))
                .arg(QLocale().toString(shownCount()), QLocale().toString(count())));
}

QString ChannelLines::filterText() const {
    return filterBox_ ? filterBox_->text() : QString();
}

void ChannelLines::setFilterText(const QString &text) {
    if (filterBox_)
        filterBox_->setText(text);
}

void ChannelLines::focusFilter() {
    if (!filterBox_)
        return;
    filterBox_->setFocus(Qt::ShortcutFocusReason);
    filterBox_->selectAll();
}

void ChannelLines::setPlayingKey(const QString &key) {
    if (key == playingKey_)
        return;
    playingKey_ = key;
    if (modelList_) {
        modelList_->lineModel()->setPlayingKey(key);
        return;
    }
    for (std::size_t i = 0; i < itemLines_.size(); ++i) {
        const bool playing = SameChannelKey(itemLines_[i].key, key);
        QListWidgetItem *item = itemList_->item(int(i));
        if (item->data(LineRole::Playing).toBool() != playing) {
            item->setData(LineRole::Playing, playing);
            item->setData(Qt::AccessibleDescriptionRole,
                          ChannelLineData(itemLines_[i], playing, Qt::AccessibleDescriptionRole));
        }
    }
}

void ChannelLines::clear() {
    setLines(std::vector<ChannelLine>{});
}

void ChannelLines::refresh() {
    view_->update();
}
