#include "veetle/veetle_cleanup.h"
#include "veetle/veetle_listing.h"
#include "veetle/veetle_order.h"
#include "veetle/veetle_playback.h"
#include "veetle/veetle_tables.h"

#include "core/addresses.h"

#include "test_env.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

// Joins the entries as they are, without checking or escaping them, so a test can pass broken JSON
// on purpose. The default tail puts script text after the closing bracket, which makes every
// document built this way also check that reading stops there. No entries give "[]" and the tail.
QByteArray listing(const QList<QByteArray> &entries, const QByteArray &after = "\n;var x = 1;") {
    QByteArray out = "[";
    // The comma goes before each entry but the first, since a trailing one would leave an empty
    // element at the end.
    for (int i = 0; i < entries.size(); ++i)
        out += (i ? "," : "") + entries[i];
    return out + "]" + after;
}

// Keeps the order of the records and any empty ids, so a missing, extra or misplaced record shows
// as a difference.
QStringList ids(const VeetleChannels &channels) {
    QStringList out;
    for (const VeetleChannel &c : channels)
        out << c.channelId;
    return out;
}

} // namespace

TEST(VeetleListing, CategoryAndHdFilters) {
    const QByteArray doc = listing({
        R"({"channelId":"num10","categoryId":10,"flashEnabled":true})",
        R"({"channelId":"text10","categoryId":"10","flashEnabled":"true"})",
        R"({"channelId":"noflash","categoryId":"10","flashEnabled":false})",
        R"({"channelId":"missingflash","categoryId":"10"})",
        R"({"channelId":"flashword","categoryId":"10","flashEnabled":"false"})",
        R"({"channelId":"music","categoryId":"70","flashEnabled":true})",
        R"({"channelId":"upper","categoryId":"10","flashEnabled":"TRUE"})",
        R"("not an object")",
        R"({"channelId":"nocat","flashEnabled":true})",
    });
    // The category is an index that categoryCode turns into the code compared with categoryId: 0
    // stands for "10", which matches the number 10 and the text "10" alike. With hd set,
    // flashEnabled plays no part. Without it the value's text must be exactly "true", so "TRUE",
    // "false" and a missing member all drop the entry. An entry without a category passes only
    // when nothing is filtered, as with 11 and -1.
    const struct {
        int category;
        bool hd;
        QStringList expected;
    } cases[] = {
        {0, true, {"num10", "text10", "noflash", "missingflash", "flashword", "upper"}},
        {0, false, {"num10", "text10"}},
        {2, true, {"music"}},
        {4, true, {}}, // "News" is "30"
        {11,
         true,
         {"num10", "text10", "noflash", "missingflash", "flashword", "music", "upper", "nocat"}},
        {11, false, {"num10", "text10", "music", "nocat"}},
        {-1, false, {"num10", "text10", "music", "nocat"}}, // no selection: no filter
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << (c.hd ? " HD" : " flash only"));
        VeetleChannels out;
        // Success means that the array could be read, not that something matched: category 4 finds
        // no entry and still returns true. The text element is passed over in every case without
        // failing the parse.
        ASSERT_TRUE(ParseVeetleListing(doc, {VeetleTables::categoryCode(c.category), c.hd}, out));
        EXPECT_EQ(ids(out), c.expected);
    }
}

TEST(VeetleListing, AnEntrysCategoryNamesItsItem) {
    // What the list's filter matches a line's category by.
    const QStringList items = VeetleTables::categoryItems();
    for (int position = 0; position < items.size(); ++position) {
        const QString code = VeetleTables::categoryCode(position);
        EXPECT_EQ(VeetleTables::categoryItemOfCode(code),
                  code.isEmpty() ? QString() : items[position])
            << position;
    }
    EXPECT_EQ(VeetleTables::categoryItemOfCode("70"), "Music");
    for (const char *unknown : {"", "0", "15", "7", "700", " 70"})
        EXPECT_EQ(VeetleTables::categoryItemOfCode(unknown), "") << unknown;
}

