#pragma once

#include <QByteArrayView>
#include <QtGlobal>

#include <vector>

// Where the array a Veetle listing starts with lies, and where its own
// elements are parted, found without reading the elements.
struct ListingArrayBounds {
    qsizetype start = -1; // the opening bracket
    qsizetype end = -1;   // one past the closing bracket
};

// Walks the array `document` starts with (after white space and a byte-order
// mark). Brackets outside strings count depth, of either kind; inside a
// string only its closing quote (not escaped) matters. `separators`, when
// given, gets the offsets of the array's own commas. Bounds of -1 when the
// document does not start with an array or the array never closes.
ListingArrayBounds WalkListingArray(QByteArrayView document,
                                    std::vector<qsizetype> *separators = nullptr);

// The same, a byte at a time: the plain form the walk above must agree with.
ListingArrayBounds WalkListingArrayBytewise(QByteArrayView document,
                                            std::vector<qsizetype> *separators = nullptr);
