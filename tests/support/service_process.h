#pragma once

#include "core/addresses.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace svctest {

// The real vexo-service executable on free loopback ports, with its addresses
// file and request log in a private folder.
class ServiceProcess {
public:
    ServiceProcess() = default;
    ~ServiceProcess();

    // Starts with `--port 0 --write-addresses ... --log ...` plus `extra`
    // and waits for the addresses file. False (with the reason) on failure.
    bool start(const QStringList &extra = {}, QString *error = nullptr);
    // SIGTERM, then the exit code (or -1 when it did not end in time).
    int terminate(int signal = 15);

    const AddressTable &addresses() const { return addresses_; }
    QString value(const QString &name) const { return addresses_.value(name); }
    QString addressesFile() const { return dir_.filePath(QStringLiteral("Addresses.ini")); }
    QString logFile() const { return dir_.filePath(QStringLiteral("requests.log")); }
    QStringList logLines() const;
    QString folder() const { return dir_.path(); }
    QByteArray output() const { return output_; }
    // For what /proc tells about the running service (memory, descriptors).
    qint64 pid() const { return process_ ? process_->processId() : 0; }
    // Port of a base address setting (e.g. "ServiceBase").
    quint16 port(const QString &name) const;

private:
    QTemporaryDir dir_;
    std::unique_ptr<QProcess> process_;
    AddressTable addresses_;
    QByteArray output_;
};

QString serviceBinary();

struct HttpResult {
    int status = 0;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
    QString error;
    QByteArray header(const QByteArray &name) const;
};

// One GET through Qt's HTTP client (which, like the player, inflates gzip).
HttpResult httpGet(const QString &url, const QList<QPair<QByteArray, QByteArray>> &headers = {},
                   int timeoutMs = 10000);

// Sends raw bytes to a port and reads until the server closes or `timeoutMs`.
QByteArray rawExchange(quint16 port, const QByteArray &request, int timeoutMs = 5000);
// The status code of the first response in raw bytes, or 0.
int rawStatus(const QByteArray &response);

} // namespace svctest
