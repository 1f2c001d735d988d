#include "player/control_hint.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

namespace {

// How long a hint may wait for its control to show: the cover shows a moment
// after the loading caption; one that never came should not bring an old hint
// with the next load.
constexpr int kWaitForShowMs = 3000;
// How long the hint stays, as a tool tip of its length would.
constexpr int kShowMs = 10000;

// One per control: a label of the tool tip's look under the control (a tool
// tip window would go with the release of the click that started the
// channel), shown now or at the control's next showing, gone when the control
// hides or its time is up.
class HintWatch : public QObject {
public:
    explicit HintWatch(QWidget *control)
        : QObject(control), control_(control), label_(new QLabel(control->parentWidget())) {
        label_->setObjectName(QStringLiteral("controlHint"));
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        label_->setFocusPolicy(Qt::NoFocus);
        label_->setFrameShape(QFrame::Box);
        label_->setMargin(3);
        label_->setAutoFillBackground(true);
        label_->setPalette(QToolTip::palette());
        label_->setFont(QToolTip::font());
        label_->setForegroundRole(QPalette::ToolTipText);
        label_->setBackgroundRole(QPalette::ToolTipBase);
        label_->hide();
        control_->installEventFilter(this);
        waiting_.setSingleShot(true);
        waiting_.setInterval(kWaitForShowMs);
        connect(&waiting_, &QTimer::timeout, this, [this] { pending_ = false; });
        showing_.setSingleShot(true);
        showing_.setInterval(kShowMs);
        connect(&showing_, &QTimer::timeout, label_, &QWidget::hide);
    }

    void offer() {
        if (control_->isVisible()) {
            showHint();
        } else {
            pending_ = true;
            waiting_.start();
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == control_) {
            if (event->type() == QEvent::Show && pending_) {
                pending_ = false;
                waiting_.stop();
                // Once the control has its place.
                QTimer::singleShot(0, this, [this] { showHint(); });
            } else if (event->type() == QEvent::Hide) {
                pending_ = false;
                label_->hide();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void showHint() {
        const QWidget *window = control_->window();
        if (!control_->isVisible() || window->isMinimized() || !window->isActiveWindow())
            return;
        label_->setText(control_->toolTip());
        label_->adjustSize();
        // Just under the control, inside the control's parent.
        const QRect at = control_->geometry();
        QPoint corner(at.left(), at.bottom() + 4);
        const QWidget *parent = label_->parentWidget();
        corner.setX(std::max(0, std::min(corner.x(), parent->width() - label_->width())));
        corner.setY(std::max(0, std::min(corner.y(), parent->height() - label_->height())));
        label_->move(corner);
        label_->show();
        label_->raise();
        showing_.start();
    }

    QWidget *control_;
    QLabel *label_;
    bool pending_ = false;
    QTimer waiting_;
    QTimer showing_;
};

} // namespace

void ShowControlHint(QWidget *control) {
    if (!control || control->toolTip().isEmpty() || !control->parentWidget())
        return;
    const QWidget *window = control->window();
    if (!window->isVisible() || window->isMinimized() || !window->isActiveWindow())
        return;
    auto *watch = control->findChild<HintWatch *>(QString(), Qt::FindDirectChildrenOnly);
    if (!watch)
        watch = new HintWatch(control);
    watch->offer();
}
