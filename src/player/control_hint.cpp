#include "player/control_hint.h"

#include <QEvent>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

// How long a tip may wait for its control to show: the cover shows a moment
// after the loading caption; one that never came should not bring an old tip
// with the next load.
constexpr int kWaitForShowMs = 3000;

// One per control: shows the tip now or at the control's next showing, takes
// it away when the control hides.
class HintWatch : public QObject {
public:
    explicit HintWatch(QWidget *control) : QObject(control), control_(control) {
        control_->installEventFilter(this);
        expiry_.setSingleShot(true);
        expiry_.setInterval(kWaitForShowMs);
        connect(&expiry_, &QTimer::timeout, this, [this] { pending_ = false; });
    }

    void offer() {
        if (control_->isVisible()) {
            showTip();
        } else {
            pending_ = true;
            expiry_.start();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == control_) {
            if (event->type() == QEvent::Show && pending_) {
                pending_ = false;
                expiry_.stop();
                // Once the control has its place on the screen.
                QTimer::singleShot(0, this, [this] { showTip(); });
            } else if (event->type() == QEvent::Hide) {
                pending_ = false;
                if (QToolTip::isVisible() && QToolTip::text() == control_->toolTip())
                    QToolTip::hideText();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showTip() {
        const QWidget *window = control_->window();
        if (!control_->isVisible() || window->isMinimized() || !window->isActiveWindow())
            return;
        // The tip's corner near the control's lower left corner: the control
        // stays readable, and the tip says what it is.
        QToolTip::showText(control_->mapToGlobal(QPoint(0, control_->height() / 2)),
                           control_->toolTip(), control_);
    }

    QWidget *control_;
    bool pending_ = false;
    QTimer expiry_;
};

} // namespace

void ShowControlHint(QWidget *control) {
    if (!control || control->toolTip().isEmpty())
        return;
    const QWidget *window = control->window();
    if (!window->isVisible() || window->isMinimized() || !window->isActiveWindow())
        return;
    auto *watch = control->findChild<HintWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new HintWatch(control);
    watch->offer();
}
