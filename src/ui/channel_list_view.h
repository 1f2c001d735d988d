#pragma once

#include "ui/channel_line.h"

#include <QListView>

#include <vector>

class ChannelLineModel;

// A list of channel lines backed by a model, so that a list of a hundred
// thousand channels is replaced, or narrowed by a filter, in one step (no
// item per line, uniform line heights: the view lays out only what shows).
// Its rows are the rows shown; ChannelLines tells them from the lines.
class ChannelListView : public QListView {
    Q_OBJECT
public:
    explicit ChannelListView(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
    void setLines(std::vector<ChannelLine> lines);
    ChannelLineModel *lineModel() const { return model_; }
    // The rows shown.
    int count() const;
    QString lineText(int row) const;
    int currentRow() const;
    void setCurrentRow(int row);

signals:
    // A double-click on a line, or Enter on the current one.
    void lineDoubleClicked(int row);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ChannelLineModel *model_;
};
