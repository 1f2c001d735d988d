#pragma once

#include "core/line_filter.h"
#include "ui/channel_line.h"

#include <QObject>
#include <QStringList>

#include <vector>

class ChannelLineDelegate;
class ChannelListView;
class LineLogos;
class QAbstractItemView;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPoint;

// One page's list of channel lines, as the rooms see it: the list room fills
// it, the players play its current line, the previews and the desktop move
// the selection, the favorites room opens a menu on it. The list widget
// itself is touched here only, so no room depends on which widget shows the
// lines (an item per line for Justin.tv, a model for Veetle's long list).
//
// The filter typed above the list is here too. It hides lines, it never
// renumbers them: every row a room gives or gets is the room's own, line i
// standing for record i whatever the filter shows.
class ChannelLines : public QObject {
    Q_OBJECT
public:
    ChannelLines(QListWidget *list, QObject *parent = nullptr);
    ChannelLines(ChannelListView *list, QObject *parent = nullptr);

    // The filter box above the list and the caption that says how many of
    // the lines it shows while it narrows them.
    void setFilter(QLineEdit *box, QLabel *count);
    // Where the lines' logos come from (none: no logos are drawn).
    void setLogos(LineLogos *logos);

    // Every line, shown or not.
    int count() const;
    // -1 when no line is current.
    int currentRow() const;
    // A row outside the list leaves no line current; a line the filter
    // hides is brought into sight, the filter cleared.
    void setCurrentRow(int row);
    // The first line shown becomes current (none when nothing shows).
    void selectFirstShown();
    bool isShown(int row) const;
    // The nearest line shown after `row` (`by` > 0) or before it; -1: none.
    int shownNeighbour(int row, int by) const;
    QString lineText(int row) const;
    // Replaces every line; no line is current afterwards. The filter typed
    // stays and narrows the new lines.
    void setLines(const QStringList &lines);
    void setLines(std::vector<ChannelLine> lines);
    void clear();
    // Schedules a repaint of the list, for the lines a load has just put in.
    void refresh();
    // A short word beside the current line (what just became of it), shown
    // for a few seconds.
    void noteAtCurrentLine(const QString &text);
    // The line whose key this is shows that it plays; empty: none does.
    void setPlayingKey(const QString &key);

    QString filterText() const;
    void setFilterText(const QString &text);
    // The keys go to the filter box, its text chosen.
    void focusFilter();
    // The box's hint and the count in the language shown.
    void retranslate();
    // How many lines the filter shows.
    int shownCount() const;

signals:
    // A double-click on a line, Enter on the current one, or Enter in the
    // filter box (the first line shown).
    void lineChosen(int row);
    void currentRowChanged(int row);
    // Lines were added, removed or replaced, or the filter shows others.
    void linesChanged();
    void menuWanted(const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QAbstractItemView *view);
    void applyFilter();
    void showCount();
    int viewRowOf(int line) const;
    int lineOfViewRow(int viewRow) const;
    void setItemPlaying(int row, bool playing);
    bool filterKey(QKeyEvent *key);

    QAbstractItemView *view_;
    QListWidget *itemList_ = nullptr;
    ChannelListView *modelList_ = nullptr;
    ChannelLineDelegate *delegate_ = nullptr;
    QLineEdit *filterBox_ = nullptr;
    QLabel *countLabel_ = nullptr;
    // The item list's lines (the model list keeps its own).
    std::vector<ChannelLine> itemLines_;
    TypedLineFilter filter_;
    QString playingKey_;
    bool filtering_ = false;
};