TEST(VeetleListing, MembersAreReadEachOnItsOwn) {
    const QString longTitle(130, QChar('t'));
    // This makes 101 characters but 102 UTF-16 units, because the emoji takes two. A cut at 100
    // units would split the pair; a cut at 100 characters keeps 101 units and drops only the "x".
    const QString emoji = QString(99, QChar('e')) + QString::fromUtf8("😀x");
    const QByteArray doc = listing({
        R"({"isPublic":true,"Host":"h1.veetle.example","channelId":"0123456789abcdef0123456789",
            "categoryId":"10","title":")" +
            longTitle.toUtf8() +
            R"(","description":"Ταινίες 日本","signalQuality":90,"creationTime":-5,
            "numberOfViews":4294967297,"startTime":2147483648,"homeChannelHost":"home",
            "chost":"c","bitrate":800.9,"popularityIndex":"12","broadcastStartedTime":null,
            "flashEnabled":true,"logo":{"sm":"http://logo.example/a.png","lg":"x"}})",
        R"({"title":")" + emoji.toUtf8() + R"(","logo":"flat","isPublic":"true","Host":7})",
        R"({})",
    });
    VeetleChannels out;
    // A default category with HD on filters nothing, so the second and third entries stay although
    // they have no categoryId.
    ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, out));
    ASSERT_EQ(out.size(), 3);
    const VeetleChannel &a = out[0];
    EXPECT_TRUE(a.isPublic);
    EXPECT_EQ(a.Host, "h1.veetle.exam"
                      "p"); // 15 characters
    // Each text has its own capacity: this id is written with 26 characters and keeps 20, while
    // the title below keeps 100 of its 130.
    EXPECT_EQ(a.channelId, "0123456789abcdef0123");
    EXPECT_EQ(a.title, QString(100, QChar('t')));
    EXPECT_EQ(a.description, QString::fromUtf8("Ταινίες 日本"));
    EXPECT_EQ(a.signalQuality, 90);
    EXPECT_EQ(a.creationTime, -5);
    EXPECT_EQ(a.numberOfViews, 1);              // low 32 bits of 2^32 + 1
    EXPECT_EQ(a.startTime, qint32(0x80000000)); // 2^31 wraps negative
    // The fraction is cut off, not rounded: 800.9 gives 800.
    EXPECT_EQ(a.bitrate, 800);
    EXPECT_EQ(a.popularityIndex, 0); // a string is not a number
    // A null leaves the number at 0, as does the text "12" above.
    EXPECT_EQ(a.broadcastStartedTime, 0);
    EXPECT_TRUE(a.flashEnabled);
    // The logo comes from the "sm" member of the nested object; "lg" is not used.
    EXPECT_EQ(a.logo, "http://logo.example/a.png");
    const VeetleChannel &b = out[1];
    // 100 characters, the surrogate pair counting as one and kept whole.
    EXPECT_EQ(b.title, QString(99, QChar('e')) + QString::fromUtf8("😀"));
    // A plain text where the logo object belongs has no "sm" to read, so the field stays empty and
    // the entry is kept.
    EXPECT_TRUE(b.logo.isEmpty());
    EXPECT_TRUE(b.isPublic); // its text form is "true"
    EXPECT_EQ(b.Host, "7");  // a number's text form
    // An object with no members still becomes a record, with its fields at their empty values.
    EXPECT_TRUE(out[2].channelId.isEmpty());
    EXPECT_FALSE(out[2].flashEnabled);
}

