#pragma once

#include <QString>

// Whether an address lies on a given site, judged by its parts as a browser
// reads them (scheme, host, port, then the path and what follows), never by
// text found somewhere inside it: "http://other/?u=svc.example" is not on
// svc.example. Addresses that a browser would not hand over as they are
// (white space, backslashes, anything that does not parse strictly) lie
// nowhere.
namespace UrlMatch {

// `url` is a web address (http or https) on `host`, written the way the
// address settings write a host: "name" or "name:port". A port in `host`
// must match too; without one any port does.
bool onHost(const QString &url, const QString &host);

// `onHost`, and what follows the host (path, query and fragment, as
// written) starts with `rest`, e.g. "/flashplayer/".
bool onHostAt(const QString &url, const QString &host, const QString &rest);

// `url` starts with the address `prefix`: the same scheme, host and port
// (an absent port being the scheme's own), and a path, query and fragment
// that begin with the prefix's.
bool startsWithAddress(const QString &url, const QString &prefix);

} // namespace UrlMatch
