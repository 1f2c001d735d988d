#pragma once

#include "catalogue.h"
#include "http_server.h"
#include "service_addresses.h"
#include "service_context.h"

#include <QDateTime>
#include <QFile>
#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

namespace vexosvc {

struct ServiceOptions {
    QHostAddress bind = QHostAddress(QHostAddress::LocalHost);
    quint16 port = VEXO_SERVICE_DEFAULT_PORT;
    QString addressesFile;
    QString logFile;
    QString catalogueFile;
    QString mediaDir;
    CatalogueSizes sizes;
    int chatIntervalMs = VEXO_CHAT_INTERVAL_MS;
    bool timetable = true; // --no-timetable: the built-in channels stay live
    // Every role's server gets these.
    HttpLimits limits;
};

// Reads the command line. Returns -1 to go on, or the exit code to leave with
// (0 after --help); `message` then holds what to print.
int parseOptions(const QStringList &arguments, ServiceOptions *options, QString *message,
                 bool *toStdout);

// One line per answered request: time, role, method, path and query,
// User-Agent, Referer, Accept-Encoding, status; fields split by tabs.
class RequestLog {
public:
    bool open(const QString &path, QString *error);
    void write(int role, const HttpRequest &request, int status);

private:
    QFile file_;
};

class ServiceApp : public QObject {
    Q_OBJECT
public:
    explicit ServiceApp(QObject *parent = nullptr);
    ~ServiceApp() override;

    // Binds every role, builds the catalogue and writes the addresses file
    // (last, so a reader that sees the file can connect at once).
    bool start(const ServiceOptions &options, QString *error);
    void stop();

    const ServiceAddresses &addresses() const { return context_.addresses; }

private:
    bool bindAll(const ServiceOptions &options, QString *error);
    bool writeAddresses(const QString &path, QString *error) const;
    // Reads the catalogue file again when it changed on disk since the last
    // look; a file that cannot be read now leaves the last good catalogue.
    void reloadCatalogueIfChanged();

    ServiceContext context_;
    ServiceOptions options_;
    QDateTime catalogueModified_;
    qint64 catalogueSize_ = -1;
    QTimer catalogueWatch_;
    RequestLog log_;
    bool logging_ = false;
    std::vector<HttpServer *> servers_;
};

} // namespace vexosvc
