#pragma once

#include <QApplication>

// The application object. An error of our own layers (a refused ini or
// registry write, ...) that escapes a handler would take the whole process
// down inside Qt's event dispatch; here it ends as an "Err - " log line and a
// message box with the error's text (ui/error_box.h), and the program goes on.
class VexoApplication : public QApplication {
    Q_OBJECT
public:
    VexoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};
