#pragma once

#include <QPointer>
#include <QWidget>

// A ring drawn around a widget that shows no focus of its own (a web view)
// while the keyboard focus is in it, so that a keyboard user sees where the
// keys go. It lies over the widget and lets every mouse event through.
class FocusRing : public QWidget {
    Q_OBJECT
public:
    explicit FocusRing(QWidget *target);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    QPointer<QWidget> target_;
};
