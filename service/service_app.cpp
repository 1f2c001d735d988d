#include "service_app.h"

#include "core/outside_text.h"

#include <cstdio>

#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace vexosvc {

namespace {

// Writes *out only on success, so a rejected value leaves the caller's default in place. Both
// bounds are inclusive, and empty text fails because toInt() reports it as no number.
bool readInt(const QString &text, int min, int max, int *out) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < min || v > max)
        return false;
    *out = v;
    return true;
}

QString logField(const QByteArray &raw) {
    // A client's text can neither split a field nor start a line, nor turn a
    // line backwards: written as the player's log writes outside text.
    const QString s = EscapeForLog(QString::fromUtf8(raw));
    return s.isEmpty() ? QStringLiteral("-") : s;
}

} // namespace

int parseOptions(const QStringList &arguments, ServiceOptions *options, QString *message,
                 bool *toStdout) {
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "vexo-service: the web service of Tamsel Vexo Player and a simulator of the Justin.tv "
        "and Veetle sites it plays from. Every role listens on a port of its own: first port "
        "+ 0 product service, 1 advertisements, 2 ad clicks, 3 Justin.tv interface, 4 "
        "Justin.tv site, 5 Veetle site, 6 Flash Player downloads, 7 Facebook plug-ins."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption bind(QStringLiteral("bind"),
                                  QStringLiteral("Listen on ADDR (default 127.0.0.1)."),
                                  QStringLiteral("ADDR"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("First port (default %1); role i listens on N+i. 0 picks free ports.")
            .arg(VEXO_SERVICE_DEFAULT_PORT),
        QStringLiteral("N"));
    const QCommandLineOption addresses(
        QStringLiteral("write-addresses"),
        QStringLiteral("Write the player's Addresses.ini naming every role to FILE once all "
                       "ports listen."),
        QStringLiteral("FILE"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Append one line per request to FILE."),
                                 QStringLiteral("FILE"));
    const QCommandLineOption catalogue(
        QStringLiteral("catalogue"),
        QStringLiteral("Read the channels from a JSON FILE instead of the built-in catalogue "
                       "(read again when it changes)."),
        QStringLiteral("FILE"));
    const QCommandLineOption media(
        QStringLiteral("media"),
        QStringLiteral("Serve media files named by the catalogue from DIR (nothing outside it)."),
        QStringLiteral("DIR"));
    const QCommandLineOption justinCount(
        QStringLiteral("justin-channels"),
        QStringLiteral("Size of the built-in Justin.tv catalogue (default 600)."),
        QStringLiteral("N"));
    const QCommandLineOption veetleCount(
        QStringLiteral("veetle-channels"),
        QStringLiteral("Size of the built-in Veetle catalogue (default 300)."),
        QStringLiteral("N"));
    const QCommandLineOption chatInterval(
        QStringLiteral("chat-interval"),
        QStringLiteral("Milliseconds between simulated chat messages (default %1).")
            .arg(VEXO_CHAT_INTERVAL_MS),
        QStringLiteral("MS"));
    const HttpLimits defaults;
    const QCommandLineOption maxConnections(
        QStringLiteral("max-connections"),
        QStringLiteral("Connections each role serves at once (default %1); the next %2 get a "
                       "503 once their request is in, further ones wait in the queue.")
            .arg(defaults.maxConnections)
            .arg(defaults.maxRefusals),
        QStringLiteral("N"));
    const QCommandLineOption writeTimeout(
        QStringLiteral("write-timeout"),
        QStringLiteral("Close a connection whose client has taken none of its answer for MS "
                       "milliseconds (default %1).")
            .arg(defaults.writeTimeoutMs),
        QStringLiteral("MS"));
    const QCommandLineOption noTimetable(
        QStringLiteral("no-timetable"),
        QStringLiteral("Keep every built-in Justin.tv channel live (by default four of them go "
                       "live and offline every two minutes)."));
    parser.addOptions({help, bind, port, addresses, log, catalogue, media, justinCount, veetleCount,
                       chatInterval, maxConnections, writeTimeout, noTimetable});

    *toStdout = false;
    if (!parser.parse(arguments)) {
        *message = parser.errorText() + QStringLiteral("\n\n") + parser.helpText();
        return 2;
    }
    if (parser.isSet(help)) {
        *message = parser.helpText();
        *toStdout = true;
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message =
            QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first());
        return 2;
    }
    options->timetable = !parser.isSet(noTimetable);
    if (parser.isSet(bind)) {
        QString text = parser.value(bind);
        if (text == QLatin1String("localhost"))
            text = QStringLiteral("127.0.0.1");
        QHostAddress a;
        if (!a.setAddress(text)) {
            *message = QStringLiteral("--bind: not an IP address: %1").arg(parser.value(bind));
            return 2;
        }
        options->bind = a;
    }
    if (parser.isSet(port)) {
        int p = 0;
        if (!readInt(parser.value(port), 0, 65535 - (RoleCount - 1), &p)) {
            *message = QStringLiteral("--port: expected 0 to %1, got %2")
                           .arg(65535 - (RoleCount - 1))
                           .arg(parser.value(port));
            return 2;
        }
        options->port = quint16(p);
    }
    options->addressesFile = parser.value(addresses);
    options->logFile = parser.value(log);
    options->catalogueFile = parser.value(catalogue);
    options->mediaDir = parser.value(media);
    const struct {
        const QCommandLineOption &option;
        int *target;
        int min, max;
    } numbers[] = {{justinCount, &options->sizes.justin, 0, 1000000},
                   {veetleCount, &options->sizes.veetle, 0, 1000000},
                   {chatInterval, &options->chatIntervalMs, 10, 3600000},
                   {maxConnections, &options->limits.maxConnections, 1, 100000},
                   {writeTimeout, &options->limits.writeTimeoutMs, 10, 3600000}};
    for (const auto &n : numbers) {
        if (parser.isSet(n.option) && !readInt(parser.value(n.option), n.min, n.max, n.target)) {
            *message = QStringLiteral("--%1: expected %2 to %3, got %4")
                           .arg(n.option.names().first())
                           .arg(n.min)
                           .arg(n.max)
                           .arg(parser.value(n.option));
            return 2;
        }
    }
    return -1;
}

bool RequestLog::open(const QString &path, QString *error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Append)) {
        *error = QStringLiteral("cannot open log %1: %2").arg(path, file_.errorString());
        return false;
    }
    return true;
}

