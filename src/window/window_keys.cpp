#include "window/window_keys.h"

#include "ui/language.h"

#include <QSet>

namespace {

using A = KeyAction;
using G = KeyGroup;
using S = KeyScope;
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlAlt = Qt::ControlModifier | Qt::AltModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kAny = Qt::NoModifier; // refuses nothing
const unsigned kFrameOrFull =
    DisplayModeBit(DisplayMode::Frame) | DisplayModeBit(DisplayMode::Full);

KeyBinding key(A action, G group, S scope, int k, Qt::KeyboardModifiers required,
               Qt::KeyboardModifiers refused, const char *description) {
    return {action, group, scope,         k,       0,          required, refused,
            false,  0,     Gesture::None, nullptr, description};
}

KeyBinding gesture(A action, G group, Gesture g, const char *text, const char *description) {
    return {action, group, S::Mouse, 0, 0, kNone, kNone, false, 0, g, text, description};
}

KeyBinding sizeKey(A action, int k, const char *description) {
    KeyBinding b = key(action, G::Window, S::Window, k, kCtrl, kAny, description);
    b.mainRowOnly = true;
    return b;
}

const char kFullScreen[] = "Full screen on or off";
const char kPlayLine[] = "Plays the selected channel";
const char kLouder[] = "Sound louder";
const char kQuieter[] = "Sound quieter";

std::vector<KeyBinding> makeTable() {
    std::vector<KeyBinding> t;
    // Playing: the picture.
    t.push_back(key(A::ToggleFullScreen, G::Playing, S::FullScreen, Qt::Key_F11, kNone,
                    kCtrl | kAlt | Qt::ShiftModifier | Qt::MetaModifier, kFullScreen));
    t.push_back(gesture(A::ToggleFullScreen, G::Playing, Gesture::DoubleClickPicture,
                        "Double-click on the picture", kFullScreen));
    t.push_back(key(A::EndFullScreen, G::Playing, S::FullScreen, Qt::Key_Escape, kNone, kAny,
                    "Back from full screen"));
    // Lists.
    t.push_back(key(A::PlayLine, G::Lists, S::ChannelList, Qt::Key_Return, kNone, kAny, kPlayLine));
    t.back().otherKey = Qt::Key_Enter;
    t.push_back(gesture(A::PlayLine, G::Lists, Gesture::DoubleClickLine,
                        "Double-click on a channel", kPlayLine));
    t.push_back(key(A::Search, G::Lists, S::Window, Qt::Key_S, kNone, kCtrlAlt,
                    "Searches Justin.tv channels"));
    t.push_back(key(A::FocusFilter, G::Lists, S::Window, Qt::Key_F, kCtrl, kAlt,
                    "Filters the list in sight by the words typed"));
    t.push_back(key(A::ToggleFavorites, G::Lists, S::Menu, Qt::Key_F, kNone, kCtrlAlt,
                    "Switches between all channels and your favorites"));
    t.push_back(key(A::ToggleList, G::Lists, S::Window, Qt::Key_A, kCtrl, kAny,
                    "Shows or hides the channel list"));
    // The window.
    t.push_back(key(A::ToggleChat, G::Window, S::Window, Qt::Key_Z, kCtrl, kAny,
                    "Shows or hides the chat"));
    t.push_back(sizeKey(A::Size320x240, Qt::Key_1, "Window size 320x240"));
    t.push_back(sizeKey(A::Size384x288, Qt::Key_2, "Window size 384x288"));
    t.push_back(sizeKey(A::Size640x480, Qt::Key_3, "Window size 640x480"));
    t.push_back(sizeKey(A::Size800x600, Qt::Key_4, "Window size 800x600"));
    // The key left of 1 on a US layout (grave accent, or tilde with Shift),
    // whatever else is held; in compact mode it does nothing.
    KeyBinding tilde = key(A::SwitchFrameFull, G::Window, S::Window, Qt::Key_QuoteLeft, kNone, kAny,
                           "Switches between frame mode and full mode");
    tilde.otherKey = Qt::Key_AsciiTilde;
    tilde.modes = kFrameOrFull;
    tilde.keyText = "The key under Esc";
    t.push_back(tilde);
    t.push_back(key(A::OpenSettings, G::Window, S::Menu, Qt::Key_S, kCtrl, kAlt,
                    "Opens the advanced settings"));
    t.push_back(key(A::ShowKeyList, G::Window, S::Window, Qt::Key_F1, kNone,
                    kCtrl | kAlt | Qt::ShiftModifier | Qt::MetaModifier,
                    "Shows this list of keys"));
    t.push_back(gesture(A::MoveWindow, G::Window, Gesture::DragBackground,
                        "Drag the window's background", "Moves the window"));
    t.push_back(gesture(A::OpenMenu, G::Window, Gesture::RightClickPlayerArea,
                        "Right click on the player area", "Opens the player's menu"));
    // Sound. Plain arrows stay the lists' own.
    t.push_back(key(A::ToggleMute, G::Sound, S::Window, Qt::Key_M, kNone, kCtrlAlt,
                    "Sound off or back on"));
    t.push_back(key(A::VolumeUp, G::Sound, S::Window, Qt::Key_Plus, kNone, kCtrlAlt, kLouder));
    t.push_back(key(A::VolumeUp, G::Sound, S::Window, Qt::Key_Up, kCtrl, kAlt, kLouder));
    t.push_back(gesture(A::VolumeUp, G::Sound, Gesture::WheelUpOverPicture,
                        "Mouse wheel up over the picture", kLouder));
    t.push_back(key(A::VolumeDown, G::Sound, S::Window, Qt::Key_Minus, kNone, kCtrlAlt, kQuieter));
    t.push_back(key(A::VolumeDown, G::Sound, S::Window, Qt::Key_Down, kCtrl, kAlt, kQuieter));
    t.push_back(gesture(A::VolumeDown, G::Sound, Gesture::WheelDownOverPicture,
                        "Mouse wheel down over the picture", kQuieter));
    return t;
}

bool takes(const KeyBinding &b, int key, Qt::KeyboardModifiers modifiers, bool keypad,
           DisplayMode mode) {
    if (b.gesture != Gesture::None || (key != b.key && (b.otherKey == 0 || key != b.otherKey)))
        return false;
    if ((modifiers & b.required) != b.required || (modifiers & b.refused))
        return false;
    if (b.mainRowOnly && keypad)
        return false;
    return b.modes == 0 || (b.modes & DisplayModeBit(mode));
}

QString keyName(int key, const TextTranslator &tr) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Up:
        return tr(QStringLiteral("Up"));
    case Qt::Key_Down:
        return tr(QStringLiteral("Down"));
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return tr(QStringLiteral("Enter"));
    case Qt::Key_Escape:
        return tr(QStringLiteral("Esc"));
    default:
        // Letters, digits and signs as the key shows them.
        return QString(QChar(key));
    }
}

} // namespace

