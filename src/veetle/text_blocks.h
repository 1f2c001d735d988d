#pragma once

#include <QString>

// Makes many small texts side by side in shared blocks. A listing has a
// hundred thousand records of six texts each; made one allocation each, and
// freed in the sorted order far from where they were made, they cost more
// than reading the listing.
//
// Each text is a QString of its own over its part of a block, which it shares
// as copies of one string share theirs; a block goes when the last text over
// it does. Every text is followed by a zero in the block, as the characters of
// every QString are. A text changed later is copied out first while other
// texts share its block; the last one left may grow over its dead neighbours,
// as a string may into its spare capacity. Keeping one text keeps its block
// (a few kilobytes).
class TextBlocks {
public:
    // Where to write a text of up to `most` characters; valid until take().
    char16_t *room(qsizetype most);
    // The text of the `size` characters written at room(); a null QString
    // when there are none.
    QString take(qsizetype size);

private:
    char16_t *characters();

    static constexpr qsizetype kBlockUnits = 8192;
    QString block_;
    qsizetype used_ = 0;
};