void RequestLog::write(int role, const HttpRequest &request, int status) {
    // The fields that come from the client pass through logField(), so a tab in a header cannot
    // shift the columns after it. Time, role name and status are made here and need no such care.
    const QString line = QDateTime::currentDateTime().toString(Qt::ISODateWithMs) +
                         QLatin1Char('\t') + QLatin1String(roleName(role)) + QLatin1Char('\t') +
                         logField(request.method) + QLatin1Char('\t') + logField(request.target) +
                         QLatin1Char('\t') + logField(request.header("user-agent")) +
                         QLatin1Char('\t') + logField(request.header("referer")) +
                         QLatin1Char('\t') + logField(request.header("accept-encoding")) +
                         QLatin1Char('\t') + QString::number(status) + QLatin1Char('\n');
    file_.write(line.toUtf8());
    // Hands the line on from QFile's buffer at once, so someone following the log sees each
    // request as it is written.
    file_.flush();
}

ServiceApp::ServiceApp(QObject *parent) : QObject(parent) {}

ServiceApp::~ServiceApp() {
    // The servers are also children of this object, but QObject would delete them only after
    // context_ and log_ are destroyed, and their callbacks use both. Deleting them here keeps that
    // order right.
    stop();
}

// servers_ must be empty on entry, since the index into it is taken as the role. On failure the
// servers made so far stay in servers_ until stop() or the destructor deletes them.
bool ServiceApp::bindAll(const ServiceOptions &options, QString *error) {
    for (int role = 0; role < RoleCount; ++role) {
        auto *server = new HttpServer(
            [this, role](const HttpRequest &r) { return handleRequest(context_, role, r); },
            [this, role](const HttpRequest &r, int status) {
                if (logging_)
                    log_.write(role, r, status);
            },
            this);
        server->limits = options.limits;
        servers_.push_back(server);
    }
    std::array<quint16, RoleCount> ports{};
    for (int role = 0; role < RoleCount; ++role) {
        // With a fixed first port of 4000, role 3 asks for 4003. Zero asks for a free port for
        // each role separately, so the numbers need not be consecutive.
        const quint16 wanted = options.port == 0 ? 0 : quint16(options.port + role);
        QString why;
        if (!servers_[role]->listen(options.bind, wanted, &why)) {
            *error = QStringLiteral("cannot listen on %1 port %2 (%3): %4")
                         .arg(options.bind.toString())
                         .arg(wanted)
                         .arg(QLatin1String(roleName(role)), why);
            return false;
        }
        // Asks the server for its port, because after a request for port 0 only the server knows
        // the number.
        ports[role] = servers_[role]->port();
    }
    // Free ports are drawn at random; the player's "contains" tests need that
    // no port's digits start another's, so draw again until none does.
    for (int attempt = 0; options.port == 0 && ServiceAddresses::portsClash(ports); ++attempt) {
        // Passes 0 to 49 may redraw ports; if a clash is still there after those 50, binding gives
        // up instead of looping forever.
        if (attempt == 50) {
            *error = QStringLiteral("could not find free ports that keep the roles apart");
            return false;
        }
        // Role 0 keeps its port, and each later role is compared only with those before it, so one
        // port of a clashing pair stays. With 4000 and 40001 the second is redrawn. The new number
        // is not compared until portsClash() runs again in the outer loop's condition.
        for (int role = 1; role < RoleCount; ++role) {
            bool clash = false;
            for (int j = 0; j < role && !clash; ++j) {
                const QString a = QString::number(ports[j]), b = QString::number(ports[role]);
                clash = a.startsWith(b) || b.startsWith(a);
            }
            if (!clash)
                continue;
            servers_[role]->close();
            QString why;
            if (!servers_[role]->listen(options.bind, 0, &why)) {
                *error = why;
                return false;
            }
            ports[role] = servers_[role]->port();
        }
    }
    // Set only once no port will change any more, since the catalogue and the addresses file are
    // both made from it.
    context_.addresses = ServiceAddresses(options.bind, ports);
    return true;
}

