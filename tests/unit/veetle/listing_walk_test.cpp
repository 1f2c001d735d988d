#include "veetle/listing_walk.h"
#include "veetle/text_blocks.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>

#include <algorithm>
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

TEST(TextBlocks, EachTextStaysItsOwnWhateverIsDoneToItsNeighbours) {
    const auto make = [](TextBlocks &blocks, const QString &text) {
        std::copy(text.utf16(), text.utf16() + text.size(), blocks.room(text.size()));
        return blocks.take(text.size());
    };
    QString first, second, third;
    {
        TextBlocks blocks;
        first = make(blocks, QStringLiteral("first"));
        second = make(blocks, QStringLiteral("second"));
        third = make(blocks, QStringLiteral("third"));
        EXPECT_TRUE(make(blocks, QString()).isNull());
    }
    EXPECT_EQ(first, "first");
    EXPECT_EQ(second, "second");
    EXPECT_EQ(third, "third");
    // Each ends in a zero, as every string's characters do.
    EXPECT_EQ(first.utf16()[first.size()], 0);
    EXPECT_EQ(third.utf16()[third.size()], 0);

    // Changed while its neighbours live: they keep their characters.
    second.append(QStringLiteral(" and more than a block holds").repeated(400));
    second[0] = QChar('S');
    first.truncate(2);
    first.append('!');
    EXPECT_EQ(first, "fi!");
    EXPECT_EQ(third, "third");
    EXPECT_TRUE(second.startsWith("Second and more"));

    // The last one left may grow and shrink where its neighbours were.
    first = QString();
    second = QString();
    third.append(QStringLiteral("+").repeated(20000));
    third.insert(0, QStringLiteral("<"));
    EXPECT_EQ(third.size(), 1 + 5 + 20000);
    EXPECT_TRUE(third.startsWith("<third++"));
    third.chop(20000);
    EXPECT_EQ(third, "<third");

    // A text longer than a block gets a block of its own.
    TextBlocks blocks;
    const QString small = make(blocks, QStringLiteral("small"));
    const QString huge = make(blocks, QString(50000, QChar('h')));
    const QString after = make(blocks, QStringLiteral("after"));
    EXPECT_EQ(small, "small");
    EXPECT_EQ(huge, QString(50000, QChar('h')));
    EXPECT_EQ(after, "after");
}
