#pragma once

#include <QHostAddress>
#include <QString>

#include <array>

namespace vexosvc {

// The roles the service plays, each on a port of its own (first port + role).
enum Role {
    ProductRole = 0,
    AdHostRole,
    AdClickRole,
    JustinApiRole,
    JustinSiteRole,
    VeetleSiteRole,
    FlashPlayerRole,
    FacebookRole,
    RoleCount
};

const char *roleName(int role);

// Where each role answers, and the player's address settings derived from it.
class ServiceAddresses {
public:
    ServiceAddresses() = default;
    // `bound` is the listening address; an "any" address is named by its
    // loopback, since that is what a local player can use.
    ServiceAddresses(const QHostAddress &bound, const std::array<quint16, RoleCount> &ports);

    // Consecutive ports from `firstPort`, as `--port N` binds them.
    static ServiceAddresses consecutive(const QHostAddress &bound, quint16 firstPort);

    QString host() const { return host_; }
    quint16 port(int role) const { return ports_[role]; }
    // "127.0.0.1:18480"
    QString authority(int role) const;
    // "http://127.0.0.1:18480"
    QString base(int role) const;

    QString serviceBase() const { return base(ProductRole); }
    QString justinSiteBase() const { return base(JustinSiteRole); }
    QString veetleSiteBase() const { return base(VeetleSiteRole); }
    QString adClickBase() const { return base(AdClickRole); }
    QString adPageUrl(int page) const;

    // The player's "Addresses.ini": section [Addresses], one Name=Value line
    // per address setting, UTF-8.
    QByteArray iniText() const;

    // True when the written form of one role's authority is contained in
    // another's (port 4000 in 40001): the player's "contains" tests would then
    // mistake one site for another.
    static bool portsClash(const std::array<quint16, RoleCount> &ports);

private:
    QString host_ = QStringLiteral("127.0.0.1");
    std::array<quint16, RoleCount> ports_{};
};

} // namespace vexosvc