TEST(VeetleListing, TheReaderTakesTheFirstValueAndIgnoresTheScriptAfterIt) {
    const struct {
        const char *label;
        QByteArray doc;
        bool ok;
        int entries;
    } cases[] = {
        {"array then script", listing({R"({"channelId":"a"})"}), true, 1},
        {"script with brackets and quotes after",
         listing({R"({"channelId":"a"})"}, "\nfunction f(){ return \"]\" + '['; }"), true, 1},
        {"brackets and escaped quotes inside strings",
         listing({R"({"channelId":"a]","title":"say \"[hi]\" \\","x":[[{"y":"}"}]]})"}), true, 1},
        {"byte order mark and blanks", "\xEF\xBB\xBF \r\n [ {\"channelId\":\"a\"} ] trailing", true,
         1},
        {"empty array", "[]", true, 0},
        {"truncated", "[{\"channelId\":\"a\"},{\"channelId\":", false, 0},
        {"unclosed string", "[{\"channelId\":\"a}]", false, 0},
        {"not JSON", "<html>Maintenance</html>", false, 0},
        {"empty document", "", false, 0},
        {"top value is an object", "{\"channels\":[]}", false, 0},
        // Entries that are not readable JSON are skipped alone.
        {"a broken entry among good ones",
         "[{\"channelId\":\"a\"},{\"channelId\":},{\"channelId\":\"c\"}]", true, 2},
        // A number of any size is a number: its entry stays.
        {"a number beyond 64 bits",
         "[{\"channelId\":\"a\",\"bitrate\":123456789012345678901234567890},"
         "{\"channelId\":\"b\"}]",
         true, 2},
        {"a number beyond any double", "[{\"channelId\":\"a\",\"popularityIndex\":1e400}]", true,
         1},
        {"a broken number", "[{\"channelId\":\"a\",\"bitrate\":01},{\"channelId\":\"b\"}]", true,
         1},
        {"a broken number in a member nobody reads",
         "[{\"channelId\":\"a\",\"x\":[1.e5]},{\"channelId\":\"b\"}]", true, 1},
        {"a broken word in a member nobody reads",
         "[{\"channelId\":\"a\",\"x\":{\"y\":nul}},{\"channelId\":\"b\"}]", true, 1},
        // Text that cannot be read keeps its entry (U+FFFD in its place).
        {"invalid UTF-8 in one entry", "[{\"title\":\"\xff\xfe\"},{\"channelId\":\"b\"}]", true, 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        VeetleChannels out;
        out.append(VeetleChannel{});
        EXPECT_EQ(ParseVeetleListing(c.doc, {{}, true}, out), c.ok);
        EXPECT_EQ(out.size(), 1 + c.entries); // appended to; untouched on failure
    }
}

TEST(VeetleListing, AnUnreadableTextKeepsItsEntryWithTheReplacementCharacter) {
    const QString r(QChar::ReplacementCharacter);
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E
    const struct {
        const char *label;
        QByteArray member; // in an entry between two plain ones
        QString title;
        QString description;
    } cases[] = {
        {"a lone high surrogate", R"("title":"x\ud83dy")", "x" + r + "y", {}},
        {"a reversed pair", R"("title":"\udd1e\ud834")", r + r, {}},
        {"a lone low surrogate", R"("title":"\uDD1E")", r, {}},
        {"a high one before a pair", R"("title":"\ud834\ud834\udd1e")", r + clef, {}},
        {"a high one before an escaped quote", R"("title":"\ud834\"")", r + "\"", {}},
        {"an escaped backslash before u", R"("title":"\\ud834","x":"\ud834")", "\\ud834", {}},
        {"in the description", R"("description":"d\ud83d")", {}, "d" + r},
        {"bytes that are not UTF-8", "\"title\":\"t\xff\xfeu\"", "t" + r + r + "u", {}},
        {"a sequence cut short", "\"title\":\"t\xe2\x82\"", "t" + r, {}},
        {"a surrogate written in UTF-8", "\"title\":\"\xed\xa0\xbd\"", r + r + r, {}},
        {"in a member the list never shows", "\"comment\":\"\xc3\"", {}, {}},
        {"in a name", "\"\xff\":1,\"title\":\"\\ud83d\"", r, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        const QByteArray doc = listing({R"({"channelId":"before"})",
                                        R"({"channelId":"mid","bitrate":7,)" + c.member + "}",
                                        R"({"channelId":"after"})"});
        for (const qsizetype slice : {qsizetype(1) << 20, qsizetype(1)}) {
            VeetleChannels out;
            ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, out, slice));
            ASSERT_EQ(ids(out), (QStringList{"before", "mid", "after"}));
            EXPECT_EQ(out[1].title, c.title);
            EXPECT_EQ(out[1].description, c.description);
            EXPECT_EQ(out[1].bitrate, 7);
        }
    }
    // A valid pair is read as it always was, and so is a text escaping U+FFFD.
    VeetleChannels out;
    ASSERT_TRUE(
        ParseVeetleListing(listing({R"({"title":"\ud834\udd1e\uFFFD"})"}), {{}, true}, out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].title, clef + r);
}

