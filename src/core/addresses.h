#pragma once

#include "core/version.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Every outside address the player uses, in one table. The built-in defaults
// point at the bundled vexo-service on loopback; "Addresses.ini" in the
// program directory and `--address Name=Value` options override them.
class AddressTable {
public:
    AddressTable();

    // The names the table knows, in a fixed order.
    static const QStringList &names();
    // The default value of a name (empty for an unknown name).
    static QString defaultValue(const QString &name);
    // The default first port of vexo-service; role i listens on port + i.
    static constexpr int DefaultServicePort = VEXO_SERVICE_DEFAULT_PORT;

    QString value(const QString &name) const;
    // Sets a known name to a non-empty value; false otherwise.
    bool set(const QString &name, const QString &value);

    // Reads section [Addresses] of an ini-style file. Lines that are not
    // Name=Value, unknown names and empty values are appended to `problems`
    // (with the offending text) and ignored. A missing file is no problem.
    void loadFile(const QString &path, QStringList *problems);
    // Applies one `Name=Value` option, appending a problem when it is unusable.
    void applyOption(const QString &option, QStringList *problems);

    // The authority (host[:port]) of a base address such as ServiceBase:
    // the "host" the navigation tests combine with a path.
    static QString hostOf(const QString &baseUrl);

    // Convenience getters for the names every part uses.
    QString ServiceBase() const { return value(QStringLiteral("ServiceBase")); }
    QString ServiceDomain() const { return value(QStringLiteral("ServiceDomain")); }
    QString ProductHomeUrl() const { return value(QStringLiteral("ProductHomeUrl")); }
    QString AdPageUrl() const { return value(QStringLiteral("AdPageUrl")); }
    QString FacebookPageUrl() const { return value(QStringLiteral("FacebookPageUrl")); }
    QString JustinApiBase() const { return value(QStringLiteral("JustinApiBase")); }
    QString JustinSiteBase() const { return value(QStringLiteral("JustinSiteBase")); }
    QString JustinDomain() const { return value(QStringLiteral("JustinDomain")); }
    QString VeetleSiteBase() const { return value(QStringLiteral("VeetleSiteBase")); }
    QString FlashPlayerDomain() const { return value(QStringLiteral("FlashPlayerDomain")); }
    QString AdClickHost() const { return value(QStringLiteral("AdClickHost")); }
    QString FacebookSiteBase() const { return value(QStringLiteral("FacebookSiteBase")); }
    QString ForumUrl() const { return value(QStringLiteral("ForumUrl")); }

private:
    QMap<QString, QString> values_;
};
