/*
 * Checks the window logic of the components as plain functions, from style sets and size limits to
 * saved placement, colours, gradients, caption buttons and low memory. Many of the tests are
 * tables: a row holds the input and the wanted result, and a loop runs the function on it, so a
 * new case is a new row. The placement tests on saving and restoring go through a TKorvel_DataSave
 * whose registry file lies in a temporary folder. Each of their blocks builds a fresh
 * PlacementStore, which keeps one block's values out of the next.
 */
#include "component_test_support.h"

#include "components/form_logic.h"
#include "components/korvel_datasave.h"
#include "components/registry_store.h"
#include "core/log.h"
#include "main/main_window_stores.h"
#include "test_env.h"

#include <gtest/gtest.h>

TEST(FormProperties, MembersInTheirOrder) {
    // The default: caption, both boxes, system menu, sizing border.
    const FrameStyle normal = FrameStyleFromProperties(kDefaultFormProperties, false);
    EXPECT_TRUE(normal.hasCaption());
    EXPECT_TRUE(normal.thickFrame && normal.minimizeBox && normal.maximizeBox && normal.sysMenu);
    EXPECT_FALSE(normal.toolWindow || normal.acceptFiles);
    // The way back must give the same set, or reading the properties and assigning them again
    // would change the window.
    EXPECT_EQ(PropertiesFromFrameStyle(normal), kDefaultFormProperties);

    // Members are applied in order, and a later one that is absent clears what wsCaption set. With
    // wsCaption | wsBorder the border bit returns but the dialog frame bit stays clear. A caption
    // needs both bits, so hasCaption() is false there, while wsBorder | wsDlgFrame counts as a
    // caption without wsCaption.
    const struct {
        TKorvel_FormPropertySet set;
        // An embedded form loses its caption even with all three members set: the border stays,
        // but the dialog frame bit goes, and that is enough to make hasCaption() false.
        bool embedded, border, dlgFrame, caption;
    } cases[] = {
        // A caption alone: the border and dialog frame members that follow
        // clear the two bits again.
        {wsCaption, false, false, false, false},
        {wsCaption | wsBorder, false, true, false, false},
        {wsBorder | wsDlgFrame, false, true, true, true},
        {wsCaption | wsBorder | wsDlgFrame, true, true, false, false},
        {0, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.set);
        const FrameStyle f = FrameStyleFromProperties(c.set, c.embedded);
        EXPECT_EQ(f.border, c.border);
        EXPECT_EQ(f.dlgFrame, c.dlgFrame);
        EXPECT_EQ(f.hasCaption(), c.caption);
    }
    // Every extended member makes it there and back.
    for (int bit = 8; bit < 16; ++bit) {
        // For bit 8 this is the default set plus 256. A member dropped in either direction would
        // give back a set that differs from this one.
        const TKorvel_FormPropertySet set = kDefaultFormProperties | (1 << bit);
        EXPECT_EQ(PropertiesFromFrameStyle(FrameStyleFromProperties(set, false)), set) << bit;
    }
}

