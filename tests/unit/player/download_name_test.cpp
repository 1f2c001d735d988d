#include "player/download_name.h"

#include <gtest/gtest.h>

TEST(DownloadName, OnlyTheCleanedLastPartOfTheSuggestedNameIsKept) {
    const struct {
        QString suggested, offered;
    } cases[] = {
        {"setup.bin", "setup.bin"},
        {"Sommer Ferien 2009.avi", "Sommer Ferien 2009.avi"},
        {"../.bashrc", "bashrc"},
        {"../.config/autostart/evil.desktop", "evil.desktop"},
        {"../../x", "x"},
        {"/etc/passwd", "passwd"},
        {"..%2Fx", "x"},
        {"..%2F..%2F.profile", "profile"},
        {"..\\..\\start.bat", "start.bat"},
        {"dir/", "download"},
        {"..", "download"},
        {" . ", "download"},
        {"", "download"},
        {"...hidden", "hidden"},
        {"trailing. . ", "trailing"},
        {"a\tb\nc\x01.txt", "abc.txt"},
        {"bad\x7f.txt", "bad.txt"},
        {QString::fromUtf8("photo\u202Egpj.exe"), "photogpj.exe"},
        {QString::fromUtf8("zero\u200Bwidth.txt"), "zerowidth.txt"},
        {QString::fromUtf8("Fi\u0219ier \u00fcber.txt"),
         QString::fromUtf8("Fi\u0219ier \u00fcber.txt")},
        {"100%.txt", "100%.txt"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SafeDownloadName(c.suggested), c.offered) << c.suggested.toStdString();
}

TEST(DownloadName, ALongNameIsCutToASafeLengthAndKeepsItsExtension) {
    const QString ascii = SafeDownloadName(QString(300, QLatin1Char('a')) + ".tar.gz");
    EXPECT_LE(ascii.toUtf8().size(), 200);
    EXPECT_EQ(ascii, QString(197, QLatin1Char('a')) + ".gz");

    // Never half a character: 300 two-byte letters and one four-byte one.
    const QString wide =
        SafeDownloadName(QString(300, QChar(0x0219)) + QString::fromUtf8("\U0001F600") + ".mp4");
    EXPECT_LE(wide.toUtf8().size(), 200);
    EXPECT_TRUE(wide.endsWith(".mp4"));
    EXPECT_EQ(wide.toUtf8().size(), 2 * 98 + 4);
    EXPECT_EQ(QString::fromUtf8(wide.toUtf8()), wide);

    // No extension to keep: the name is cut.
    const QString plain = SafeDownloadName(QString(250, QLatin1Char('b')));
    EXPECT_EQ(plain, QString(200, QLatin1Char('b')));
}
