#pragma once

class QWidget;

// Gives the controls of `window` that show no text of their own (pictures,
// the web views, icon buttons, lists, drop-downs without a label beside them)
// a name and a description a screen reader can announce, in the interface
// language. Controls with a text of their own, or a label that names them,
// are announced by it and left alone. Run after each language change.
void NameControlsForScreenReaders(QWidget *window);
