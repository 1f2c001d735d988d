#include "ui/wait_box.h"

#include <QEvent>
#include <QFrame>

namespace {

class WaitBoxPlacer : public QObject {
public:
    explicit WaitBoxPlacer(QFrame *box) : QObject(box), box_(box) {
        box_->installEventFilter(this);
        if (box_->parentWidget())
            box_->parentWidget()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched == box_ && event->type() == QEvent::Show) {
            box_->setFixedSize(box_->sizeHint().expandedTo(QSize(150, 56)));
            centre();
        } else if (watched == box_->parentWidget() && event->type() == QEvent::Resize) {
            centre();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void centre() {
        const QWidget *panel = box_->parentWidget();
        if (panel)
            box_->move(panel->width() / 2 - box_->width() / 2,
                       panel->height() / 2 - box_->height() / 2);
    }

    QFrame *box_;
};

} // namespace

void KeepWaitBoxCentred(QFrame *box) {
    new WaitBoxPlacer(box);
}
