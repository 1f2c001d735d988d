// vexo-service: serves the product's pages and simulates the two video sites
// on loopback, so the player works on one machine without the outside world.
#include "service_app.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vexo-service"));

    vexosvc::ServiceOptions options;
    QString message;
    bool toStdout = false;
    const int early = vexosvc::parseOptions(app.arguments(), &options, &message, &toStdout);
    if (early >= 0) {
        QTextStream(toStdout ? stdout : stderr) << message << Qt::endl;
        return early;
    }

    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        QTextStream(stderr) << "vexo-service: cannot set up signal handling" << Qt::endl;
        return 1;
    }
    QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, &app, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(signalPipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // A client that hangs up mid-write must not end the process.
    std::signal(SIGPIPE, SIG_IGN);

    vexosvc::ServiceApp service;
    QString error;
    if (!service.start(options, &error)) {
        QTextStream(stderr) << "vexo-service: " << error << Qt::endl;
        return 1;
    }
    QTextStream out(stdout);
    const vexosvc::ServiceAddresses &a = service.addresses();
    for (int role = 0; role < vexosvc::RoleCount; ++role)
        out << "vexo-service: " << vexosvc::roleName(role) << " " << a.base(role) << Qt::endl;
    out << "vexo-service: ready" << Qt::endl;

    const int rc = app.exec();
    service.stop();
    out << "vexo-service: stopped" << Qt::endl;
    return rc;
}
