/*
 * Catches a VexoError thrown while an event is delivered, logs it and hands its text to one
 * process-wide presenter, which presentError also uses and setErrorPresenter swaps.
 */
#include "main/vexo_application.h"

#include "core/errors.h"
#include "core/log.h"

#include <QMessageBox>

namespace {
VexoApplication::ErrorPresenter &presenter() {
    static VexoApplication::ErrorPresenter p = [](const QString &message) {
        QMessageBox::critical(QApplication::activeWindow(), QApplication::applicationName(),
                              message, QMessageBox::Ok);
    };
    return p;
}
} // namespace

VexoApplication::VexoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VexoApplication::notify(QObject *receiver, QEvent *event) {
    // Only VexoError stops here; other exceptions pass through.
    try {
        return QApplication::notify(receiver, event);
    } catch (const VexoError &error) {
        WriteLog(QStringLiteral("Err - ") + error.message());
        presenter()(error.message());
    }
    // Reached only after a caught error: the event is reported as unhandled.
    return false;
}

// The new presenter must be callable, since an empty std::function throws when invoked.
VexoApplication::ErrorPresenter VexoApplication::setErrorPresenter(ErrorPresenter p) {
    ErrorPresenter previous = presenter();
    presenter() = std::move(p);
    return previous;
}

void VexoApplication::presentError(const QString &message) {
    presenter()(message);
}
