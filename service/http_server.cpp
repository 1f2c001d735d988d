/*
 * Listens for clients and gives each accepted socket to a new HttpConnection, which carries on
 * from there with the server's limits, counters and callbacks. The counters are only compared
 * here, to choose between serving, refusing and dropping a client. The HttpResponse helpers build
 * the common kinds of answer that a request handler returns.
 */
#include "http_server.h"

#include "http_connection.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <utility>

namespace vexosvc {

QByteArray reasonPhrase(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 204:
        return "No Content";
    case 206:
        return "Partial Content";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 304:
        return "Not Modified";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 408:
        return "Request Timeout";
    case 413:
        return "Content Too Large";
    case 414:
        return "URI Too Long";
    case 416:
        return "Range Not Satisfiable";
    case 431:
        return "Request Header Fields Too Large";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 503:
        return "Service Unavailable";
    case 505:
        return "HTTP Version Not Supported";
    default:
        // Keeps the phrase non-empty for codes not listed: 418 gives "Status".
        return "Status";
    }
}

HttpResponse HttpResponse::html(const QString &page, int status) {
    HttpResponse r;
    r.status = status;
    r.body = page.toUtf8();
    r.compressible = true;
    return r;
}

HttpResponse HttpResponse::text(const QByteArray &body, const QByteArray &type, int status) {
    HttpResponse r;
    r.status = status;
    r.contentType = type;
    r.body = body;
    r.compressible = true;
    return r;
}

HttpResponse HttpResponse::error(int status, const QString &detail) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    // For 404 the body is "404 Not Found" and a line feed, with the detail on a second line if
    // there is one.
    r.body = QByteArray::number(status) + ' ' + reasonPhrase(status) + '\n';
    if (!detail.isEmpty())
        r.body += detail.toUtf8() + '\n';
    return r;
}

HttpServer::HttpServer(RequestHandler handler, RequestLogger logger, QObject *parent)
    : QObject(parent), server_(new QTcpServer(this)), handler_(std::move(handler)),
      logger_(std::move(logger)) {
    connect(server_, &QTcpServer::newConnection, this, &HttpServer::onNewConnection);
}

HttpServer::~HttpServer() {
    // Connections go first, while the counters and callbacks they use still exist.
    server_->close();
    // A copy, because deleting a child takes it out of the parent's own list. server_ is left for
    // the QObject destructor to delete.
    const QObjectList children = this->children();
    for (QObject *child : children)
        if (child != server_)
            delete child;
}

bool HttpServer::listen(const QHostAddress &address, quint16 port, QString *error) {
    if (server_->listen(address, port))
        return true;
    if (error)
        *error = server_->errorString();
    return false;
}

quint16 HttpServer::port() const {
    // After listening on port 0 this is the port the system picked; it is 0 while not listening.
    return server_->serverPort();
}

void HttpServer::close() {
    // Ends listening only; connections already handed over are not touched.
    server_->close();
}

void HttpServer::onNewConnection() {
    // One signal can stand for several waiting clients, so the queue is emptied until it returns
    // null.
    while (QTcpSocket *socket = server_->nextPendingConnection()) {
        if (connections_ < limits.maxConnections) {
            new HttpConnection(this, socket, false);
        } else if (refusals_ < limits.maxRefusals) {
            new HttpConnection(this, socket, true);
        } else {
            // Past both limits even a 503 costs more than we give a flood.
            socket->abort();
            delete socket;
        }
    }
}

} // namespace vexosvc
