#pragma once

#include <QListView>

class QStringListModel;

// A list of channel lines backed by a model, so that a list of a hundred
// thousand channels is replaced in one step (no item per line, uniform line
// heights: the view lays out only what shows).
class ChannelListView : public QListView {
    Q_OBJECT
public:
    explicit ChannelListView(QWidget *parent = nullptr);

    void setLines(const QStringList &lines);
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
    QStringListModel *model_;
};