// An element that holds an object and then something that is not JSON, with
// unreadable parts after it: read once as it is and once repaired, it must
// not give its object twice (the fuzzer found it).
TEST(VeetleListing, AnElementReadAgainRepairedIsTakenOnceOrNotAtAll) {
    const QByteArray doc = "[{\"channelId\":\"a\"}\":\"\\u:83anneld\\udg00 reationTime\":120"
                           "\\u:83anneld\\ude00 xId\":\"a\"} ]\"}] trailing";
    for (const qsizetype slice : {qsizetype(1) << 20, qsizetype(1)}) {
        VeetleChannels out;
        ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, out, slice));
        EXPECT_LE(out.size(), 1);
    }
}

TEST(VeetleListing, ATextStartingWithAByteOrderMarkKeepsIt) {
    // The category filter compares what the entry wrote: the record must show
    // the same, or picking the category it shows would pass over it.
    const QByteArray doc = listing({
        "{\"channelId\":\"marked\",\"categoryId\":\"\xEF\xBB\xBF"
        "10\",\"title\":\"\xEF\xBB\xBF"
        "t\"}",
        R"({"channelId":"plain","categoryId":"10"})",
    });
    // U+FEFF is what the bytes EF BB BF decode to; in the document it stands inside the quotes and
    // so belongs to the text.
    const QString mark(QChar(0xFEFF));
    VeetleChannels all;
    ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, all));
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(all[0].categoryId, mark + "10");
    EXPECT_EQ(all[0].title, mark + "t");
    for (const VeetleChannel &record : all) {
        VeetleChannels picked;
        ASSERT_TRUE(ParseVeetleListing(doc, {record.categoryId, true}, picked));
        // Exactly one id is expected each time, so the marked "10" and the plain "10" must not
        // match each other.
        EXPECT_EQ(ids(picked), QStringList{record.channelId});
    }
}

TEST(VeetleOrder, FiveOrdersAndTheirTieBreaks) {
    auto make = [](const char *id, qint32 popularity, qint32 views, qint32 started, qint32 bitrate,
                   qint32 quality, const char *title) {
        VeetleChannel c;
        c.channelId = QLatin1String(id);
        c.popularityIndex = popularity;
        c.numberOfViews = views;
        c.broadcastStartedTime = started;
        c.bitrate = bitrate;
        c.signalQuality = quality;
        c.title = QString::fromUtf8(title);
        return c;
    };
    // The values hold ties on purpose: a, b and e share popularity 5 and are parted by views 30,
    // 20 and 10, giving b, e, a. In the order by views, d and e both have 20 and nothing further
    // to part them, so they must keep their places here, d before e.
    const VeetleChannels base = {
        make("a", 5, 10, 300, 1000, 70, "abc"),        make("b", 5, 30, 100, 800, 90, "ABD"),
        make("c", 9, 1, 200, 30000000, 100, "_under"), make("d", -1, 20, -5, 10, 10, "Zed"),
        make("e", 5, 20, 400, 0, 0, "zebra"),
    };
    const struct {
        int index;
        QStringList expected;
    } cases[] = {
        {0, {"c", "b", "e", "a", "d"}}, // popularity, then views
        {1, {"b", "d", "e", "a", "c"}},
        {2, {"e", "a", "c", "b", "d"}},
        // 800x90 above 1000x70; 30,000,000x100 overflows 32 bits (it would wrap
        // negative and rank last) yet ranks first.
        {3, {"c", "b", "a", "d", "e"}},
        // a-z as capitals, other characters by code: "_" (95) after "Z" (90).
        {4, {"a", "b", "e", "d", "c"}},
        {7, {"a", "b", "c", "d", "e"}}, // unknown index: unchanged
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        // Sorting works in place, so each case needs its own copy of the unsorted list.
        VeetleChannels channels = base;
        SortVeetleChannels(channels, c.index);
        EXPECT_EQ(ids(channels), c.expected);
    }
}

