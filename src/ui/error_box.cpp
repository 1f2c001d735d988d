#include "ui/error_box.h"

#include <QApplication>
#include <QMessageBox>

namespace {
ErrorPresenter &presenter() {
    static ErrorPresenter p = [](const QString &message) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                              message, QMessageBox::Ok);
    };
    return p;
}
} // namespace

ErrorPresenter SetErrorPresenter(ErrorPresenter p) {
    ErrorPresenter previous = presenter();
    presenter() = std::move(p);
    return previous;
}

void PresentError(const QString &message) {
    presenter()(message);
}
