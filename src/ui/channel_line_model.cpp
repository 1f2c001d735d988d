#include "ui/channel_line_model.h"

#include "ui/language.h"

#include <algorithm>

ChannelLineModel::ChannelLineModel(QObject *parent) : QAbstractListModel(parent) {}

bool SameChannelKey(const QString &a, const QString &b) {
    // Justin.tv names are one channel whatever their letter case.
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

namespace {
QString withCount(const QString &text, qint64 count) {
    return count >= 0 && !text.isEmpty() ? text.arg(count) : text;
}
} // namespace

QVariant ChannelLineData(const ChannelLine &line, bool playing, int role) {
    switch (role) {
    case Qt::DisplayRole:
        return line.title;
    case Qt::ToolTipRole:
        return line.toolTip.isEmpty() ? line.title : line.title + QLatin1Char('\n') + line.toolTip;
    case Qt::AccessibleTextRole: {
        QString text = line.title;
        if (!line.detail.isEmpty())
            text += QStringLiteral(", ") + withCount(line.detail, line.count);
        return text;
    }
    case Qt::AccessibleDescriptionRole: {
        QString text = withCount(line.accessibleDescription, line.count);
        if (playing)
            text = Translate(QStringLiteral("Playing now")) +
                   (text.isEmpty() ? QString() : QStringLiteral(". ") + text);
        return text;
    }
    case LineRole::Detail:
        return withCount(line.detail, line.count);
    case LineRole::Mark:
        return line.mark;
    case LineRole::Playing:
        return playing;
    case LineRole::Logo:
        return line.logo;
    default:
        return {};
    }
}

void ChannelLineModel::setLines(std::vector<ChannelLine> lines) {
    beginResetModel();
    lines_ = std::move(lines);
    shown_.reset();
    endResetModel();
}

void ChannelLineModel::setShown(std::optional<std::vector<int>> shown) {
    beginResetModel();
    shown_ = std::move(shown);
    endResetModel();
}

int ChannelLineModel::lineOfRow(int row) const {
    if (row < 0 || row >= rowCount())
        return -1;
    return shown_ ? (*shown_)[std::size_t(row)] : row;
}

int ChannelLineModel::rowOfLine(int line) const {
    if (line < 0 || line >= int(lines_.size()))
        return -1;
    if (!shown_)
        return line;
    const auto at = std::lower_bound(shown_->begin(), shown_->end(), line);
    return at != shown_->end() && *at == line ? int(at - shown_->begin()) : -1;
}

void ChannelLineModel::setPlayingKey(const QString &key) {
    if (key == playingKey_)
        return;
    playingKey_ = key;
    if (rowCount() > 0)
        emit dataChanged(index(0), index(rowCount() - 1),
                         {LineRole::Playing, Qt::AccessibleDescriptionRole});
}

int ChannelLineModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return shown_ ? int(shown_->size()) : int(lines_.size());
}

QVariant ChannelLineModel::data(const QModelIndex &index, int role) const {
    const int line = lineOfRow(index.row());
    if (line < 0)
        return {};
    const ChannelLine &l = lines_[std::size_t(line)];
    return ChannelLineData(l, SameChannelKey(l.key, playingKey_), role);
}