TEST(VeetleOrder, ALongListEndsInTheOrderOfAStableSortOfItsRecords) {
    // Records move along the cycles of the order found; a long list with
    // many ties and cycles of every length must end as a plain stable sort
    // of whole records would leave it.
    VeetleChannels base;
    // A fixed seed gives the same records on every run, so a failure can be repeated.
    quint32 seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The unsigned product wraps at 32 bits, which this generator relies on. Its low bits
        // repeat after short periods, so the upper half is used. The result lies in 0 to 49, and
        // over 2000 records each value comes up about 40 times, which supplies the ties.
        return int((seed >> 16) % 50);
    };
    for (int i = 0; i < 2000; ++i) {
        VeetleChannel c;
        // The id is the original position and is unique, so comparing ids later also checks the
        // order among equal records. The logo is derived from the same number and shows whether a
        // record's fields stayed together.
        c.channelId = QString::number(i);
        c.title = QStringLiteral("t%1").arg(next());
        c.popularityIndex = next();
        c.numberOfViews = next();
        c.broadcastStartedTime = next();
        c.bitrate = next();
        c.signalQuality = next();
        c.logo = QStringLiteral("logo of %1").arg(i);
        base.append(c);
    }
    // The position in this array is the index given to SortVeetleChannels, so the order of the
    // lambdas matters. Using > puts the largest first; on equality both directions return false,
    // which leaves the tie to the stable sort. The plain title comparison is enough because all
    // titles here are "t" and digits, where letter case cannot matter.
    const std::function<bool(const VeetleChannel &, const VeetleChannel &)> before[] = {
        [](const VeetleChannel &a, const VeetleChannel &b) {
            return std::make_pair(a.popularityIndex, a.numberOfViews) >
                   std::make_pair(b.popularityIndex, b.numberOfViews);
        },
        [](const VeetleChannel &a, const VeetleChannel &b) {
            return a.numberOfViews > b.numberOfViews;
        },
        [](const VeetleChannel &a, const VeetleChannel &b) {
            return a.broadcastStartedTime > b.broadcastStartedTime;
        },
        [](const VeetleChannel &a, const VeetleChannel &b) {
            return qint64(a.bitrate) * a.signalQuality > qint64(b.bitrate) * b.signalQuality;
        },
        [](const VeetleChannel &a, const VeetleChannel &b) { return a.title < b.title; },
    };
    for (int index = 0; index < 5; ++index) {
        SCOPED_TRACE(index);
        VeetleChannels expected = base;
        std::stable_sort(expected.begin(), expected.end(), before[index]);
        VeetleChannels channels = base;
        SortVeetleChannels(channels, index);
        ASSERT_EQ(ids(channels), ids(expected));
        // Every record came whole: its other texts moved with it.
        for (const VeetleChannel &c : channels)
            ASSERT_EQ(c.logo, QStringLiteral("logo of ") + c.channelId);
    }
}

TEST(VeetleListing, ManyCategoriesAndHomeHostsAreEachReadAsWritten) {
    // Categories and home hosts repeat from entry to entry and share their
    // texts; a listing with more of them than are shared, by turns and
    // written in every form, still gives each record its own.
    QList<QByteArray> entries;
    QStringList categories, hosts;
    for (int i = 0; i < 120; ++i) {
        // As 7 and 40 have no common factor, the steps visit all 40 values before repeating: 0, 7,
        // 14, 21, 28, 35, 2 and so on. Neighbouring entries thus never have the same category, and
        // in 120 entries each one comes back three times.
        const int k = (i * 7) % 40;
        QByteArray category = "\"" + QByteArray::number(k) + "\"";
        QString categoryText = QString::number(k);
        if (k == 3) {
            category = "3"; // a number: its digits
        } else if (k == 5) {
            category = "\"a category longer than ten\""; // cut to its capacity
            categoryText = "a category";
        } else if (k == 6) {
            // The first letter is written as a JSON escape and the last as raw UTF-8, so both
            // spellings must decode to the same character within one text.
            category = "\"\\u00e9t\u00e9\""; // escaped
            categoryText = QString::fromUtf8("\u00e9t\u00e9");
        }
        // 23 hosts against 40 categories keeps the two from repeating in step: categories 0 and 23
        // both get cs0, so a text shared by category would show up as a wrong host.
        const QByteArray host = "cs" + QByteArray::number(k % 23) + ".example";
        entries << "{\"channelId\":\"" + QByteArray::number(i) + "\",\"categoryId\":" + category +
                       ",\"homeChannelHost\":\"" + host + "\"}";
        categories << categoryText;
        hosts << QString::fromLatin1(host);
    }
    VeetleChannels read;
    ASSERT_TRUE(ParseVeetleListing(listing(entries), {{}, true}, read));
    // The loop below indexes by entry number, which holds only if no entry was dropped.
    ASSERT_EQ(read.size(), 120);
    for (int i = 0; i < 120; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].categoryId, categories[i]);
        EXPECT_EQ(read[i].homeChannelHost, hosts[i]);
    }
}

