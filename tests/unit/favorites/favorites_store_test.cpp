/*
 * Checks the two pieces of favorites logic that need neither window nor network: the order of the
 * titles, with the default title, and the extraction of a channel name from a pasted address.
 */
#include "favorites/favorites_store.h"

#include "test_env.h"

#include <gtest/gtest.h>

TEST(FavoritesOrder, TitlesByCodeWithAsciiLettersAsCapitals) {
    JustinChannels favorites;
    // Mixed case makes the folding visible: "Apple" comes before "apricot" because P precedes R at
    // the third letter, and "a" comes first as the beginning of the others.
    for (const char *title : {"zebra", "Apple", "_under", "apricot", "Zed", "a", "ABC"}) {
        JustinChannel c;
        c.setTitle(QString::fromLatin1(title));
        favorites.append(c);
    }
    SortFavorites(favorites);
    QStringList titles;
    for (const JustinChannel &c : favorites)
        titles << c.Title();
    // "_" (95) sorts after the capitals; "ZEBRA" before "ZED".
    EXPECT_EQ(titles, (QStringList{"a", "ABC", "Apple", "apricot", "zebra", "Zed", "_under"}));
    EXPECT_EQ(DefaultFavoriteTitle(2), "Channel 2");
}

TEST(ChannelAddress, NameFromAPastedAddress) {
    using V = ChannelAddress::Verdict;
    struct Case {
        const char *address;
        const char *domain;
        V verdict;
        const char *name;
    };
    const Case cases[] = {
        {"http://www.justin.tv/SomeChannel", "justin.tv", V::Ok, "somechannel"},
        {"http://justin.tv/SomeChannel#chat", "justin.tv", V::Ok, "somechannel"},
        {"justin.tv/abc/videos", "justin.tv", V::Ok, "abc/videos"},
        {"https://www.justin.tv/abc?x=1#a#b", "justin.tv", V::Ok, "abc?x=1"},
        // Only the first occurrence of the domain counts.
        {"http://justin.tv/justin.tv/x", "justin.tv", V::Ok, "justin.tv/x"},
        {"http://127.0.0.1:18491/Café", "127.0.0.1:18491", V::Ok, "café"},
        // The domain is searched for as written.
        {"http://www.JUSTIN.TV/abc", "justin.tv", V::NotAnAddress, ""},
        {"somechannel", "justin.tv", V::NotAnAddress, ""},
        {"http://justin.tv", "justin.tv", V::NotAnAddress, ""},
        {"   ", "justin.tv", V::NotAnAddress, ""},
        {"", "justin.tv", V::NotAnAddress, ""},
        // Nothing that could name a section.
        {"http://justin.tv/", "justin.tv", V::NoChannel, ""},
        {"http://justin.tv/#chat", "justin.tv", V::NoChannel, ""},
        {"http://justin.tv/   #x", "justin.tv", V::NoChannel, "   "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.address);
        const ChannelAddress got =
            ChannelNameFromAddress(QString::fromUtf8(c.address), QString::fromUtf8(c.domain));
        EXPECT_EQ(got.verdict, c.verdict);
        // A text that is no address promises nothing about the name, so the empty name in those
        // rows is not compared. A NoChannel result is compared, blanks included.
        if (c.verdict != V::NotAnAddress) {
            EXPECT_EQ(got.name, QString::fromUtf8(c.name));
        }
    }
}
