#pragma once

class QWidget;

// Moves the mouse pointer to the middle of a control and shows its hint.
// Failures (no screen, no control) are ignored.
void PointAtControl(QWidget *control);
