#pragma once

#include <QStyledItemDelegate>

class LineLogos;

// Draws a channel line as the skin draws any list line (its colours in
// every state), with what tells it from its namesakes put into the line's
// text: the playing sign, the room's mark, the title, the detail; and the
// logo in front where the list has logos.
class ChannelLineDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChannelLineDelegate(LineLogos *logos, QObject *parent);
    // Whether a line without a logo keeps its place blank, so that the
    // titles of a list with logos stand in one column.
    void setLogoColumn(bool on) { logoColumn_ = on; }

    // The text a line shows.
    static QString shownText(const QModelIndex &index);
    // A line asks for no width of its own: the list gives each line its
    // whole width and a line too long for it ends in an ellipsis, rather
    // than the list scrolling sideways and cutting the viewers in half.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    LineLogos *logos_;
    bool logoColumn_ = false;
};
