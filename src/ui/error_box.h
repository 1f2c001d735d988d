#pragma once

#include <QString>

#include <functional>

// How an error the user must hear of is shown: a refused save, a failed
// download, an error of our own layers that escaped a handler. A modal
// message box unless replaced (tests replace it). Every folder above this one
// may show one without knowing the application object.
using ErrorPresenter = std::function<void(const QString &message)>;
// Puts `presenter` in place; returns the one before it.
ErrorPresenter SetErrorPresenter(ErrorPresenter presenter);
// Shows `message` the way every error of the program is shown.
void PresentError(const QString &message);
