#include "player/navigation_filter.h"
#include "player/player_addresses.h"

#include "core/addresses.h"

#include "test_env.h"

#include <gtest/gtest.h>

namespace {

// Hosts that cannot be mistaken for one another, so each rule is told apart.
AddressTable sites() {
    AddressTable a;
    for (const auto &[name, value] : std::initializer_list<std::pair<const char *, const char *>>{
             {"ServiceBase", "http://svc.example:81"},
             {"ServiceDomain", "svc.example:81"},
             {"JustinSiteBase", "http://www.justin.example"},
             {"VeetleSiteBase", "http://www.veetle.example"},
             {"FlashPlayerDomain", "fpdownload.example"},
             {"AdClickHost", "click.example"},
             {"FacebookSiteBase", "http://www.facebook.example"},
         })
        EXPECT_TRUE(a.set(name, value)) << name;
    return a;
}

using Cmd = NavDecision::Command;
using Ad = NavDecision::AdReload;

} // namespace

TEST(NavigationFilter, RulesInOrderFirstMatchWins) {
    const struct Case {
        const char *url;
        int rule;
        bool cancel;
        bool logged;
        Cmd command = Cmd::None;
        QString argument = {};
        int page = 0;
        bool cover = false;
        Ad ad = Ad::None;
        bool waitBoxOnly = false;
    } cases[] = {
        {"http://fpdownload.example/flashplayer/get.html", 1, false, false},
        {"http://svc.example:81/vexo_trouble.html", 2, false, false},
        {"https://svc.example:81/vexo_trouble.html", 2, false, false},
        {"http://www.justin.example/somechannel", 3, true, false},
        {"http://www.justin.example/?go=vexo://x", 3, true, false},
        {"about:blank", 4, false, false},
        {"http://www.veetle.example/download.php/win", 5, false, false},
        {"javascript:VEETLE.Bootstrap.instance().go()", 6, false, false},
        {"http://www.veetle.example/index.php/channel/view#0A1B",
         7,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::Veetle},
        {"http://svc.example:81/vexo_preview3.php?type=9",
         7,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::Veetle},
        {"http://www.veetle.example/index.php/channel/view#0A1B&r=http://click.example/",
         7,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::None},
        {"http://svc.example:81/blank.html",
         8,
         false,
         true,
         Cmd::None,
         {},
         0,
         false,
         Ad::None,
         true},
        {"http://svc.example:81/blank.html?again",
         8,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::General},
        {"http://svc.example:81/tv_vexo.php?h=480&w=640&name=x",
         8,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::General},
        {"http://svc.example:81/vexo_preview2.php?r=click.example",
         8,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::None},
        {"vexo://Mixed_Case_Chan/", 9, true, true, Cmd::PlayJustin, "Mixed_Case_Chan"},
        {"vexo://a%20b", 9, true, true, Cmd::PlayJustin, "a b"},
        {"vexo://%CE%A4%CE%B1%CE%B9", 9, true, true, Cmd::PlayJustin, QString::fromUtf8("Ται")},
        {"veet://0A1B2C3D/", 10, true, true, Cmd::PlayVeetle, "0A1B2C3D"},
        {"page://2", 11, true, true, Cmd::OpenJustinPage, "2", 2},
        {"page://abc", 11, true, true, Cmd::OpenJustinPage, "abc", 1},
        {"page://0.0.0.3", 11, true, true, Cmd::OpenJustinPage, "0.0.0.3", 1},
        {"pagev://3", 12, true, true, Cmd::OpenVeetlePage, "3", 3},
        {"pagev://12/", 12, true, true, Cmd::OpenVeetlePage, "12", 12},
        {"http://click.example/go?ad=2", 13, true, true, Cmd::AdClick},
        {"http://elsewhere.example/", 14, true, true},
        {"https://www.justin.example/", 14, true, true}, // the scheme is part of the address
        {"VEXO://Upper", 14, true, true},                // tests are case-sensitive
        {"ABOUT:BLANK", 14, true, true},
        // The like button's frame is let through after all, and says so.
        {"http://www.facebook.example/plugins/like.php?href=http%3A%2F%2Fsvc.example", 14, false,
         true},
        {"http://www.facebook.example/plugins/like/connect?x=1", 14, false, true},
        {"http://www.facebook.example/plugins/like.php?href=javascript%3Aalert(1)", 14, true, true},
        // What a rule names must be where the address keeps it: the host (and
        // port) for a host, the start for an address or a scheme. Text in a
        // path, a query or a user name lets nothing through.
        {"http://other.example/evil?x=about:blank", 14, true, true},
        {"http://other.example/evil?u=svc.example:81", 14, true, true},
        {"http://other.example/svc.example:81/tv_vexo.php", 14, true, true},
        {"http://svc.example:81@other.example/", 14, true, true},
        {"http://svc.example.other.example:81/", 14, true, true},
        {"http://svc.example:82/tv_vexo.php", 14, true, true},
        {"http://other.example/?f=fpdownload.example/flashplayer/", 14, true, true},
        {"http://other.example/?j=javascript:VEETLE.Bootstrap.x", 14, true, true},
        {"http://other.example/?t=svc.example:81/vexo_trouble.html", 14, true, true},
        {"http://other.example/?v=www.veetle.example/index.php/channel/view#x", 14, true, true},
        {"http://other.example/?w=http://www.veetle.example/download.php/x", 14, true, true},
        {"http://other.example/?c=click.example", 14, true, true},
        {"http://www.justin.example:81/x", 14, true, true},
        {"http://svc.example:81\\@other.example/", 14, true, true},
        {"http://svc.example:81/x?l=http://www.facebook.example/plugins/like/connect",
         8,
         false,
         true,
         Cmd::None,
         {},
         0,
         true,
         Ad::General},
        {"http://other.example/?l=http://www.facebook.example/plugins/like/connect", 14, true,
         true},
        // A host setting without a port takes any port; upper-case hosts are
        // the same host.
        {"http://fpdownload.example:8080/flashplayer/get.html", 1, false, false},
        {"http://SVC.example:81/vexo_trouble.html", 2, false, false},
        // Only an address that starts with one of our schemes is a command.
        {"http://127.0.0.1:9/?u=vexo://evil", 14, true, true},
        {"http://127.0.0.1:9/?u=veet://evil", 14, true, true},
        {"http://127.0.0.1:9/?u=pagev://3", 14, true, true},
        {" vexo://x", 14, true, true},
        // A link that names no channel, or one with a control character in
        // it, plays nothing and is logged once.
        {"vexo://", 9, true, true, Cmd::None, ""},
        {"vexo:///", 9, true, true, Cmd::None, ""},
        {"vexo://a%2Fb%20c%00d", 9, true, true, Cmd::None, QString::fromUtf8("a/b c\0d", 7)},
        {"vexo://a%0Ab", 9, true, true, Cmd::None, "a\nb"},
        {"veet://", 10, true, true, Cmd::None, ""},
        {"veet://0A%7F", 10, true, true, Cmd::None, "0A\x7f"},
        {"vexo://a%2Fb%20c", 9, true, true, Cmd::PlayJustin, "a/b c"},
    };
    const AddressTable a = sites();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.url);
        const NavDecision d = DecideNavigation(QString::fromUtf8(c.url), a);
        EXPECT_EQ(d.rule, c.rule);
        EXPECT_EQ(d.cancel, c.cancel);
        EXPECT_EQ(d.command, c.command);
        EXPECT_EQ(d.argument, c.argument);
        EXPECT_EQ(d.page, c.page);
        EXPECT_EQ(d.showCover, c.cover);
        EXPECT_EQ(d.adReload, c.ad);
        EXPECT_EQ(d.hideWaitBoxOnly, c.waitBoxOnly);
        if (c.logged) {
            EXPECT_EQ(d.logLine, (c.cancel ? QStringLiteral("true ") : QStringLiteral("false ")) +
                                     QString::fromUtf8(c.url));
        } else {
            EXPECT_TRUE(d.logLine.isEmpty()) << d.logLine;
        }
    }
}

