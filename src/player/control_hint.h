#pragma once

class QWidget;

// Shows a control's tool tip at the control itself, the mouse pointer left
// where the user has it. Only while the control's window is the active one
// (a user busy in another program, or with the window minimised, gets no tip
// over their work); a control not in sight yet gets its tip when it shows,
// and the tip goes when the control hides.
void ShowControlHint(QWidget *control);
