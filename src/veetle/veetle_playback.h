#pragma once

#include <QString>

class AddressTable;

// Where a Veetle channel plays, by the HD setting: the site's own view page,
// or the service's flash page for the channel's stream location.
namespace VeetlePlayback {

QString viewPage(const AddressTable &addresses, const QString &channelId);
QString streamLocationRequest(const AddressTable &addresses, const QString &channelId,
                              const QString &host);

// The service's blank page: where a channel with nothing to play goes.
QString blankPage(const AddressTable &addresses);
// What the stream-location reply means: the flash page for its location, or
// the blank page when the service failed ("backend failure"), the reply is
// not the site's whole success answer or holds no location at all.
QString targetForReply(const AddressTable &addresses, const QString &reply);
// The location text cut out of a reply (markers removed, "\/" made "/",
// everything from the first separator on dropped). A reply without a
// separator keeps the remaining text.
QString locationFromReply(const QString &reply);

} // namespace VeetlePlayback