TEST(PlayerAddresses, EmbedChatAndTheChatViewsFilter) {
    const AddressTable a = sites();
    EXPECT_EQ(PlayerAddresses::embedPage(a, 640, 480, "somechannel"),
              "http://svc.example:81/tv_vexo.php?h=480&w=640&name=somechannel");
    // A name from a link cannot add query keys of its own.
    EXPECT_EQ(PlayerAddresses::embedPage(a, 1, 2, "a&w=9#x"),
              "http://svc.example:81/tv_vexo.php?h=2&w=1&name=a%26w%3D9%23x");
    EXPECT_EQ(PlayerAddresses::chatPage(a, "somechannel"),
              "http://www.justin.example/chat/embed?channel=somechannel"
              "&hide_chat=myspace,facebook&default_chat=dud&popout_chat=true&over18=true");
    EXPECT_EQ(PlayerAddresses::blankPage(a), "http://svc.example:81/blank.html");
    EXPECT_EQ(PlayerAddresses::emptyChatPage(a), "http://svc.example:81/blank2.html");

    const struct {
        const char *url;
        bool allowed;
    } chat[] = {
        {"http://www.justin.example/chat/embed?channel=x&hide_chat=myspace", true},
        {"http://svc.example:81/blank2.html", true},
        {"http://www.justin.example/somechannel", false},
        {"http://svc.example:81/blank.html", false},
        // Scheme and host are compared as a browser does, without case.
        {"HTTP://www.justin.example/chat/embed?channel=x", true},
        {"http://elsewhere.example/?u=http://svc.example:81/blank2.html", false},
        {"http://elsewhere.example/chat/embed?channel=x&j=http://www.justin.example", false},
        {"http://svc.example:81@elsewhere.example/blank2.html", false},
        {"http://www.justin.example:8080/chat/embed?channel=x", false},
        {"http://WWW.justin.example/chat/embed?channel=x", true},
        {"about:blank", false},
    };
    for (const auto &c : chat)
        EXPECT_EQ(PlayerAddresses::chatNavigationAllowed(a, QString::fromLatin1(c.url)), c.allowed)
            << c.url;
}
