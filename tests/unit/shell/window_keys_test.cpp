/*
 * Runs DecideWindowKey over a table of key, modifiers, keypad flag and display mode, and
 * FixedWindowSize over three sizes. Both get what they work on as arguments, so the rows can stand
 * in any order. Several rows have a near twin, which shows what the decision turns on: Ctrl for a
 * digit or A, the current mode for the backquote.
 */
#include "shell/window_keys.h"

#include <gtest/gtest.h>

TEST(WindowKeys, KeysWithAndWithoutModifiers) {
    using A = WindowKeyAction;
    using M = DisplayMode;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        bool keypad;
        M mode;
        A want;
    } cases[] = {
        {Qt::Key_1, ctrl, false, M::Full, A::Size320x240},
        {Qt::Key_2, ctrl, false, M::Full, A::Size384x288},
        {Qt::Key_3, ctrl, false, M::Frame, A::Size640x480},
        {Qt::Key_4, ctrl, false, M::Compact, A::Size800x600},
        {Qt::Key_4, ctrl, true, M::Full, A::None}, // keypad
        {Qt::Key_1, none, false, M::Full, A::None},
        {Qt::Key_A, ctrl, false, M::Full, A::ToggleList},
        {Qt::Key_A, none, false, M::Full, A::None},
        {Qt::Key_Z, ctrl, false, M::Full, A::ToggleChat},
        {Qt::Key_S, none, false, M::Full, A::Search},
        {Qt::Key_S, Qt::ShiftModifier, false, M::Full, A::Search},
        {Qt::Key_S, ctrl, false, M::Full, A::None},
        {Qt::Key_S, Qt::AltModifier, false, M::Full, A::None},
        {Qt::Key_QuoteLeft, none, false, M::Full, A::FrameMode},
        {Qt::Key_QuoteLeft, ctrl, false, M::Frame, A::FullMode},
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, false, M::Frame, A::FullMode},
        {Qt::Key_QuoteLeft, none, false, M::Compact, A::None},
        {Qt::Key_QuoteLeft, none, false, M::None, A::None},
        {Qt::Key_F, none, false, M::Full, A::None}, // the menu entry's alone
    };
    // The enums are compared as int so that a failed row prints plain numbers; the message adds
    // the inputs except the keypad flag.
    for (const auto &c : cases)
        EXPECT_EQ(int(DecideWindowKey(c.key, c.mods, c.keypad, c.mode)), int(c.want))
            << c.key << " " << int(c.mods) << " " << int(c.mode);
}

TEST(WindowKeys, FixedSizesAddTheListWhileItShows) {
    // The list's width goes to the width alone: 640 + 200 = 840, and the height stays 480.
    EXPECT_EQ(FixedWindowSize(QSize(640, 480), true, 200), QSize(840, 480));
    EXPECT_EQ(FixedWindowSize(QSize(640, 480), false, 200), QSize(640, 480));
    EXPECT_EQ(FixedWindowSize(QSize(320, 240), true, 195), QSize(515, 240));
}
