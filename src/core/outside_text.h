#pragma once

#include <QString>
#include <QStringView>

// Texts that come from outside (pages, listings, requests, language files)
// on their way into a log line or onto the desktop. Such a text must not be
// able to start a line of its own, or to turn the text around it backwards.

// For a log line: every C0 and C1 control, DEL, the line and paragraph
// separators U+2028 and U+2029 and every bidi control (U+061C, U+200E,
// U+200F, U+202A to U+202E, U+2066 to U+2069) is written visibly: "\r",
// "\n" and "\t" for those three, "\u" and four lower-case hex digits for the
// others ("\u2028", "\u0085"). Everything else stays as it is.
QString EscapeForLog(QStringView text);

// For a window title, the tray's tool tip and balloons, notifications and the
// media controls: half a surrogate pair becomes U+FFFD; a run of controls
// (C0, C1, DEL, U+2028, U+2029; line breaks and tabs among them) becomes one
// space; bidi overrides, and embeddings or isolates that are not closed, are
// dropped, balanced ones stay. A text that could still turn what surrounds it
// (right-to-left letters or digits, a direction mark, an embedding or
// isolate) comes back wrapped in U+2068 FIRST STRONG ISOLATE ... U+2069 POP
// DIRECTIONAL ISOLATE, so it runs in its own direction and the caption around
// it in its own.
QString TextForDesktop(QStringView text);
