#include "window/window_keys.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <vector>

TEST(WindowKeys, KeysWithAndWithoutModifiers) {
    using A = KeyAction;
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
        {Qt::Key_QuoteLeft, none, false, M::Full, A::SwitchFrameFull},
        {Qt::Key_QuoteLeft, ctrl, false, M::Frame, A::SwitchFrameFull},
        {Qt::Key_AsciiTilde, Qt::ShiftModifier, false, M::Frame, A::SwitchFrameFull},
        {Qt::Key_QuoteLeft, none, false, M::Compact, A::None},
        {Qt::Key_QuoteLeft, none, false, M::None, A::None},
        {Qt::Key_F, none, false, M::Full, A::None}, // the menu entry's alone
        {Qt::Key_F, ctrl, false, M::Compact, A::FocusFilter},
        {Qt::Key_F, ctrl | Qt::AltModifier, false, M::Full, A::None},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(DecideKey(KeyScope::Window, c.key, c.mods, c.keypad, c.mode)), int(c.want))
            << c.key << " " << int(c.mods) << " " << int(c.mode);
}

TEST(WindowKeys, FixedSizesAddTheListWhileItShows) {
    EXPECT_EQ(FixedWindowSize(QSize(640, 480), true, 200), QSize(840, 480));
    EXPECT_EQ(FixedWindowSize(QSize(640, 480), false, 200), QSize(640, 480));
    EXPECT_EQ(FixedWindowSize(QSize(320, 240), true, 195), QSize(515, 240));
}

namespace {

const Qt::KeyboardModifiers kModifierSets[] = {
    Qt::NoModifier,
    Qt::ShiftModifier,
    Qt::ControlModifier,
    Qt::AltModifier,
    Qt::MetaModifier,
    Qt::ControlModifier | Qt::ShiftModifier,
    Qt::ControlModifier | Qt::AltModifier,
    Qt::AltModifier | Qt::ShiftModifier,
    Qt::ControlModifier | Qt::MetaModifier,
};
const DisplayMode kModes[] = {DisplayMode::Full, DisplayMode::Compact, DisplayMode::Frame,
                              DisplayMode::None};

// Every key code a keyboard sends: the printable range and the special keys.
std::vector<int> everyKey() {
    std::vector<int> keys;
    for (int k = 0x20; k <= 0xff; ++k)
        keys.push_back(k);
    for (int k = Qt::Key_Escape; k <= Qt::Key_Escape + 0xff; ++k)
        keys.push_back(k);
    return keys;
}

} // namespace

TEST(KeyTable, TheNewKeysAndTheirNeighbours) {
    using A = KeyAction;
    using M = DisplayMode;
    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
    const struct {
        KeyScope scope;
        int key;
        Qt::KeyboardModifiers mods;
        bool keypad;
        A want;
    } cases[] = {
        {KeyScope::Window, Qt::Key_M, none, false, A::ToggleMute},
        {KeyScope::Window, Qt::Key_M, shift, false, A::ToggleMute},
        {KeyScope::Window, Qt::Key_M, ctrl, false, A::None},
        {KeyScope::Window, Qt::Key_Plus, shift, false, A::VolumeUp}, // Shift+= on a US board
        {KeyScope::Window, Qt::Key_Plus, none, true, A::VolumeUp},   // the keypad's
        {KeyScope::Window, Qt::Key_Minus, none, true, A::VolumeDown},
        {KeyScope::Window, Qt::Key_Minus, ctrl, false, A::None},
        {KeyScope::Window, Qt::Key_Up, ctrl, false, A::VolumeUp},
        {KeyScope::Window, Qt::Key_Down, ctrl, true, A::VolumeDown},
        // The lists keep their arrows.
        {KeyScope::Window, Qt::Key_Up, none, false, A::None},
        {KeyScope::Window, Qt::Key_Down, shift, false, A::None},
        {KeyScope::Window, Qt::Key_Up, ctrl | Qt::AltModifier, false, A::None},
        {KeyScope::Window, Qt::Key_F1, none, false, A::ShowKeyList},
        {KeyScope::Window, Qt::Key_F1, shift, false, A::None},
        // Keys others act on are not the window filter's.
        {KeyScope::Window, Qt::Key_F11, none, false, A::None},
        {KeyScope::Window, Qt::Key_F, none, false, A::None},
        {KeyScope::Window, Qt::Key_S, ctrl, false, A::None},
        {KeyScope::Window, Qt::Key_Return, none, false, A::None},
        {KeyScope::FullScreen, Qt::Key_F11, none, true, A::ToggleFullScreen},
        {KeyScope::FullScreen, Qt::Key_F11, ctrl, false, A::None},
        {KeyScope::FullScreen, Qt::Key_Escape, shift, false, A::EndFullScreen},
        {KeyScope::ChannelList, Qt::Key_Enter, none, true, A::PlayLine},
        {KeyScope::Menu, Qt::Key_S, ctrl, false, A::OpenSettings},
        {KeyScope::Menu, Qt::Key_F, none, false, A::ToggleFavorites},
    };
    for (const auto &c : cases)
        EXPECT_EQ(int(DecideKey(c.scope, c.key, c.mods, c.keypad, M::Full)), int(c.want))
            << int(c.scope) << " " << c.key << " " << int(c.mods) << " " << c.keypad;
}