const std::vector<KeyBinding> &KeyTable() {
    static const std::vector<KeyBinding> table = makeTable();
    return table;
}

KeyAction DecideKey(KeyScope scope, int key, Qt::KeyboardModifiers modifiers, bool keypad,
                    DisplayMode mode) {
    for (const KeyBinding &b : KeyTable())
        if (b.scope == scope && takes(b, key, modifiers, keypad, mode))
            return b.action;
    return KeyAction::None;
}

bool IsTypedText(int key, Qt::KeyboardModifiers modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    // Qt numbers the keys without a character from 0x01000000 on.
    return key >= Qt::Key_Space && key < Qt::Key_Escape;
}

QSize FixedWindowSize(const QSize &size, bool listVisible, int listWidth) {
    return QSize(size.width() + (listVisible ? listWidth : 0), size.height());
}

QString KeyCaption(const KeyBinding &binding, const TextTranslator &translate) {
    const TextTranslator tr = translate ? translate : TextTranslator(Translate);
    if (binding.keyText)
        return tr(QLatin1String(binding.keyText));
    QString caption;
    if (binding.required & Qt::ControlModifier)
        caption += tr(QStringLiteral("Ctrl")) + QLatin1Char('+');
    if (binding.required & Qt::ShiftModifier)
        caption += tr(QStringLiteral("Shift")) + QLatin1Char('+');
    if (binding.required & Qt::AltModifier)
        caption += tr(QStringLiteral("Alt")) + QLatin1Char('+');
    return caption + keyName(binding.key, tr);
}

QList<KeyListGroup> KeyList(const TextTranslator &translate) {
    return KeyList(KeyTable(), translate);
}

QList<KeyListGroup> KeyList(const std::vector<KeyBinding> &table, const TextTranslator &translate) {
    const TextTranslator tr = translate ? translate : TextTranslator(Translate);
    static const char *const headings[] = {"Playing", "Lists", "Window", "Sound"};
    QList<KeyListGroup> groups;
    for (int g = 0; g < 4; ++g) {
        KeyListGroup group{KeyGroup(g), tr(QLatin1String(headings[g])), {}};
        for (const KeyBinding &b : table) {
            if (b.group != group.group)
                continue;
            const QString description = tr(QLatin1String(b.description));
            KeyListRow *row = nullptr;
            for (KeyListRow &r : group.rows)
                if (r.bindings.first()->action == b.action &&
                    qstrcmp(r.bindings.first()->description, b.description) == 0)
                    row = &r;
            if (!row) {
                group.rows.append({QString(), description, {}});
                row = &group.rows.last();
            }
            if (!row->keys.isEmpty())
                row->keys += QStringLiteral(", ");
            row->keys += KeyCaption(b, tr);
            row->bindings.append(&b);
        }
        groups.append(group);
    }
    return groups;
}

QStringList KeyListTexts() {
    QStringList texts;
    KeyList([&texts](const QString &text) {
        if (!texts.contains(text))
            texts.append(text);
        return text;
    });
    return texts;
}
