/*
 * Pins the version wording from two sides: fixed version records go through WindowsVersionText and
 * must give literal texts, while GetWindowsVersionText describes the running system and must
 * contain the kernel version Qt reports.
 */
#include "core/system_description.h"

#include <QSysInfo>

#include <gtest/gtest.h>

TEST(WindowsVersionText, Table) {
    using P = OsVersionRecord;
    // An NT text joins name, service pack and build with single spaces, so an empty pack leaves
    // two in a row: 6.2 build 9200 gives "8  Build(9200)". A version with no name drops the pack's
    // place, hence one space in "? Build(19045)".
    struct Case {
        OsVersionRecord v;
        const char *text;
    } cases[] = {
        {{P::Win9x, 4, 0, 950, ""}, "95"},
        {{P::Win9x, 4, 0, 950, " B "}, "95 OSR 2"},
        {{P::Win9x, 4, 10, 1998, ""}, "98"},
        {{P::Win9x, 4, 10, 2222, " A"}, "98 SE"},
        {{P::Win9x, 4, 90, 3000, ""}, "ME"},
        {{P::Win9x, 5, 0, 0, ""}, "?"},
        {{P::WinNT, 3, 51, 1057, "Service Pack 5"}, "NT 3 Service Pack 5 Build(1057)"},
        {{P::WinNT, 4, 0, 1381, "Service Pack 6"}, "NT 4 Service Pack 6 Build(1381)"},
        {{P::WinNT, 5, 0, 2195, ""}, "2000  Build(2195)"},
        {{P::WinNT, 5, 2, 3790, "Service Pack 2"}, "2000 Service Pack 2 Build(3790)"},
        {{P::WinNT, 5, 1, 2600, "Service Pack 3"}, "XP Service Pack 3 Build(2600)"},
        {{P::WinNT, 6, 0, 6002, "Service Pack 2"}, "Vista Service Pack 2 Build(6002)"},
        {{P::WinNT, 6, 1, 7601, "Service Pack 1"}, "7 Service Pack 1 Build(7601)"},
        {{P::WinNT, 6, 2, 9200, ""}, "8  Build(9200)"},
        {{P::WinNT, 6, 3, 9600, ""}, "8.1  Build(9600)"},
        {{P::WinNT, 10, 0, 19045, ""}, "? Build(19045)"},
        {{P::Other, 6, 1, 7601, ""}, "?"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WindowsVersionText(c.v), QString::fromLatin1(c.text))
            << c.v.major << "." << c.v.minor;
}

TEST(GetWindowsVersionText, DescribesThisSystem) {
    const QString text = GetWindowsVersionText();
    EXPECT_FALSE(text.isEmpty());
    EXPECT_TRUE(text.contains(QSysInfo::kernelVersion())) << text.toStdString();
}
