#pragma once

#include <functional>

class QObject;
class QWebEngineView;

// Calls `onDrag` while something is dragged over `view`, for as long as
// `context` lives. Drags land on the widget that renders the page, which the
// view makes anew with a page now and then: it is looked for at every load.
void WatchDrags(QWebEngineView *view, QObject *context, std::function<void()> onDrag);
