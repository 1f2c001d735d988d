#pragma once

#include <QString>

// What one line of a channel list shows and is found by. A room makes one
// per record, in its records' order, so line i still stands for record i.
struct ChannelLine {
    QString title; // what the line is called (lineText gives it back)
    // Beside the title, to tell namesakes apart (viewers, broadcaster). With
    // a count given, "%L1" in it is that count, written when the line shows:
    // a hundred thousand lines share one text rather than make one each.
    QString detail;
    qint64 count = -1;
    QString toolTip;               // on hover, under the whole title: the status
    QString accessibleDescription; // what a screen reader says after the text ("%L1" as above)
    QString mark;                  // a short sign of the room's own before the title, or none
    QString logo;                  // the address of the channel's small picture, or none
    // Who the line stands for (a Justin.tv name, a Veetle id): the line
    // playing is found by it.
    QString key;
    // Besides the title, what the filter finds the line by.
    QString name;
    QString category;

    static ChannelLine titled(const QString &title) {
        ChannelLine line;
        line.title = title;
        return line;
    }
};
