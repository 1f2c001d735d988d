#pragma once

class QWidget;

// Shows a control's tool tip text just under the control, the mouse pointer left
// where the user has it. Only while the control's window is the active one
// (a user busy in another program, or with the window minimised, gets no hint
// over their work); a control not in sight yet gets its hint when it shows,
// and the hint goes when the control hides.
void ShowControlHint(QWidget *control);
