#include "service_process.h"

#include "test_env.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include <csignal>

namespace svctest {

QString serviceBinary() {
    return testenv::binDir() + QStringLiteral("/vexo-service");
}

ServiceProcess::~ServiceProcess() {
    // A test that ends without terminate() would leave the child running, so it is killed here and
    // reaped before the QProcess and the folder are destroyed.
    if (process_ && process_->state() != QProcess::NotRunning) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool ServiceProcess::start(const QStringList &extra, QString *error) {
    QString dummy;
    QString &why = error ? *error : dummy;
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process_.get(), &QProcess::readyRead,
                     [this] { output_ += process_->readAll(); });
    QStringList args = {
        QStringLiteral("--port"), QStringLiteral("0"),     QStringLiteral("--write-addresses"),
        addressesFile(),          QStringLiteral("--log"), logFile()};
    // The built-in channels stay put: a list read twice in a test reads the same.
    args << QStringLiteral("--no-timetable");
    args << extra;
    process_->start(serviceBinary(), args);
    if (!process_->waitForStarted(10000)) {
        why = QStringLiteral("cannot start %1: %2").arg(serviceBinary(), process_->errorString());
        return false;
    }
    const bool ready = testenv::waitUntil(
        [this] {
            return QFileInfo::exists(addressesFile()) || process_->state() == QProcess::NotRunning;
        },
        20000);
    if (!ready || !QFileInfo::exists(addressesFile())) {
        output_ += process_->readAll();
        why = QStringLiteral("service did not come up: ") + QString::fromUtf8(output_);
        return false;
    }
    QStringList problems;
    addresses_.loadFile(addressesFile(), &problems);
    if (!problems.isEmpty()) {
        why = problems.join(QLatin1Char('\n'));
        return false;
    }
    return true;
}

// A child ended by the signal itself counts as a crash exit and gives -1; an exit code comes back
// only when it handled the signal and exited normally.
int ServiceProcess::terminate(int signal) {
    if (!process_)
        return -1;
    ::kill(pid_t(process_->processId()), signal);
    if (!process_->waitForFinished(10000))
        return -1;
    output_ += process_->readAll();
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

QStringList ServiceProcess::logLines() const {
    QFile f(logFile());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

quint16 ServiceProcess::port(const QString &name) const {
    // Needs a loaded table and a setting whose URL spells out its port.
    return quint16(QUrl(addresses_.value(name)).port());
}

QByteArray HttpResult::header(const QByteArray &name) const {
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

HttpResult httpGet(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers,
                   int timeoutMs) {
    // Shared by all calls and owned by the application, which must exist before the first call.
    static QNetworkAccessManager *manager = new QNetworkAccessManager(QCoreApplication::instance());
    QNetworkRequest request{QUrl(url)};
    // A 3xx reply comes back as it is, so a test sees its status and headers and not those of the
    // target.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    for (const auto &h : headers)
        request.setRawHeader(h.first, h.second);
    QNetworkReply *reply = manager->get(request);
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    loop.exec();
    HttpResult result;
    if (!reply->isFinished()) {
        result.error = QStringLiteral("timeout");
        reply->abort();
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    result.headers = reply->rawHeaderPairs();
    // Qt reports HTTP errors such as 404 here as well. With a status the server did answer, so
    // error stays empty and status holds 404.
    if (reply->error() != QNetworkReply::NoError && result.status == 0)
        result.error = reply->errorString();
    reply->deleteLater();
    return result;
}

QByteArray rawExchange(quint16 port, const QByteArray &request, int timeoutMs) {
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(timeoutMs))
        return {};
    socket.write(request);
    QByteArray out;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&socket, &QTcpSocket::readyRead, [&] { out += socket.readAll(); });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs);
    // If the peer has already closed, disconnected fired before the loop began and its quit() was
    // lost; entering the loop would then sit out the whole timeout.
    if (socket.state() == QAbstractSocket::ConnectedState)
        loop.exec();
    out += socket.readAll();
    return out;
}

int rawStatus(const QByteArray &response) {
    if (!response.startsWith("HTTP/1."))
        return 0;
    // "HTTP/1.1 " is nine characters long, so "HTTP/1.1 404 Not Found" gives 404; anything but
    // digits there gives 0.
    return response.mid(9, 3).toInt();
}

} // namespace svctest
