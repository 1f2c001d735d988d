#include "player/drag_watch.h"

#include <QEvent>
#include <QWebEngineView>

namespace {

class DragFilter : public QObject {
public:
    DragFilter(std::function<void()> onDrag, QObject *parent)
        : QObject(parent), onDrag_(std::move(onDrag)) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::DragMove || event->type() == QEvent::DragEnter)
            onDrag_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> onDrag_;
};

} // namespace

void WatchDrags(QWebEngineView *view, QObject *context, std::function<void()> onDrag) {
    auto *filter = new DragFilter(std::move(onDrag), context);
    view->installEventFilter(filter);
    auto watchRenderer = [view, filter] {
        if (QWidget *renderer = view->focusProxy())
            renderer->installEventFilter(filter); // installing twice keeps one
    };
    QObject::connect(view, &QWebEngineView::loadStarted, filter, watchRenderer);
    QObject::connect(view, &QWebEngineView::loadFinished, filter, watchRenderer);
    watchRenderer();
}