// Limits are merged field by field, the two minimums first and then the two maximums. The stricter
// value wins: 100 and 300 as minimums give 300, 800 and 500 as maximums give 500. Zero or less
// means no limit, which is why 0 beside a maximum of 600 gives 600 and not 0.
TEST(FormConstraints, BothLimitsHold) {
    const struct {
        SizeLimits own, extra, want;
    } cases[] = {
        {{305, 275, 0, 0}, {300, 0, 0, 0}, {305, 275, 0, 0}},
        {{100, 100, 0, 0}, {300, 0, 0, 0}, {300, 100, 0, 0}},
        {{0, 0, 800, 0}, {0, 0, 0, 600}, {0, 0, 800, 600}},
        {{0, 0, 800, 0}, {0, 0, 500, 0}, {0, 0, 500, 0}},
        {{0, 0, 0, 0}, {-5, -5, -5, -5}, {0, 0, 0, 0}},
        // A maximum below the minimum gives way.
        {{400, 0, 0, 0}, {0, 0, 300, 0}, {400, 0, 400, 0}},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(CombineLimits(c.own, c.extra) == c.want);
}

// The low four bits do not count: 61458 is 61456 + 2 and still means Move, and 61487 is 61472 +
// 15, the last value for Minimize before 61488 starts Maximize. A value that matches no command,
// such as 61840 or 0, gives Other.
TEST(FormSysCommands, ValuesWithoutTheirLowBits) {
    const struct {
        int value;
        SysCommand want;
    } cases[] = {{61440, SysCommand::Size},
                 {61458, SysCommand::Move},
                 {61472, SysCommand::Minimize},
                 {61487, SysCommand::Minimize},
                 {61488, SysCommand::Maximize},
                 {61504, SysCommand::NextWindow},
                 {61520, SysCommand::PrevWindow},
                 {61536, SysCommand::Close},
                 {61728, SysCommand::Restore},
                 {61744, SysCommand::Tasklist},
                 {61760, SysCommand::ScreenSave},
                 {61776, SysCommand::Hotkey},
                 {61792, SysCommand::Default},
                 {61808, SysCommand::MonitorPower},
                 {61824, SysCommand::ContextHelp},
                 {61840, SysCommand::Other},
                 {0, SysCommand::Other}};
    for (const auto &c : cases)
        EXPECT_EQ(int(SysCommandOf(c.value)), int(c.want)) << c.value;
}

namespace {

struct PlacementStore {
    // Declared before the store, because members are built in order and destroyed in reverse: the
    // folder is in place before the store exists and outlives it.
    IsolatedConfig config;
    TKorvel_DataSave store;
    PlacementStore() {
        ConfigureMainWindowDataStore(store);
        // Comes after ConfigureMainWindowDataStore so that this empty handler is the last one set.
        store.SetOnError([](TKorvel_DataSave *) {});
    }
    // Asks with a default that none of the tests saves, so an entry counts as present even when
    // its text is empty.
    bool has(const QString &name) { return store.ReadString(name, "\x01") != "\x01"; }
};

// The first flag covers the size, the second the position, and the other two the window state and
// the visibility.
const PlacementFlags kAll{true, true, true, true};

} // namespace

// The marker is an entry named by key alone, while the values are named by prefix plus a suffix
// such as _Width. SavePlacement writes both. RestorePlacement does not ask for the marker itself,
// so a caller has to check PlacementMarkerPresent first.
TEST(FormPlacement, SaveAndRestoreTable) {
    const QString key = "VideoWindow";
    const QString prefix = "VideoWindowVexo_Main";
    // The window's own values, in the order width, height, top, left, visible, state. Size and
    // position differ from the saved numbers below, so a value that fell back to these would show.
    const Placement current{640, 480, 10, 20, true, 2};

    {
        SCOPED_TRACE("without the marker nothing is restored");
        PlacementStore s;
        s.store.WriteInteger(prefix + "_Width", 900);
        EXPECT_FALSE(PlacementMarkerPresent(s.store, key));
    }
    {
        SCOPED_TRACE("a normal window saves everything and the marker");
        PlacementStore s;
        SavePlacement(s.store, key, prefix, kAll, {800, 600, 50, 70, true, 2});
        EXPECT_TRUE(PlacementMarkerPresent(s.store, key));
        const Placement p = RestorePlacement(s.store, prefix, kAll, current);
        EXPECT_EQ(p.width, 800);
        EXPECT_EQ(p.height, 600);
        EXPECT_EQ(p.top, 50);
        EXPECT_EQ(p.left, 70);
        EXPECT_TRUE(p.visible);
        EXPECT_EQ(p.state, 2);
    }
    {
        SCOPED_TRACE("a maximised window saves only visibility, state and marker");
        PlacementStore s;
        SavePlacement(s.store, key, prefix, kAll, {800, 600, 50, 70, true, 2});
        // State 3 is maximised. Its 1920 by 1080 must not replace the 800 by 600 stored just
        // before, or the window would have no normal size to return to.
        SavePlacement(s.store, key, prefix, kAll, {1920, 1080, 0, 0, true, 3});
        const Placement p = RestorePlacement(s.store, prefix, kAll, current);
        EXPECT_EQ(p.width, 800);
        EXPECT_EQ(p.left, 70);
        EXPECT_EQ(p.state, 3);
    }
    {
        SCOPED_TRACE("with State off a maximised window saves its size");
        PlacementStore s;
        // Leaving out the size of a maximised window depends on the State flag: with the flag off,
        // the 3 in the placement holds nothing back and 1920 is stored.
        SavePlacement(s.store, key, prefix, {true, true, false, false},
                      {1920, 1080, 0, 0, true, 3});
        EXPECT_EQ(s.store.ReadInteger(prefix + "_Width", 0), 1920);
        EXPECT_FALSE(s.has(prefix + "_WindowState"));
        EXPECT_FALSE(s.has(prefix + "_Visible"));
    }
    {
        SCOPED_TRACE("state 4, a missing state and a missing left change nothing");
        PlacementStore s;
        // RestorePlacement does not accept 4 as a state, so the 3 passed in stays, while _Top is
        // still taken from the store.
        s.store.WriteInteger(prefix + "_WindowState", 4);
        s.store.WriteInteger(prefix + "_Top", 99);
        Placement p = RestorePlacement(s.store, prefix, kAll, {640, 480, 10, 20, true, 3});
        EXPECT_EQ(p.state, 3);
        EXPECT_EQ(p.top, 99);
        EXPECT_EQ(p.left, 20);
        EXPECT_EQ(p.width, 640);
        // Its configuration folder takes the place of the one in s until the block ends.
        // Destruction in reverse order then puts the two settings back correctly.
        PlacementStore empty;
        p = RestorePlacement(empty.store, prefix, kAll, {640, 480, 10, 20, true, 1});
        EXPECT_EQ(p.state, 1);
    }
    {
        SCOPED_TRACE("only what the flags name");
        PlacementStore s;
        SavePlacement(s.store, key, prefix, {false, true, false, false}, {1, 2, 3, 4, true, 2});
        EXPECT_FALSE(s.has(prefix + "_Width"));
        EXPECT_EQ(s.store.ReadInteger(prefix + "_Left", 0), 4);
        EXPECT_TRUE(PlacementMarkerPresent(s.store, key));
    }
}

// Store errors must not reach the caller: a value that cannot be read keeps the window's own, a
// failed save returns normally, and either way a line goes to the log. The log runs on through all
// three blocks, so each check looks for its own line with contains().
TEST(FormPlacement, StoreErrorsAreLoggedAndTheRestGoesOn) {
    testenv::TempHome home;
    ResetLogForNewRun();
    SetLogEnabled(true);
    const QString key = "VideoWindow";
    const QString prefix = "VideoWindowVexo_Main";
    const Placement current{640, 480, 10, 20, true, 2};
    // A hand-edited registry: the value is there, but not as text.
    auto retype = [](const QByteArray &line, const QByteArray &as) {
        // The path is asked for on each call, so the edit reaches the file of the PlacementStore
        // that is alive at that moment.
        QByteArray reg = fileBytes(RegistryFile::filePath());
        ASSERT_TRUE(reg.contains(line)) << reg.constData();
        writeFile(RegistryFile::filePath(), reg.replace(line, as));
    };
    {
        SCOPED_TRACE("a value of another type keeps the window's own, the others are read");
        PlacementStore s;
        SavePlacement(s.store, key, prefix, kAll, {800, 600, 50, 70, true, 2});
        // Hex 320 is 800, the same number under another type. The type alone makes the read fail,
        // and the width falls back to 640.
        retype("VideoWindowVexo_Main_Width=\"800\"", "VideoWindowVexo_Main_Width=dword:00000320");
        const Placement p = RestorePlacement(s.store, prefix, kAll, current);
        EXPECT_EQ(p.width, 640);
        EXPECT_EQ(p.height, 600);
        EXPECT_EQ(p.left, 70);
        EXPECT_TRUE(home.read("VexoPlayer.log")
                        .contains(": Err - RestorePlacement failed: Invalid data type for "
                                  "'VideoWindowVexo_Main_Width'\r\n"));
    }
    {
        SCOPED_TRACE("a marker of another type is no marker");
        PlacementStore s;
        SavePlacement(s.store, key, prefix, kAll, {800, 600, 50, 70, true, 2});
        // The marker's text is the key itself. With another type PlacementMarkerPresent answers
        // false instead of throwing, and its log line carries the name RestorePlacement.
        retype("VideoWindow=\"VideoWindow\"", "VideoWindow=hex:01");
        EXPECT_FALSE(PlacementMarkerPresent(s.store, key));
        EXPECT_TRUE(home.read("VexoPlayer.log")
                        .contains(": Err - RestorePlacement failed: Invalid data type for "
                                  "'VideoWindow'\r\n"));
    }
    {
        SCOPED_TRACE("a refused save ends quietly for the caller, not for the log");
        PlacementStore s;
        writeFile(s.config.path() + "/file", "x");
        // The configuration folder is now a plain file, under which nothing can be created. The
        // setting is undone when s goes out of scope.
        s.config.redirect(s.config.path() + "/file");
        EXPECT_NO_THROW(SavePlacement(s.store, key, prefix, kAll, {800, 600, 50, 70, true, 2}));
        EXPECT_TRUE(home.read("VexoPlayer.log")
                        .contains(": Err - SavePlacement failed: Failed to create key "
                                  "VideoWindow\r\n"));
    }
    // Reached even when the ASSERT_TRUE in retype fails, since that leaves the lambda and not the
    // test.
    SetLogEnabled(false);
}

// A window is moved no further than needed: the second screen spans 1920 to 3200, so a window 800
// wide at 3500 goes to 3200 - 800 = 2400 and keeps its top of 100.
TEST(FormPlacement, AWindowOffEveryScreenComesBack) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const struct {
        QRect in, out;
    } cases[] = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},
        {QRect(2000, 50, 800, 600), QRect(2000, 50, 800, 600)},
        // Half on the first screen is enough.
        {QRect(-400, 100, 800, 600), QRect(-400, 100, 800, 600)},
        // The monitor to the right is gone: onto the nearest, at its edge.
        {QRect(3500, 100, 800, 600), QRect(2400, 100, 800, 600)},
        {QRect(-3000, -2000, 800, 600), QRect(0, 0, 800, 600)},
        // Only a sliver of 10 pixels shows: brought in.
        {QRect(-790, 100, 800, 600), QRect(0, 100, 800, 600)},
        // Larger than the nearest screen: made to fit.
        {QRect(5000, 0, 3000, 2000), QRect(1920, 0, 1280, 1024)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BringOntoScreens(c.in, screens), c.out);
}

