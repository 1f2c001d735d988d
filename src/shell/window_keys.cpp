#include "shell/window_keys.h"

WindowKeyAction DecideWindowKey(int key, Qt::KeyboardModifiers modifiers, bool keypad,
                                DisplayMode mode) {
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool alt = modifiers & Qt::AltModifier;
    // Ctrl with a keypad digit passes the later tests too and gives None.
    if (ctrl && !keypad) {
        switch (key) {
        case Qt::Key_1:
            return WindowKeyAction::Size320x240;
        case Qt::Key_2:
            return WindowKeyAction::Size384x288;
        case Qt::Key_3:
            return WindowKeyAction::Size640x480;
        case Qt::Key_4:
            return WindowKeyAction::Size800x600;
        default:
            break;
        }
    }
    if (ctrl && key == Qt::Key_A)
        return WindowKeyAction::ToggleList;
    if (ctrl && key == Qt::Key_Z)
        return WindowKeyAction::ToggleChat;
    // Shift does not matter here, but Ctrl+S and Alt+S give None.
    if (!ctrl && !alt && key == Qt::Key_S)
        return WindowKeyAction::Search;
    // The key left of 1 on a US layout (grave accent, or tilde with Shift),
    // whatever else is held.
    if (key == Qt::Key_QuoteLeft || key == Qt::Key_AsciiTilde) {
        // In the other modes the key does nothing.
        if (mode == DisplayMode::Frame)
            return WindowKeyAction::FullMode;
        if (mode == DisplayMode::Full)
            return WindowKeyAction::FrameMode;
    }
    return WindowKeyAction::None;
}

bool IsTypedText(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Qt numbers the keys without a character from 0x01000000 on.
    return key >= Qt::Key_Space && key < Qt::Key_Escape;
}

// With a list 200 wide, 640 by 480 becomes 840 by 480.
QSize FixedWindowSize(const QSize &size, bool listVisible, int listWidth) {
    return QSize(size.width() + (listVisible ? listWidth : 0), size.height());
}