TEST(KeyTable, EveryKeyActedOnIsInTheTableAndEveryKeyInTheTableActs) {
    // Each scope's decision, for every key with every modifier set, in
    // every mode, from the main row and the keypad.
    for (KeyScope scope :
         {KeyScope::Window, KeyScope::FullScreen, KeyScope::ChannelList, KeyScope::Menu}) {
        for (int key : everyKey())
            for (Qt::KeyboardModifiers mods : kModifierSets)
                for (bool keypad : {false, true})
                    for (DisplayMode mode : kModes) {
                        const KeyAction a = DecideKey(scope, key, mods, keypad, mode);
                        if (a == KeyAction::None)
                            continue;
                        bool listed = false;
                        for (const KeyBinding &b : KeyTable())
                            listed = listed || (b.scope == scope && b.action == a &&
                                                (b.key == key || b.otherKey == key));
                        EXPECT_TRUE(listed) << "acted on but not listed: scope " << int(scope)
                                            << " key " << key << " action " << int(a);
                    }
    }
    // The other way round: each key of the table does what the table says,
    // with the modifiers it names and no more, where it acts. An entry that
    // an earlier one hides fails here.
    int keys = 0;
    for (const KeyBinding &b : KeyTable()) {
        if (b.gesture != Gesture::None) {
            EXPECT_EQ(b.scope, KeyScope::Mouse);
            EXPECT_EQ(b.key, 0);
            continue;
        }
        ++keys;
        for (int k : {b.key, b.otherKey}) {
            if (k == 0)
                continue;
            for (DisplayMode mode : kModes) {
                const bool acts = b.modes == 0 || (b.modes & DisplayModeBit(mode));
                EXPECT_EQ(int(DecideKey(b.scope, k, b.required, false, mode)),
                          int(acts ? b.action : KeyAction::None))
                    << b.description << " key " << k << " mode " << int(mode);
            }
        }
    }
    EXPECT_GT(keys, 0);
}

TEST(KeyTable, TheListShowsEveryKeyAndGestureOnceUnderItsHeading) {
    // Marked, to see that every text goes through the translation.
    auto tr = [](const QString &t) { return "<" + t + ">"; };
    const QList<KeyListGroup> list = KeyList(tr);
    ASSERT_EQ(list.size(), 4);
    const QStringList headings{list[0].heading, list[1].heading, list[2].heading, list[3].heading};
    EXPECT_EQ(headings, (QStringList{"<Playing>", "<Lists>", "<Window>", "<Sound>"}));

    QList<const KeyBinding *> shown;
    QMap<QString, QString> rows; // description -> keys
    for (const KeyListGroup &g : list)
        for (const KeyListRow &r : g.rows) {
            EXPECT_FALSE(r.bindings.isEmpty());
            for (const KeyBinding *b : r.bindings) {
                EXPECT_EQ(int(b->group), int(g.group));
                shown << b;
            }
            EXPECT_FALSE(rows.contains(r.description)) << "one row per thing done";
            rows.insert(r.description, r.keys);
        }
    EXPECT_EQ(shown.size(), int(KeyTable().size()));
    for (const KeyBinding &b : KeyTable())
        EXPECT_EQ(shown.count(&b), 1) << b.description;

    EXPECT_EQ(rows.value("<Sound louder>"), "+, <Ctrl>+<Up>, <Mouse wheel up over the picture>");
    EXPECT_EQ(rows.value("<Sound off or back on>"), "M");
    EXPECT_EQ(rows.value("<Window size 320x240>"), "<Ctrl>+1");
    EXPECT_EQ(rows.value("<Full screen on or off>"), "F11, <Double-click on the picture>");
    EXPECT_EQ(rows.value("<Plays the selected channel>"), "<Enter>, <Double-click on a channel>");
    EXPECT_EQ(rows.value("<Switches between frame mode and full mode>"), "<The key under Esc>");
    EXPECT_EQ(rows.value("<Shows this list of keys>"), "F1");

    // The texts the language files need: each once, all of them.
    const QStringList texts = KeyListTexts();
    EXPECT_EQ(texts.size(), QSet<QString>(texts.cbegin(), texts.cend()).size());
    for (const char *t : {"Sound", "Ctrl", "Up", "Esc", "Shows this list of keys",
                          "Mouse wheel down over the picture"})
        EXPECT_TRUE(texts.contains(t)) << t;
}

TEST(KeyTable, TheListFollowsTheTableItIsGiven) {
    // A key added to the table, or taken out, is in the list or gone from
    // it: nothing of the list is written down anywhere else.
    auto same = [](const QString &t) { return t; };
    std::vector<KeyBinding> table = KeyTable();
    KeyBinding extra = table.front();
    extra.action = KeyAction::Search;
    extra.group = KeyGroup::Sound;
    extra.key = Qt::Key_F7;
    extra.otherKey = 0;
    extra.keyText = nullptr;
    extra.description = "A key of the test's own";
    table.push_back(extra);
    table.erase(table.begin()); // F11, the first row of "Playing"

    const QList<KeyListGroup> list = KeyList(table, same);
    ASSERT_EQ(list.size(), 4);
    QStringList sound, playing;
    for (const KeyListRow &r : list[3].rows)
        sound << r.keys + " " + r.description;
    for (const KeyListRow &r : list[0].rows)
        playing << r.keys;
    EXPECT_EQ(sound.last(), "F7 A key of the test's own");
    EXPECT_EQ(playing.first(), "Double-click on the picture");
    EXPECT_FALSE(playing.join(" ").contains("F11"));
    // The window's own list is the table's.
    EXPECT_NE(KeyList(same)[0].rows.first().keys, playing.first());
}