// Numbers, in hex after $ or in decimal, hold red in the lowest byte: $00FF8000 is blue 255, green
// 128, red 0, and 16711680, hex FF0000, is pure blue. Text after # goes the other way, red first.
// A number above hex FFFFFF or below zero gives no colour.
TEST(FormColors, ColourTexts) {
    const struct {
        const char *text;
        std::optional<Rgb> want;
    } cases[] = {
        {"clRed", Rgb{255, 0, 0}},
        {"clNavy", Rgb{0, 0, 128}},
        {"Yellow", Rgb{255, 255, 0}},
        {"clSkyBlue", Rgb{166, 202, 240}},
        {"$000000FF", Rgb{255, 0, 0}},
        {"$00FF8000", Rgb{0, 128, 255}},
        {"255", Rgb{255, 0, 0}},
        {"16711680", Rgb{0, 0, 255}},
        {"#102030", Rgb{16, 32, 48}},
        {"clNoSuchColour", std::nullopt},
        {"", std::nullopt},
        {"$1000000", std::nullopt},
        {"-1", std::nullopt},
        {"#12345", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto got = ParseColorText(QString::fromLatin1(c.text));
        // Ends the test on a mismatch, so below, when got has a value, c.want has one too and may
        // be dereferenced.
        ASSERT_EQ(got.has_value(), c.want.has_value());
        if (got) {
            EXPECT_TRUE(*got == *c.want) << got->r << "," << got->g << "," << got->b;
        }
    }
}

// The last step must land on the end colour, so the divisor is the number of steps less one. A
// channel that works out as 0 is raised to 1, which turns black into {1, 1, 1}.
TEST(FormGradient, StepColours) {
    const Rgb black{0, 0, 0}, white{255, 255, 255};
    EXPECT_TRUE(GradientStepColor(black, white, 0, 32) == (Rgb{1, 1, 1}));
    EXPECT_TRUE(GradientStepColor(black, white, 31, 32) == white);
    // 255 * 1 / 31 = 8.2 → 8; 255 * 16 / 31 = 131.6 → 132.
    EXPECT_TRUE(GradientStepColor(black, white, 1, 32) == (Rgb{8, 8, 8}));
    EXPECT_TRUE(GradientStepColor(black, white, 16, 32) == (Rgb{132, 132, 132}));
    EXPECT_TRUE(GradientStepColor(white, black, 1, 2) == (Rgb{1, 1, 1}));
    // Step 1 of 3 is halfway, 1 / 2: 10 to 20 gives 15, 200 to 100 gives 150, and equal ends stay
    // at 30.
    EXPECT_TRUE(GradientStepColor(Rgb{10, 200, 30}, Rgb{20, 100, 30}, 1, 3) == (Rgb{15, 150, 30}));
}

TEST(FormGradient, FiguresCoverTheirShareOfTheArea) {
    const QList<Rgb> two = {Rgb{0, 0, 0}, Rgb{255, 255, 255}};
    for (int style = 0; style < kFillStyleCount; ++style) {
        SCOPED_TRACE(style);
        const QList<GradientFigure> figures =
            GradientFigures(TKorvel_FormFillStyle(style), two, 8, 64, 48);
        // The fill plus at least one figure for each of the 8 steps. It also keeps first() from
        // running on an empty list.
        ASSERT_GT(figures.size(), 8);
        // First the whole area in the first colour.
        EXPECT_EQ(figures.first().kind, GradientFigure::Fill);
        EXPECT_EQ(figures.first().rect, QRect(0, 0, 64, 48));
    }
    // Horizontal: bands one step lower each time, the last one at the bottom.
    const QList<GradientFigure> h = GradientFigures(Horizontal, two, 8, 64, 48);
    // One fill and eight bands. Band 1 covers the whole area and band 8 starts at 7 * 48 / 8 = 42,
    // so the list must be painted in order: backwards, band 1 would hide the others.
    ASSERT_EQ(h.size(), 9);
    EXPECT_EQ(h[1].rect, QRect(0, 0, 64, 48));
    EXPECT_EQ(h[8].rect, QRect(0, 42, 64, 6));
    // Three colours: each pair on its own half.
    const QList<GradientFigure> v =
        GradientFigures(Vertical, {Rgb{0, 0, 0}, Rgb{255, 0, 0}, Rgb{0, 0, 255}}, 4, 100, 10);
    // One fill and four bands for each of the two colour pairs, 1 + 2 * 4 = 9. The second pair
    // therefore begins at index 5, at 100 / 2 = 50.
    ASSERT_EQ(v.size(), 9);
    EXPECT_EQ(v[1].rect.left(), 0);
    EXPECT_EQ(v[5].rect.left(), 50);
    EXPECT_TRUE(v[8].color == (Rgb{1, 1, 255}));
    // Too few colours or steps draws nothing.
    EXPECT_TRUE(GradientFigures(Vertical, {Rgb{}}, 8, 10, 10).isEmpty());
    EXPECT_TRUE(GradientFigures(Vertical, two, 1, 10, 10).isEmpty());
}

TEST(FormTexture, TilesAndCentre) {
    const TextureTiling t = TileCount(25, 25, 10, 10);
    EXPECT_EQ(t.columns, 3);
    EXPECT_EQ(t.rows, 3);
    // The count is the whole tiles that fit plus one, even when they fit exactly: 20 / 10 + 1 = 3,
    // the same as for 25.
    EXPECT_EQ(TileCount(20, 5, 10, 10).columns, 3);
    // The width gives (100 - 20) / 2 = 40. The height gives (50 - 80) / 2, which is below zero, so
    // an image larger than its area starts at 0.
    EXPECT_EQ(CenteredImagePosition(100, 50, 20, 80), QPoint(40, 0));
    EXPECT_EQ(CenteredImagePosition(10, 10, 20, 20), QPoint(0, 0));
}

TEST(FormCaptionButtons, PlacementTable) {
    const CaptionMetrics m{18, 19, 4, 4, 12, 15};
    FrameStyle normal = FrameStyleFromProperties(kDefaultFormProperties, false);
    FrameStyle help = normal;
    help.minimizeBox = help.maximizeBox = false;
    help.contextHelp = true;
    FrameStyle bare = normal;
    // Without a system menu R is the 4 of the frame alone, although both boxes are still set:
    // right = 400 - 4 - 3 = 393, left = 393 - 18 + 2 = 377.
    bare.sysMenu = false;
    FrameStyle edge = normal;
    edge.staticEdge = true;
    FrameStyle tool = normal;
    tool.toolWindow = true;
    const struct {
        const char *what;
        FrameStyle style;
        // Extra width per button, rightmost first. The second button ends one pixel left of the
        // first and takes a full 18 plus its own width, also in a tool window: 315 - 1 = 314 and
        // 314 - 18 = 296 in the normal row, 367 - 1 = 366 and 366 - 18 - 5 = 343 in the tool row.
        QList<int> widths;
        QList<QRect> want; // left, top, right, bottom as QRect(QPoint, QPoint(r-1, b-1))
    } cases[] = {
        // R = 4 + 18 + 34 = 56; right = 400 - 56 - 3 = 341; left = 341 - 18 + 2 - 10.
        {"normal",
         normal,
         {10, 0},
         {QRect(QPoint(315, 6), QPoint(340, 20)), QRect(QPoint(296, 6), QPoint(313, 20))}},
        // R = 4 + 18 + 16 = 38.
        {"context help", help, {0}, {QRect(QPoint(343, 6), QPoint(358, 20))}},
        {"no system menu", bare, {0}, {QRect(QPoint(377, 6), QPoint(392, 20))}},
        // R and T one less.
        {"static edge", edge, {0}, {QRect(QPoint(326, 5), QPoint(341, 19))}},
        // R = 4 + 2 + 12 + 2 = 20; right 377; left = 377 - 12 + 2; small caption 15.
        {"tool window",
         tool,
         {0, 5},
         {QRect(QPoint(367, 6), QPoint(376, 16)), QRect(QPoint(343, 6), QPoint(365, 16))}},
        // Negative widths count as 0.
        {"negative width", bare, {-5}, {QRect(QPoint(377, 6), QPoint(392, 20))}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PlaceCaptionButtons(400, m, c.style, c.widths), c.want);
    }
}

TEST(FormLowMemory, RatioFromMeminfo) {
    const QByteArray low =
        "MemTotal:       1000000 kB\nMemFree: 10 kB\nMemAvailable:    40000 kB\n";
    const QByteArray fine = "MemTotal:       1000000 kB\nMemAvailable:   500000 kB\n";
    // 40000 of 1000000 kB is 4 percent, under the limit of 5. The share in use, 0.96 of 65535, is
    // 62913.6 and comes out as 62913. Counting the 10 kB of MemFree instead would give 65534.
    EXPECT_EQ(LowMemoryRatio(low, 5), std::optional<int>(62913));
    EXPECT_EQ(LowMemoryRatio(fine, 5), std::nullopt);
    EXPECT_EQ(LowMemoryRatio("garbage", 5), std::nullopt);
}