TEST(VeetlePlayback, StreamLocationRepliesAndTargets) {
    AddressTable a;
    a.set("ServiceBase", "http://svc.example:81");
    a.set("VeetleSiteBase", "http://www.veetle.example");
    // The two bases differ, so using the wrong one shows: the channel page and the location
    // request build on VeetleSiteBase, the final target on ServiceBase.
    EXPECT_EQ(VeetlePlayback::viewPage(a, "0A1B"),
              "http://www.veetle.example/index.php/channel/view#0A1B");
    EXPECT_EQ(
        VeetlePlayback::streamLocationRequest(a, "0A1B", "h3.example"),
        "http://www.veetle.example/index.php/channel/ajaxStreamLocation/0A1B/flash/h3.example");
    const struct {
        const char *label;
        QString reply;
        QString target;
    } cases[] = {
        {"escaped slashes and further members",
         R"({"success":true,"payload":"http:\/\/h3.example:8080\/flv\/0A1B?a=1&b=2","expires":30})",
         "http://svc.example:81/"
         "vexo_flash.php?l=http%3A%2F%2Fh3.example%3A8080%2Fflv%2F0A1B%3Fa%3D1%26b%3D2"},
        {"backend failure", R"({"success":false,"payload":"backend failure"})",
         "http://svc.example:81/blank.html"},
        {"empty reply (a failed request)", "", "http://svc.example:81/blank.html"},
        {"payload as the last member", R"({"success":true,"payload":"http:\/\/h3.example\/live"})",
         "http://svc.example:81/vexo_flash.php?l=http%3A%2F%2Fh3.example%2Flive"},
        {"cut off inside the payload", R"({"success":true,"payload":"http:\/\/h3.exa)",
         "http://svc.example:81/blank.html"},
        {"cut off before the payload", R"({"success":true,"payl)",
         "http://svc.example:81/blank.html"},
        {"a page of another kind", "<html><body>Sign in</body></html>",
         "http://svc.example:81/blank.html"},
        {"bytes that did not decode",
         QString::fromUtf8("{\"success\":true,\"payload\":\"http:\\/\\/h\xff\"}"),
         "http://svc.example:81/blank.html"},
        {"a control character", QStringLiteral("{\"success\":true,\"payload\":\"http://h\tx\"}"),
         "http://svc.example:81/blank.html"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(VeetlePlayback::targetForReply(a, c.reply), c.target);
    }
}

TEST(VeetleCleanup, APlayerAreaOf800By600) {
    const QString fit = VeetleCleanup::fitScript(800, 600);
    EXPECT_TRUE(fit.contains("getElementById('playerChrome').style.width = '800px'"));
    EXPECT_TRUE(fit.contains("getElementById('plugin').style.width = '800px'"));
    EXPECT_TRUE(fit.contains("getElementById('plugin').style.height = '545px'"));
    EXPECT_EQ(VeetleCleanup::splashCommand(),
              "javascript:VEETLE.Bootstrap.instance().stateMachine.signal("
              "VEETLE.Bootstrap.SIGNAL.EXIT_SPLASH);void(0);");
}

