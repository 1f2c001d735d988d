#include "ui/channel_lines.h"

#include <QToolTip>

#include "ui/channel_list_view.h"

#include <QKeyEvent>
#include <QListWidget>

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
    connect(list, &ChannelListView::lineDoubleClicked, this, &ChannelLines::lineChosen);
    connect(list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                emit currentRowChanged(current.isValid() ? current.row() : -1);
            });
    watch(list);
}

void ChannelLines::watch(QAbstractItemView *view) {
    QAbstractItemModel *model = view->model();
    for (auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, changed, this, &ChannelLines::linesChanged);
    connect(model, &QAbstractItemModel::modelReset, this, &ChannelLines::linesChanged);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { emit menuWanted(view_->viewport()->mapToGlobal(pos)); });
}

bool ChannelLines::eventFilter(QObject *watched, QEvent *event) {
    if (watched == itemList_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && itemList_->currentRow() >= 0) {
            emit lineChosen(itemList_->currentRow());
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

int ChannelLines::count() const {
    return itemList_ ? itemList_->count() : modelList_->count();
}

int ChannelLines::currentRow() const {
    return itemList_ ? itemList_->currentRow() : modelList_->currentRow();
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
    if (itemList_)
        itemList_->setCurrentRow(row < itemList_->count() ? row : -1);
    else
        modelList_->setCurrentRow(row);
}

void ChannelLines::describeLine(int row, const QString &spoken, const QString &description) {
    QListWidgetItem *item =
        itemList_ && row >= 0 && row < itemList_->count() ? itemList_->item(row) : nullptr;
    if (!item)
        return;
    if (!spoken.isEmpty())
        item->setData(Qt::AccessibleTextRole, spoken);
    if (!description.isEmpty())
        item->setData(Qt::AccessibleDescriptionRole, description);
}

QString ChannelLines::lineText(int row) const {
    if (row < 0 || row >= count())
        return {};
    return itemList_ ? itemList_->item(row)->text() : modelList_->lineText(row);
}

void ChannelLines::setLines(const QStringList &lines) {
    if (itemList_) {
        itemList_->clear();
        itemList_->addItems(lines);
    } else {
        modelList_->setLines(lines);
    }
}

void ChannelLines::clear() {
    setLines({});
}

void ChannelLines::refresh() {
    view_->update();
}
