#pragma once

#include <QString>

class AddressTable;

// The addresses the player and chat views open. Channel names come from
// outside (lists, preview links, search), so they travel percent-encoded:
// a name can never add a query key of its own.
namespace PlayerAddresses {

// The service's embed page for a Justin.tv channel, sized to the view.
QString embedPage(const AddressTable &addresses, int width, int height, const QString &channel);
// Stop's page, and the chat view's empty page.
QString blankPage(const AddressTable &addresses);
QString emptyChatPage(const AddressTable &addresses);
// The Justin.tv chat of `channel`.
QString chatPage(const AddressTable &addresses, const QString &channel);
// What the share buttons send while `line` plays ("Watching" translated).
QString shareText(const AddressTable &addresses, const QString &watching, const QString &line);
// The chat view opens its chat pages and its empty page, nothing else.
bool chatNavigationAllowed(const AddressTable &addresses, const QString &url);

} // namespace PlayerAddresses
