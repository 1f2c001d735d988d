#pragma once

#include <QSize>
#include <Qt>

// The main window's own keys and fixed sizes, without widgets.

enum class DisplayMode { Full = 0, Compact = 1, Frame = 2, None = -1 };

enum class WindowKeyAction {
    None,
    Size320x240,
    Size384x288,
    Size640x480,
    Size800x600,
    ToggleList,
    Search,
    ToggleChat,
    FullMode,  // the tilde key in frame mode
    FrameMode, // the tilde key in full mode
};

// What a key pressed anywhere in the main window does. `keypad`: the key
// came from the numeric keypad (the sizes take the main row only).
WindowKeyAction DecideWindowKey(int key, Qt::KeyboardModifiers modifiers, bool keypad,
                                DisplayMode mode);

// Whether a key with these modifiers types a character into a text field
// (no Ctrl, Alt or Meta held, and not a function or navigation key).
bool IsTypedText(int key, Qt::KeyboardModifiers modifiers);

// The outer size a "Window Size" entry gives: the list's width is added
// while the list is shown (the chat's is not).
QSize FixedWindowSize(const QSize &size, bool listVisible, int listWidth);
