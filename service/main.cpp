// vexo-service: serves the product's pages and simulates the two video sites
// on loopback, so the player works on one machine without the outside world.
#include "service_app.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>

#include <algorithm>

#include <csignal>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Only async-signal-safe work here; the event loop does the rest.
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
}

// Each served connection may hold a socket and a media file, each refusal a
// socket, in every role at once. Out of descriptors, Qt's accept loop spins on
// the listening socket at full CPU and turns nobody away, so the soft limit is
// raised to cover them, or the connection limits shrink to fit what there is.
// Returns the per-role connection limit when it had to shrink, else 0.
int fitDescriptors(vexosvc::HttpLimits *limits) {
    constexpr rlim_t Reserve = 256; // listening sockets, log, catalogue, Qt's own
    const auto needed = [limits] {
        return rlim_t(vexosvc::RoleCount) *
                   rlim_t(2 * qint64(limits->maxConnections) + limits->maxRefusals) +
               Reserve;
    };
    rlimit rl{};
    if (::getrlimit(RLIMIT_NOFILE, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY ||
        rl.rlim_cur >= needed())
        return 0;
    rlimit raised = rl;
    raised.rlim_cur = rl.rlim_max == RLIM_INFINITY ? needed() : std::min(needed(), rl.rlim_max);
    if (::setrlimit(RLIMIT_NOFILE, &raised) == 0)
        rl = raised;
    if (rl.rlim_cur >= needed())
        return 0;
    const qint64 perRole =
        rl.rlim_cur > Reserve ? qint64(rl.rlim_cur - Reserve) / vexosvc::RoleCount : 0;
    limits->maxRefusals = int(std::min<qint64>(limits->maxRefusals, perRole / 10));
    limits->maxConnections = int(std::max<qint64>(1, (perRole - limits->maxRefusals) / 2));
    return limits->maxConnections;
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

    if (const int fitted = fitDescriptors(&options.limits))
        QTextStream(stderr) << "vexo-service: too few file descriptors; each role serves " << fitted
                            << " connections at once" << Qt::endl;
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
