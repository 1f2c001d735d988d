#include "veetle/text_blocks.h"

#include <algorithm>

char16_t *TextBlocks::room(qsizetype most) {
    if (used_ + most + 1 > capacity_) {
        capacity_ = std::max(kBlockUnits, most + 1);
        // Taken from the block while this is its only holder: data() would
        // copy it once texts share it.
        block_ = QString(capacity_, Qt::Uninitialized);
        base_ = reinterpret_cast<char16_t *>(block_.data());
        used_ = 0;
    }
    return base_ + used_;
}

QString TextBlocks::take(qsizetype size) {
    if (size == 0)
        return QString();
    char16_t *at = base_ + used_;
    at[size] = 0;
    used_ += size + 1;
    QString::DataPointer part = block_.data_ptr(); // shares the block
    part.ptr = at;
    part.size = size;
    return QString(std::move(part));
}
