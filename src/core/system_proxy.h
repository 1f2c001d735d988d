#pragma once

#include <QString>

class VexoHttpClient;

// The system proxy list in the form "http=host:port;https=host:port" or a
// bare "host:port", built from http_proxy/HTTP_PROXY, https_proxy/HTTPS_PROXY
// and all_proxy/ALL_PROXY. Credentials in the variables never reach the list.
// Empty when no usable proxy variable is set.
QString GetSystemProxy();

// The host and port for `protocol` (the program asks for "http") out of the
// system proxy list, or an empty host and port 0.
void GetProxyForProtocol(const QString &protocol, QString &host, int &port);
// The same parse over a given list text.
void ProxyForProtocolFromList(const QString &list, const QString &protocol, QString &host,
                              int &port);

// True when a request to `host` must not go through a proxy: loopback
// addresses and "localhost" never do, and neither does any host that
// no_proxy/NO_PROXY names (comma- or blank-separated host names, domain
// suffixes with or without a leading ".", IP addresses, address/prefix
// ranges, or "*" for every host).
bool ProxyBypassedFor(const QString &host);
bool ProxyBypassedFor(const QString &host, const QString &noProxyList);

// Main window IdHTTP1: clears the client's proxy, applies the system's HTTP
// proxy when one is set and logs "Inf - ProxyFound: host:port".
void DetectProxy(VexoHttpClient &client);
// The same without the log line (search window).
void ApplySystemProxy(VexoHttpClient &client);