TEST(VeetleListing, SlicesOfAnySizeReadTheSameEntries) {
    // Quotes, backslashes and commas right where slices are cut, a big entry,
    // an entry that is not an object, a bad one, and one element alone.
    const QByteArray big =
        "{\"channelId\":\"big\",\"description\":\"" + QByteArray(3000, 'x') + "\"}";
    const QList<QByteArray> docs = {
        listing({R"({"channelId":"a","title":"x\",y"})", R"({"channelId":"b\\","title":",\\\""})",
                 big, R"(["not","an","object"])", R"({"channelId":"c","logo":{"sm":"s,]"}})",
                 R"({"channelId":})", R"({"channelId":"d"})"}),
        listing({R"({"channelId":"only"})"}),
        listing({}),
    };
    for (const QByteArray &doc : docs) {
        VeetleChannels whole;
        // The slice size here is far larger than any of the documents, so this reading is not cut
        // up and serves as the reference.
        ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, whole, 1 << 30));
        for (qsizetype slice : {1, 2, 7, 40, 64, 100, 4000}) {
            SCOPED_TRACE(slice);
            VeetleChannels sliced;
            ASSERT_TRUE(ParseVeetleListing(doc, {{}, true}, sliced, slice));
            // Must stop the test on a mismatch, because the loop below indexes both lists by the
            // same number.
            ASSERT_EQ(ids(sliced), ids(whole));
            for (qsizetype i = 0; i < whole.size(); ++i) {
                EXPECT_EQ(sliced[i].title, whole[i].title);
                EXPECT_EQ(sliced[i].logo, whole[i].logo);
                EXPECT_EQ(sliced[i].description, whole[i].description);
            }
        }
    }
    // The comparison above would also pass if both readings were wrong in the same way, so the
    // first document is checked against literal values too, with the default slice size. Of its
    // seven elements the array and the broken object are dropped, leaving five.
    VeetleChannels first;
    ASSERT_TRUE(ParseVeetleListing(docs[0], {{}, true}, first));
    EXPECT_EQ(ids(first), (QStringList{"a", "b\\", "big", "c", "d"}));
    EXPECT_EQ(first[0].title, "x\",y");
    EXPECT_EQ(first[3].logo, "s,]");
}

TEST(VeetleListing, TheFirstOfARepeatedMemberCounts) {
    VeetleChannels out;
    // One text and one number are repeated, since each kind must keep the value it met first; many
    // JSON readers keep the last instead.
    ASSERT_TRUE(ParseVeetleListing(
        R"([{"title":"first","title":"second","bitrate":1,"bitrate":2}])", {{}, true}, out));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0].title, "first");
    EXPECT_EQ(out[0].bitrate, 1);
}

TEST(VeetleListing, ANumberKeepsTheLowBitsOfItsValueHoweverItIsWritten) {
    // Expected values computed with exact integers: the value cut toward
    // zero, then its low 32 bits in two's complement.
    const struct {
        // Kept as text because the spelling is what is tested. For example, 12884901895 is 3 *
        // 2^32 + 7 and gives 7, and 10^400 is a multiple of 2^32 and gives 0, although no double
        // can hold it.
        const char *number;
        qint32 value;
    } cases[] = {
        {"123456789012345678901234567890", 1312754386},
        // 10^19 = 2328306436 * 2^32 + 2313682944, and 2313682944 - 2^32 is
        // -1981284352: in every form, beyond 2^63 as it is.
        {"10000000000000000000", -1981284352},
        {"1e19", -1981284352},
        {"1E+19", -1981284352},
        {"100000000000000000000e-1", -1981284352},
        {"1e400", 0},
        {"9223372036854775808", 0},
        {"-9223372036854775809", -1},
        {"12345678901234567891", -350287149},
        {"1.2345678901234567891e19", -350287149},
        {"12884901895", 7},
        {"12884901895.999", 7},
        {"-9.99e18", -438763520},
        {"800.9", 800},
        {"-5.5", -5},
        {"0.1", 0},
        {"3.14159", 3},
        {"3.99999999999999999999", 3},
        {"1e-400", 0},
        {"0.5e1", 5},
        {"-0", 0},
        {"2147483648", qint32(0x80000000)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.number);
        VeetleChannels out;
        // The same unquoted number goes into a numeric and a text member, so one entry checks both
        // readings.
        ASSERT_TRUE(ParseVeetleListing(QByteArray("[{\"bitrate\":") + c.number +
                                           ",\"title\":" + c.number + "}]",
                                       {{}, true}, out));
        ASSERT_EQ(out.size(), 1);
        // In the title check that follows, std::string makes == compare characters; two plain char
        // pointers would be compared by address.
        EXPECT_EQ(out[0].bitrate, c.value);
        // As text, a number is the characters the document wrote (an
        // integer zero has no sign).
        EXPECT_EQ(out[0].title,
                  c.number == std::string("-0") ? "0" : QString::fromLatin1(c.number));
    }
}
