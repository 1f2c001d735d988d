#include "core/outside_text.h"

#include <gtest/gtest.h>

namespace {

QString u(const char16_t *text) {
    return QString::fromUtf16(text);
}

} // namespace

TEST(TextForDesktop, ControlsBecomeSpacesAndDirectionsStayInside) {
    const QString fsi(QChar(0x2068));
    const QString pdi(QChar(0x2069));
    const struct {
        const char *label;
        QString in;
        QString out;
    } cases[] = {
        {"plain text is left alone", "Cooking show", "Cooking show"},
        {"a line break", "Cooking\r\nshow\nnow", "Cooking show now"},
        {"tabs, C1, DEL and the Unicode line breaks", u(u"a\tb\u0085c\u007f\u009bd\u2028e\u2029f"),
         "a b c d e f"},
        // The override is gone: the name reads as it is written.
        {"a right-to-left override", u(u"Cooking show \u202Egnp.exe\u202C"),
         "Cooking show gnp.exe"},
        {"an override never closed", u(u"x \u202Dabc"), "x abc"},
        {"a pop with nothing to close", u(u"abc\u202C\u2069 def"), "abc def"},
        // Hebrew keeps its own direction, and the caption around it its own.
        {"right-to-left letters", u(u"\u05E9\u05DC\u05D5\u05DD 24"),
         fsi + u(u"\u05E9\u05DC\u05D5\u05DD 24") + pdi},
        {"a balanced embedding stays, isolated", u(u"a\u202Bb\u202Cc"),
         fsi + u(u"a\u202Bb\u202Cc") + pdi},
        {"a balanced isolate stays", u(u"a\u2067b\u2069c"), fsi + u(u"a\u2067b\u2069c") + pdi},
        // An isolate's close also ends what was left open inside it.
        {"an embedding left open inside an isolate", u(u"a\u2068b\u202Bc\u2069d"),
         fsi + u(u"a\u2068bc\u2069d") + pdi},
        {"an isolate never closed", u(u"\u2067abc"), "abc"},
        {"a right-to-left mark", u(u"abc\u200F"), fsi + u(u"abc\u200F") + pdi},
        {"a letter beyond the BMP", u(u"\U00010800 x"), fsi + u(u"\U00010800 x") + pdi},
        {"half a surrogate pair", u(u"a\xD83D b\xDD1E\xD834"), u(u"a\xFFFD b\xFFFD\xFFFD")},
        {"empty", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(TextForDesktop(c.in), c.out);
    }
}
