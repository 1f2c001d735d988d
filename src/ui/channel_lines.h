#pragma once

#include <QObject>
#include <QStringList>

class ChannelListView;
class QAbstractItemView;
class QListWidget;
class QPoint;

// One page's list of channel lines, as the rooms see it: the list room fills
// it, the players play its current line, the previews and the desktop move
// the selection, the favorites room opens a menu on it. The list widget
// itself is touched here only, so no room depends on which widget shows the
// lines (an item per line for Justin.tv, a model for Veetle's long list).
class ChannelLines : public QObject {
    Q_OBJECT
public:
    ChannelLines(QListWidget *list, QObject *parent = nullptr);
    ChannelLines(ChannelListView *list, QObject *parent = nullptr);

    int count() const;
    // -1 when no line is current.
    int currentRow() const;
    // A row outside the list leaves no line current.
    void setCurrentRow(int row);
    QString lineText(int row) const;
    // Replaces every line; no line is current afterwards.
    void setLines(const QStringList &lines);
    void clear();
    // Schedules a repaint of the list, for the lines a load has just put in.
    void refresh();
    // What a screen reader says of a line of the item list: its text in
    // place of the one shown, and a description (empty leaves each as it is).
    void describeLine(int row, const QString &spoken, const QString &description);
    // A short word beside the current line (what just became of it), shown
    // for a few seconds.
    void noteAtCurrentLine(const QString &text);

signals:
    // A double-click on a line, or Enter on the current one.
    void lineChosen(int row);
    void currentRowChanged(int row);
    // Lines were added, removed or replaced.
    void linesChanged();
    void menuWanted(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QAbstractItemView *view);

    QAbstractItemView *view_;
    QListWidget *itemList_ = nullptr;
    ChannelListView *modelList_ = nullptr;
};
