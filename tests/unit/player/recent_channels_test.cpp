#include "player/recent_channels.h"

#include "core/config_store.h"
#include "core/justin_channel.h"
#include "player/navigation_filter.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

using Service = RecentChannel::Service;

RecentChannel justin(const QString &name, const QString &title = QString()) {
    return {Service::Justin, name, title.isEmpty() ? name + " live" : title};
}
RecentChannel veetle(const QString &id, const QString &title = QString()) {
    return {Service::Veetle, id, title.isEmpty() ? "Channel " + id : title};
}

// "J:name" / "V:id", newest first.
QStringList listed(const RecentChannels &recent) {
    QStringList out;
    for (const RecentChannel &e : recent.entries())
        out << QString(e.service == Service::Justin ? "J:" : "V:") + e.channel;
    return out;
}

QString configPath(const testenv::TempHome &home) {
    return home.file("VexoPlayer.xml");
}

} // namespace

TEST(RecentChannels, NewestFirstEachOnceAndNoMoreThanTen) {
    testenv::TempHome home;
    ConfigStore config(configPath(home));
    RecentChannels recent(config);
    int told = 0;
    QObject::connect(&recent, &RecentChannels::changed, &recent, [&] { ++told; });

    recent.played(justin("harbourcam"));
    recent.played(veetle("4f2a9c"));
    recent.played(justin("nightsky"));
    EXPECT_EQ(listed(recent), (QStringList{"J:nightsky", "V:4f2a9c", "J:harbourcam"}));
    EXPECT_EQ(told, 3);

    // Played again: to the front, out of its old place, under its new title.
    recent.played(justin("HarbourCam", "Harbour at night"));
    EXPECT_EQ(listed(recent), (QStringList{"J:HarbourCam", "J:nightsky", "V:4f2a9c"}));
    EXPECT_EQ(recent.last()->title, "Harbour at night");
    // Played again by its link from outside its list, it is named by its bare
    // name or id: the title it had stays; a new one still replaces it.
    recent.played(veetle("4f2a9c", "4f2a9c"));
    EXPECT_EQ(recent.last()->title, "Channel 4f2a9c");
    recent.played({Service::Justin, "harbourcam", QString()});
    EXPECT_EQ(recent.last()->title, "Harbour at night");
    recent.played(justin("harbourcam", "Harbour by day"));
    EXPECT_EQ(recent.last()->title, "Harbour by day");
    recent.played(justin("newcomer", "newcomer"));
    EXPECT_EQ(recent.last()->title, "newcomer");
    recent.played(veetle("4f2a9c"));
    recent.played(justin("HarbourCam", "Harbour at night"));
    // Veetle ids are exact; the same text on the other service is another channel.
    recent.played(veetle("4F2A9C"));
    recent.played(veetle("nightsky"));
    EXPECT_EQ(listed(recent), (QStringList{"V:nightsky", "V:4F2A9C", "J:HarbourCam", "V:4f2a9c",
                                           "J:newcomer", "J:nightsky"}));

    for (int i = 0; i < 12; ++i)
        recent.played(justin(QString("channel%1").arg(i)));
    ASSERT_EQ(recent.entries().size(), RecentChannels::Capacity);
    EXPECT_EQ(recent.entries().first().channel, "channel11");
    EXPECT_EQ(recent.entries().last().channel, "channel2");

    // What cannot be played is not kept, and changes nothing.
    told = 0;
    recent.played(justin(""));
    recent.played(justin("bad\nname"));
    EXPECT_EQ(recent.entries().first().channel, "channel11");
    EXPECT_EQ(told, 0);
}

