#pragma once

#include <QApplication>

#include <functional>

// The application object. An error of our own layers (a refused ini or
// registry write, ...) that escapes a handler would take the whole process
// down inside Qt's event dispatch; here it ends as an "Err - " log line and a
// message box with the error's text, and the program goes on.
class VexoApplication : public QApplication {
    Q_OBJECT
public:
    VexoApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // How an escaped error is shown; a modal message box unless replaced
    // (tests replace it). Returns the previous one.
    using ErrorPresenter = std::function<void(const QString &message)>;
    static ErrorPresenter setErrorPresenter(ErrorPresenter presenter);
    // Shows `message` the way an escaped error is shown.
    static void presentError(const QString &message);
};
