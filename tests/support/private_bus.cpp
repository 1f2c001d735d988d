#include "private_bus.h"

#include "test_env.h"

#include <QDBusConnectionInterface>
#include <QFile>

namespace {
const char kFirst[] = "vexo-test-bus";
}

PrivateBus::PrivateBus(Activation activation) {
    daemon_.setProgram("dbus-daemon");
    QStringList arguments = {"--nofork", "--print-address=1"};
    if (activation == Activation::Standard) {
        arguments << "--session"
                  << "--address=unix:dir=" + dir_.path();
    } else {
        // A session bus's rules without its service folders.
        QFile config(dir_.filePath("bus.conf"));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration "
                     "1.0//EN\" \"http://www.freedesktop.org/standards/dbus/1.0/"
                     "busconfig.dtd\">\n<busconfig><type>session</type><listen>unix:dir=" +
                     dir_.path().toUtf8() +
                     "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                     "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        arguments << "--config-file=" + config.fileName();
    }
    daemon_.setArguments(arguments);
    daemon_.start();
    if (!daemon_.waitForStarted(10000))
        return;
    testenv::waitUntil(
        [this] {
            address_ += daemon_.readAllStandardOutput();
            return address_.contains('\n') || daemon_.state() == QProcess::NotRunning;
        },
        10000);
    address_ = address_.trimmed();
    if (!address_.isEmpty())
        connection_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QString::fromUtf8(address_), kFirst));
}

PrivateBus::~PrivateBus() {
    connection_.reset();
    QDBusConnection::disconnectFromBus(kFirst);
    for (const QString &name : others_)
        QDBusConnection::disconnectFromBus(name);
    daemon_.kill();
    daemon_.waitForFinished(5000);
}

bool PrivateBus::hasName(const QString &name) {
    return connection_->interface()->isServiceRegistered(name).value();
}

QDBusConnection PrivateBus::connect(const QString &name) {
    others_.append(name);
    return QDBusConnection::connectToBus(QString::fromUtf8(address_), name);
}
