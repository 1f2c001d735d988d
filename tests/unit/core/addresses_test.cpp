/*
 * Checks an address table that starts on built-in defaults, is overridden by an ini file and then
 * by single name=value options, and collects rejected entries as text. Because later sources win,
 * the file is loaded before the options are applied.
 */
#include "core/addresses.h"

#include "test_env.h"

#include <gtest/gtest.h>

TEST(AddressTable, DefaultsPointAtTheBundledServiceOnLoopback) {
    AddressTable t;
    EXPECT_EQ(t.ServiceBase(), "http://127.0.0.1:18480");
    EXPECT_EQ(t.ServiceDomain(), "127.0.0.1:18480");
    EXPECT_TRUE(t.AdPageUrl().contains(".com/vexo_ad"));
    EXPECT_EQ(t.value("TwitterSiteBase"), "http://127.0.0.1:18487/twitter");
    // No role's address may be contained in another role's: the navigation
    // filter decides by "contains" tests.
    const QStringList roles = {t.ServiceBase(),       t.AdPageUrl(),       t.AdClickHost(),
                               t.JustinApiBase(),     t.JustinSiteBase(),  t.VeetleSiteBase(),
                               t.FlashPlayerDomain(), t.FacebookSiteBase()};
    // Entries are told apart by position, not text, so two roles sharing one address fail instead
    // of being skipped.
    for (const QString &a : roles)
        for (const QString &b : roles)
            if (&a != &b) {
                EXPECT_FALSE(b.contains(AddressTable::hostOf(a)))
                    << a.toStdString() << " in " << b.toStdString();
            }
}

TEST(AddressTable, FileThenOptionsOverrideAndBadEntriesAreReported) {
    testenv::TempHome home;
    // Only the [Addresses] section counts: the line under [Other] neither changes ServiceBase nor
    // is reported. Blanks around the equals sign are dropped.
    home.write("Addresses.ini", "; local test set-up\n"
                                "[Other]\nServiceBase=http://ignored\n"
                                "[Addresses]\n"
                                "ServiceBase = http://127.0.0.1:9000\n"
                                "JustinApiBase=http://127.0.0.1:9003\n"
                                "NoSuchName=http://x\n"
                                "VeetleSiteBase=\n"
                                "garbage line\n");
    AddressTable t;
    QStringList problems;
    t.loadFile(home.file("Addresses.ini"), &problems);
    t.applyOption("JustinApiBase=http://127.0.0.1:9999", &problems);
    t.applyOption("Bogus=1", &problems);
    t.applyOption("ForumUrl=", &problems);
    EXPECT_EQ(t.ServiceBase(), "http://127.0.0.1:9000");
    EXPECT_EQ(t.JustinApiBase(), "http://127.0.0.1:9999");
    // An empty value does not clear an address; the default stays and the entry is reported.
    EXPECT_EQ(t.VeetleSiteBase(), AddressTable::defaultValue("VeetleSiteBase"));
    EXPECT_EQ(t.ForumUrl(), AddressTable::defaultValue("ForumUrl"));
    // Both calls append to one list: three entries from the file in file order, then two options.
    ASSERT_EQ(problems.size(), 5) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains("NoSuchName=http://x"));
    EXPECT_TRUE(problems[1].contains("VeetleSiteBase="));
    EXPECT_TRUE(problems[2].contains("garbage line"));
    EXPECT_TRUE(problems[3].contains("Bogus=1"));
    EXPECT_TRUE(problems[4].contains("ForumUrl="));
}

TEST(AddressTable, HostOfKeepsThePort) {
    EXPECT_EQ(AddressTable::hostOf("http://127.0.0.1:18485"), "127.0.0.1:18485");
    EXPECT_EQ(AddressTable::hostOf("http://www.example.com"), "www.example.com");
}