TEST(RecentChannels, TheListComesBackAfterARestartAndAClearStaysCleared) {
    testenv::TempHome home;
    const QString title = QString::fromUtf16(u"Nachrichten \u00FCber & <alles>");
    {
        ConfigStore config(configPath(home));
        RecentChannels recent(config);
        recent.restore();
        EXPECT_TRUE(recent.isEmpty());
        for (int i = 0; i < 6; ++i)
            recent.played(veetle(QString("id%1").arg(i)));
        recent.played(justin("newsdesk", title));
        recent.played(veetle("id0")); // moved, not added
        ASSERT_TRUE(config.Flush());
    }
    const QStringList saved{"V:id0", "J:newsdesk", "V:id5", "V:id4", "V:id3", "V:id2", "V:id1"};
    {
        ConfigStore config(configPath(home));
        RecentChannels recent(config);
        recent.restore();
        EXPECT_EQ(listed(recent), saved);
        EXPECT_EQ(recent.entries().at(1).title, title);
        EXPECT_EQ(recent.entries().at(1).serviceName(), "Justin.tv");
        EXPECT_EQ(recent.entries().at(0).serviceName(), "Veetle");

        // Cleared, then a shorter list: none of the old entries returns.
        recent.clear();
        EXPECT_TRUE(recent.isEmpty());
        recent.played(justin("afterwards"));
        ASSERT_TRUE(config.Flush());
    }
    ConfigStore config(configPath(home));
    RecentChannels recent(config);
    recent.restore();
    EXPECT_EQ(listed(recent), QStringList{"J:afterwards"});
}

TEST(RecentChannels, DamagedStoredEntriesAreLeftOutAndTheRestKept) {
    testenv::TempHome home;
    const QString longName(JustinChannel::NameCapacity + 1, QChar('a'));
    home.write("VexoPlayer.xml",
               "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<Configuration>\r\n"
               "  <Settings>\r\n"
               "    <Recent1><Service>Justin.tv</Service><Channel>first</Channel>"
               "<Title>First one</Title></Recent1>\r\n"
               "    <Recent2><Service>YouTube</Service><Channel>other</Channel></Recent2>\r\n"
               "    <Recent3><Service>Veetle</Service><Channel></Channel>"
               "<Title>No id</Title></Recent3>\r\n"
               "    <Recent4><Service>Veetle</Service><Channel>abc&#9;def</Channel></Recent4>\r\n"
               "    <Recent5><Service>Justin.tv</Service><Channel>FIRST</Channel></Recent5>\r\n"
               "    <Recent6><Service>Justin.tv</Service><Channel>" +
                   longName.toUtf8() +
                   "</Channel></Recent6>\r\n"
                   // Recent7 is missing altogether.
                   "    <Recent8><Service>Veetle</Service><Channel>v8</Channel></Recent8>\r\n"
                   "    <Recent9>plain text</Recent9>\r\n"
                   "    <Recent10><Service> Veetle</Service><Channel>v10</Channel></Recent10>\r\n"
                   "    <Recent11><Service>Veetle</Service><Channel>v11</Channel></Recent11>\r\n"
                   "  </Settings>\r\n</Configuration>\r\n");
    ConfigStore config(configPath(home));
    RecentChannels recent(config);
    recent.restore();
    // Only the first of two spellings; no title: the channel's own name;
    // nothing past the tenth.
    EXPECT_EQ(listed(recent), (QStringList{"J:first", "V:v8"}));
    EXPECT_EQ(recent.entries().at(1).title, "v8");

    // A play writes the list anew: the damaged numbers do not come back.
    recent.played(veetle("v12"));
    ASSERT_TRUE(config.Flush());
    ConfigStore again(configPath(home));
    RecentChannels reread(again);
    reread.restore();
    EXPECT_EQ(listed(reread), (QStringList{"V:v12", "J:first", "V:v8"}));
}

TEST(RecentChannels, AnEntrysLinkNamesItsChannelToTheNavigationFilter) {
    // The filter drops slashes and decodes escapes: whatever the name, the
    // link must bring back exactly the channel.
    const QString names[] = {"plain_name", "with/slash", "50%off",    "a b",
                             "#?&=+",      "vexo://x",   "\u00FCber", "\U0001F600"};
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        for (const RecentChannel &c : {justin(name), veetle(name.left(20))}) {
            ASSERT_TRUE(RecentChannels::isPlayable(c));
            const QString link = c.link();
            EXPECT_TRUE(link.startsWith(c.service == Service::Justin ? "vexo://" : "veet://"));
            EXPECT_EQ(SchemeArgument(link), c.channel) << link;
        }
    }
    EXPECT_EQ(justin("harbourcam").link(), "vexo://harbourcam");
    EXPECT_FALSE(RecentChannels::isPlayable(justin(QString(1, QChar(0xD800)))));
    EXPECT_FALSE(RecentChannels::isPlayable(veetle(QString(21, QChar('v')))));
}
