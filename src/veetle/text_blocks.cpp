#include "veetle/text_blocks.h"

#include <algorithm>

char16_t *TextBlocks::room(qsizetype most) {
    // The block's own size is its room; the first call finds none.
    if (used_ + most + 1 > block_.size()) {
        block_ = QString(std::max(kBlockUnits, most + 1), Qt::Uninitialized);
        used_ = 0;
    }
    return characters() + used_;
}

QString TextBlocks::take(qsizetype size) {
    if (size == 0)
        return QString();
    char16_t *at = characters() + used_;
    at[size] = 0;
    used_ += size + 1;
    QString::DataPointer part = block_.data_ptr(); // shares the block
    part.ptr = at;
    part.size = size;
    return QString(std::move(part));
}

char16_t *TextBlocks::characters() {
    // Written to while texts share the block: data() would copy it first.
    return block_.data_ptr().data();
}