bool ServiceApp::writeAddresses(const QString &path, QString *error) const {
    const QFileInfo info(path);
    // Creates missing parent folders, as QSaveFile does not. The result is not tested: if the
    // folder is still missing, open() below fails and reports it.
    QDir().mkpath(info.absolutePath());
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a reader never
    // finds a half-written file and a failed write leaves an earlier one as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(context_.addresses.iniText()) < 0 ||
        !file.commit()) {
        *error = QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ServiceApp::start(const ServiceOptions &options, QString *error) {
    if (!options.logFile.isEmpty()) {
        if (!log_.open(options.logFile, error))
            return false;
        logging_ = true;
    }
    if (!options.mediaDir.isEmpty()) {
        const QFileInfo media(options.mediaDir);
        if (!media.isDir()) {
            *error = QStringLiteral("--media: not a folder: %1").arg(options.mediaDir);
            return false;
        }
        context_.mediaRoot = media.canonicalFilePath();
    }
    context_.chatIntervalMs = options.chatIntervalMs;
    if (!bindAll(options, error))
        return false;
    options_ = options;
    if (options.catalogueFile.isEmpty()) {
        context_.catalogue = Catalogue::builtin(options.sizes, context_.addresses);
    } else {
        const QFileInfo file(options.catalogueFile);
        catalogueModified_ = file.lastModified();
        catalogueSize_ = file.size();
        if (!Catalogue::fromFile(options.catalogueFile, options.sizes, context_.addresses,
                                 &context_.catalogue, error))
            return false;
        // A look a second is enough for someone editing the file by hand,
        // and costs one stat() when nothing changed.
        catalogueWatch_.setInterval(1000);
        connect(&catalogueWatch_, &QTimer::timeout, this, &ServiceApp::reloadCatalogueIfChanged);
        catalogueWatch_.start();
    }
    context_.timetable = options.timetable;
    context_.running.start();
    if (!options.addressesFile.isEmpty() && !writeAddresses(options.addressesFile, error))
        return false;
    return true;
}

void ServiceApp::reloadCatalogueIfChanged() {
    const QFileInfo file(options_.catalogueFile);
    if (!file.exists() ||
        (file.lastModified() == catalogueModified_ && file.size() == catalogueSize_))
        return;
    catalogueModified_ = file.lastModified();
    catalogueSize_ = file.size();
    Catalogue next;
    QString error;
    if (!Catalogue::fromFile(options_.catalogueFile, options_.sizes, context_.addresses, &next,
                             &error)) {
        std::fprintf(stderr, "vexo-service: catalogue not reloaded, the last one stays: %s\n",
                     qPrintable(error));
        return;
    }
    context_.catalogue = std::move(next);
}

void ServiceApp::stop() {
    // Deleting a child also takes it off its parent's list, so QObject does not delete it again.
    // Clearing the vector makes a second call harmless, as when the destructor follows an explicit
    // stop().
    for (HttpServer *s : servers_)
        delete s;
    servers_.clear();
}

} // namespace vexosvc
