#include "core/line_filter.h"

#include <gtest/gtest.h>

namespace {

QString u(const char16_t *text) {
    return QString::fromUtf16(text);
}

std::vector<int> all(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

} // namespace

TEST(LineFilter, AWordMustOccurInTitleNameOrCategoryCaseAndAccentsAside) {
    const struct {
        const char *label;
        QString title, name, category, typed;
        bool shown;
    } cases[] = {
        {"empty filter", "News at nine", "newsnine", "", "", true},
        {"blank filter", "News at nine", "newsnine", "", "  \t ", true},
        {"in the title, other case", "News at Nine", "x", "", "NINE", true},
        {"in the channel name", "Morning show", "planet_radio", "", "radio", true},
        {"in the category", "Morning show", "x", "Music Channels", "music", true},
        {"inside a word", "Weatherchannel", "x", "", "therch", true},
        {"every word, in any field and order", "Weather now", "zurich_tv", "News",
         "news weather zur", true},
        {"one word missing", "Weather now", "zurich_tv", "News", "weather sport", false},
        {"not across two fields", "Weather", "now", "", "weathernow", false},
        {"words apart on the line", "Weather now", "x", "", "now wea", true},
        {"an accent typed that the line lacks", "Zurich live", "x", "", u(u"Z\u00FCrich"), true},
        {"an accent on the line that is not typed", u(u"Z\u00FCrich live"), "x", "", "zurich",
         true},
        {"a decomposed accent on the line", u(u"Zu\u0308rich"), "x", "", u(u"Z\u00DCRICH"), true},
        {"sharp s written as ss", u(u"Stra\u00DFenfest"), "x", "", "strasse", true},
        {"ss typed as sharp s", "Strassenfest", "x", "", u(u"stra\u00DF"), true},
        {"capital sharp s", u(u"STRA\u1E9EE"), "x", "", "strasse", true},
        {"a stroke", u(u"\u0141\u00F3d\u017A K\u00F8benhavn"), "x", "", "lodz kobenhavn", true},
        {"a ligature", u(u"\uFB01lm fest"), "x", "", "film", true},
        {"full-width letters", u(u"\uFF34\uFF36 one"), "x", "", "tv", true},
        {"dotted capital I", u(u"\u0130stanbul"), "x", "", "istanbul", true},
        {"Greek case and accent", u(u"\u0391\u03B8\u03AE\u03BD\u03B1"), "x", "",
         u(u"\u03B1\u03B8\u03B7\u03BD\u03B1"), true},
        {"a letter beyond the BMP", u(u"Music \U0001D400 live"), "x", "", "a live", true},
        {"a ligature without a mark", u(u"\u00C6r\u00F8 \u0152uvre"), "x", "", "aero oeuvre", true},
        {"nothing like it", "Cooking show", "chef", "Food", "sport", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        LineFilter lines;
        lines.addLine({c.title, c.name, c.category});
        EXPECT_EQ(lines.shownLines(c.typed), c.shown ? std::vector<int>{0} : std::vector<int>{});
    }
}

TEST(LineFilter, ShowsTheMatchingLinesInListOrderAndTypingOnNarrowsThem) {
    LineFilter fixture;
    const char *titles[][3] = {
        {"Weather Channel", "weather1", "News"}, {"Weather Channel", "weather2", ""},
        {"Radio Zurich", "zradio", "Music"},     {"Weather today", "wtoday", "News"},
        {"Music all night", "musicnight", ""},   {"Football live", "foot", "Sports"},
    };
    // The same lines in a filter that remembers its last answer, typed into
    // key by key, rubbed out, and changed to a word it did not narrow.
    TypedLineFilter typed;
    for (const auto &t : titles) {
        fixture.addLine(
            {QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), QString::fromUtf8(t[2])});
        typed.editLines().addLine(
            {QString::fromUtf8(t[0]), QString::fromUtf8(t[1]), QString::fromUtf8(t[2])});
    }
    const struct {
        QString typed;
        std::vector<int> shown;
    } steps[] = {
        {"", all(6)},
        {"w", {0, 1, 3}},
        {"we", {0, 1, 3}},
        {"weather ", {0, 1, 3}},
        {"weather n", {0, 1, 3}},  // "news" for the first and last, "channel" for the second
        {"weather ne", {0, 1, 3}}, // "channel" has it too
        {"weather new", {0, 3}},
        {"weather ne", {0, 1, 3}}, // rubbed out: wider again
        {"weather", {0, 1, 3}},
        {"music", {2, 4}}, // another word: not among the weather lines
        {"zurich music", {2}},
        {"music", {2, 4}},
        {"MUSIC  ", {2, 4}},
        {"", all(6)},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.typed.toStdString());
        EXPECT_EQ(fixture.shownLines(s.typed), s.shown);
        EXPECT_EQ(typed.shownLines(s.typed), s.shown);
    }

    // A new fill forgets what the last answer kept.
    typed.editLines().clear();
    typed.editLines().addLine({QStringLiteral("Weather"), {}, {}});
    EXPECT_EQ(typed.shownLines(QStringLiteral("weather")), std::vector<int>{0});
    EXPECT_TRUE(LineFilter().shownLines(QString()).empty());
}

TEST(LineFilter, NarrowingMeansEveryWiderWordLiesInsideANarrowerOne) {
    const struct {
        QString wider, narrower;
        bool narrows;
    } cases[] = {
        {"", "x", true},
        {"wea", "weat", true},
        {"wea", "weat ch", true},
        {"ch wea", "weather chan", true},
        {"weat", "wea", false},
        {"wea", "", false},
        {"wea ch", "weather", false},
        {"a b", "ab", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE((c.wider + " / " + c.narrower).toStdString());
        EXPECT_EQ(FilterNarrows(FilterWords(c.wider), FilterWords(c.narrower)), c.narrows);
    }
}
