#pragma once

#include "ui/channel_line.h"

#include <QAbstractListModel>

#include <optional>
#include <vector>

// The roles a channel line answers besides Qt's own (display: the title,
// tool tip, accessible text and description, decoration: the logo).
namespace LineRole {
enum : int {
    Detail = Qt::UserRole + 40,
    Mark,
    Playing, // bool
    Logo,    // the logo's address
};
} // namespace LineRole

// The lines of a long list as a model: every line once, and the rows a
// filter shows as indexes into them, so narrowing a hundred thousand lines
// is one vector and one reset.
class ChannelLineModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ChannelLineModel(QObject *parent = nullptr);

    // Every line shown.
    void setLines(std::vector<ChannelLine> lines);
    const std::vector<ChannelLine> &lines() const { return lines_; }
    // The lines shown, as indexes into lines() in order; none given: all.
    void setShown(std::optional<std::vector<int>> shown);
    // Line index of a model row, and the row of a line (-1: not shown).
    int lineOfRow(int row) const;
    int rowOfLine(int line) const;
    void setPlayingKey(const QString &key);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    std::vector<ChannelLine> lines_;
    std::optional<std::vector<int>> shown_;
    QString playingKey_;
};

// What the roles say of a line, for both kinds of list.
QVariant ChannelLineData(const ChannelLine &line, bool playing, int role);
bool SameChannelKey(const QString &a, const QString &b);
