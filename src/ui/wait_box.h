#pragma once

class QFrame;

// A list's "Retrieving channels" box: each time it shows, as big as its lines
// need in the language shown, and in the middle of the panel that holds it,
// where it stays while the panel is resized.
void KeepWaitBoxCentred(QFrame *box);
