#pragma once

#include <QString>

#include <stdexcept>

// The one error type our own layers raise where the platform would have raised
// one (a refused ini write, a registry value of the wrong type, ...). Handlers
// that catch errors catch this; anything they don't catch ends in the default
// message box, which shows message().
class VexoError : public std::runtime_error {
public:
    explicit VexoError(const QString &message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString &message() const { return message_; }

private:
    QString message_;
};
