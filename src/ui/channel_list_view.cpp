#include "ui/channel_list_view.h"

#include "ui/channel_line_model.h"

#include <QKeyEvent>

ChannelListView::ChannelListView(QWidget *parent)
    : QListView(parent), model_(new ChannelLineModel(this)) {
    setModel(model_);
    setUniformItemSizes(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex &index) { emit lineDoubleClicked(index.row()); });
}

void ChannelListView::keyPressEvent(QKeyEvent *event) {
    // Enter on a line plays it, as a double-click does.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentRow() >= 0) {
        emit lineDoubleClicked(currentRow());
        return;
    }
    QListView::keyPressEvent(event);
}

void ChannelListView::setLines(const QStringList &lines) {
    std::vector<ChannelLine> all;
    all.reserve(std::size_t(lines.size()));
    for (const QString &title : lines)
        all.push_back(ChannelLine::titled(title));
    setLines(std::move(all));
}

void ChannelListView::setLines(std::vector<ChannelLine> lines) {
    model_->setLines(std::move(lines));
}

int ChannelListView::count() const {
    return model_->rowCount();
}

QString ChannelListView::lineText(int row) const {
    return model_->data(model_->index(row), Qt::DisplayRole).toString();
}

int ChannelListView::currentRow() const {
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : -1;
}

void ChannelListView::setCurrentRow(int row) {
    if (row < 0 || row >= count()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    setCurrentIndex(model_->index(row));
}
