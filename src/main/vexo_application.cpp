#include "main/vexo_application.h"

#include "core/errors.h"
#include "core/log.h"
#include "ui/error_box.h"

VexoApplication::VexoApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool VexoApplication::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const VexoError &error) {
        WriteLog(QStringLiteral("Err - ") + error.message());
        PresentError(error.message());
    }
    return false;
}
