#pragma once

// The product's name where it is shown as a name: the window's caption, the
// dialogs' titles, the tray, the desktop's media controls and notifications.
// Where the same words are a key (a text to translate, a caption of the
// language walk) or a stored value (folders, the registry path, the log's
// first line, the user agent), they are spelt out on their own: changing
// this must not change those.
inline constexpr char kProductName[] = "Tamsel Vexo Player";
