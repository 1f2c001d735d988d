#include "veetle/listing_walk.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>

#include <random>
#include <vector>

namespace {

void expectSameWalk(const QByteArray &doc) {
    std::vector<qsizetype> fast, plain;
    const ListingArrayBounds a = WalkListingArray(doc, &fast);
    const ListingArrayBounds b = WalkListingArrayBytewise(doc, &plain);
    ASSERT_EQ(a.start, b.start) << doc.toStdString();
    ASSERT_EQ(a.end, b.end) << doc.toStdString();
    ASSERT_EQ(fast, plain) << doc.toStdString();
    EXPECT_EQ(WalkListingArray(doc).end, b.end);
}

} // namespace

TEST(ListingWalk, TheBlockWalkFindsWhatTheByteWalkFinds) {
    // Escapes and quotes on both sides of the 64-byte steps the walk takes,
    // brackets and commas inside strings, and arrays that never close.
    const QByteArray pad(40, 'p');
    const QList<QByteArray> docs = {
        "[]",
        " \r\n\t[1,2]",
        "\xEF\xBB\xBF[{\"a\":[1,2]},{\"b\":\"],}{[\"}]",
        "[\"" + QByteArray(62, 'x') + "\\\"],[\",1]",
        "[\"" + QByteArray(61, 'x') + "\\\"],[\"" + QByteArray(70, 'y') + ",1]",
        "[\"" + QByteArray(61, 'x') + "\\\\\",1,2]",
        "[\"" + QByteArray(62, 'x') + "\\\\\\\"\",3]",
        "[" + pad + ",\"" + pad + "\\\\" + pad + "\"," + pad + "]",
        "[{\"t\":\"" + QByteArray(200, ',') + "\"}," + QByteArray(130, '[') + "]",
        "[\"never closed",
        "[[[]",
        "nothing",
        "",
    };
    for (const QByteArray &doc : docs)
        expectSameWalk(doc);

    // Documents of the walk's own bytes at random, of every length around a
    // step or two: dense with them, and sparse (so that a step may hold no
    // escape while the one before ends in one).
    std::mt19937 random(23);
    const char alphabet[] = "[]{},\"\\\\\"a ";
    std::uniform_int_distribution<int> pick(0, int(sizeof alphabet) - 2);
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> length(0, 200);
    for (const int plain : {0, 80}) {
        for (int n = 0; n < 20000; ++n) {
            QByteArray doc = "[";
            for (int k = length(random); k > 0; --k)
                doc += percent(random) < plain ? 'a' : alphabet[pick(random)];
            expectSameWalk(doc);
        }
    }
}
