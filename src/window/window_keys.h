#pragma once

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <Qt>

#include <functional>
#include <vector>

// The main window's keys and mouse gestures, and its fixed sizes, without
// widgets. One table says every key and gesture: who acts on it, what it
// does and how the list of keys describes it. The decisions below read the
// table, and so does the list, so the list cannot say what the window does
// not do.

enum class DisplayMode { Full = 0, Compact = 1, Frame = 2, None = -1 };

// What a key or gesture does.
enum class KeyAction {
    None,
    Size320x240,
    Size384x288,
    Size640x480,
    Size800x600,
    ToggleList,
    Search,
    FocusFilter,
    ToggleChat,
    SwitchFrameFull, // frame mode to full mode and back
    ToggleMute,
    VolumeUp,
    VolumeDown,
    ShowKeyList,
    ToggleFullScreen,
    EndFullScreen,
    PlayLine,
    ToggleFavorites,
    OpenSettings,
    MoveWindow,
    OpenMenu,
};

// Who acts on it: the window's own key filter, seen before any control
// (DecideKey with Window); the picture's full screen, whatever has the focus;
// a channel list that has the focus; a menu entry's shortcut; the mouse.
enum class KeyScope { Window, FullScreen, ChannelList, Menu, Mouse };

// The headings of the list of keys, in its order.
enum class KeyGroup { Playing, Lists, Window, Sound };

enum class Gesture {
    None,
    DoubleClickPicture,
    DoubleClickLine,
    WheelUpOverPicture,
    WheelDownOverPicture,
    DragBackground,
    RightClickPlayerArea,
};

struct KeyBinding {
    KeyAction action;
    KeyGroup group;
    KeyScope scope;
    int key;      // a Qt::Key; 0 for a gesture
    int otherKey; // another key that does the same (tilde beside grave), or 0
    Qt::KeyboardModifiers required;
    Qt::KeyboardModifiers refused; // held, they leave the key to others
    bool mainRowOnly;              // not from the numeric keypad
    unsigned modes;                // DisplayModeBit()s where it acts; 0: every mode
    Gesture gesture;
    const char *keyText;     // how the list writes the key when its name will not do
    const char *description; // English, through Translate
};

constexpr unsigned DisplayModeBit(DisplayMode mode) {
    return mode == DisplayMode::None ? 0u : 1u << int(mode);
}

// Every key and gesture of the main window, grouped, in the list's order.
const std::vector<KeyBinding> &KeyTable();

// What a key does in `scope`: the first entry of the table that takes it.
// `keypad`: the key came from the numeric keypad.
KeyAction DecideKey(KeyScope scope, int key, Qt::KeyboardModifiers modifiers, bool keypad,
                    DisplayMode mode);

// Whether a key with these modifiers types a character into a text field
// (no Ctrl, Alt or Meta held, and not a function or navigation key).
bool IsTypedText(int key, Qt::KeyboardModifiers modifiers);

// The outer size a "Window Size" entry gives: the list's width is added
// while the list is shown (the chat's is not).
QSize FixedWindowSize(const QSize &size, bool listVisible, int listWidth);

// The list of keys as the key-list window shows it: one heading per group,
// one row per thing done, with every key and gesture that does it.
struct KeyListRow {
    QString keys; // "+, Ctrl+Up, Mouse wheel up over the picture"
    QString description;
    QList<const KeyBinding *> bindings;
};
struct KeyListGroup {
    KeyGroup group;
    QString heading;
    QList<KeyListRow> rows;
};
using TextTranslator = std::function<QString(const QString &)>;
// `translate` is Translate unless a test puts something else in; `table`
// is KeyTable() unless a test puts another in.
QList<KeyListGroup> KeyList(const TextTranslator &translate = {});
QList<KeyListGroup> KeyList(const std::vector<KeyBinding> &table, const TextTranslator &translate);
// How the list writes one binding's key or gesture ("Ctrl+1", "F11").
QString KeyCaption(const KeyBinding &binding, const TextTranslator &translate = {});
// Every text the list hands to the translation (the language files hold
// each in their "Messages" section).
QStringList KeyListTexts();
