#include "favorites/favorites_store.h"

#include "test_env.h"

#include <gtest/gtest.h>

TEST(FavoritesOrder, TitlesByCodeWithAsciiLettersAsCapitals) {
    JustinChannels favorites;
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
