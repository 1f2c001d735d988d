#pragma once

#include <functional>

class QWidget;

// Runs `work` once, from the event loop, after `widget` has painted for the
// first time. Start-up work the window does not need for its first picture
// (a page load that starts a renderer process, for one) would otherwise
// compete with that picture for the machine.
void RunAfterFirstPaint(QWidget *widget, std::function<void()> work);
