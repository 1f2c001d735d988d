// Addresses, ports and the command line of the real executable.
#include "service_fixture.h"

#include "service_addresses.h"
#include "service_app.h"
#include "test_env.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUrl>

#include <csignal>
#include <memory>
#include <vector>

using namespace svctest;

namespace {

// Checks the addresses the service hands out and how its executable reacts to options, ports and
// signals. Fixture tests talk to a running service through service_ and at(), while others call
// the option parser, address builder and catalogue directly in this process. The rest start the
// executable: runService suits argument lists that make it end by itself, and tests that need it
// alive use ServiceProcess or their own QProcess and stop it afterwards. Addresses are mostly
// judged by loading the written file into AddressTable and comparing entries.
struct ServiceRun {
    // Stays -1 when the process timed out, did not start or crashed, so it matches none of the
    // exit codes 0, 1 and 2 that the tests expect.
    int exitCode = -1;
    QString out;
};

// Blocks until the process ends, for up to 20 seconds. Pass only arguments that should make it
// exit: a service that starts normally would use up the whole wait, then be killed and reported as
// -1 with empty output.
ServiceRun runService(const QStringList &args) {
    QProcess p;
    // Both output streams land in out, so a test can look for a message without knowing which
    // stream carries it.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(serviceBinary(), args);
    ServiceRun r;
    if (!p.waitForFinished(20000)) {
        p.kill();
        // Reaps the killed child before p is destroyed, because a QProcess must not go away while
        // its process still runs.
        p.waitForFinished();
        return r;
    }
    // exitCode() means something only after a normal exit, so a crash is mapped to -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAll());
    return r;
}

} // namespace

class AddressesTest : public BuiltinService {};

// Reads the address file twice, once as plain text and once through AddressTable, and requires
// both views to agree. Names are compared as an ordered list, so an entry that is added, dropped
// or moved fails here.
TEST_F(AddressesTest, WrittenFileIsReadBackWholeByThePlayersAddressTable) {
    QFile file(service_->addressesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Dropping empty parts removes the piece behind the final newline, so each element after the
    // header is one entry.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // value(0) gives an empty string for an empty file, where lines[0] would be out of range.
    ASSERT_EQ(lines.value(0), QStringLiteral("[Addresses]"));
    const QStringList expectedNames = {
        QStringLiteral("ServiceBase"),         QStringLiteral("ServiceDomain"),
        QStringLiteral("ProductHomeUrl"),      QStringLiteral("AdPageUrl"),
        QStringLiteral("FacebookPageUrl"),     QStringLiteral("JustinApiBase"),
        QStringLiteral("JustinSiteBase"),      QStringLiteral("JustinDomain"),
        QStringLiteral("VeetleSiteBase"),      QStringLiteral("FlashPlayerDomain"),
        QStringLiteral("AdClickHost"),         QStringLiteral("FacebookSiteBase"),
        QStringLiteral("TwitterSiteBase"),     QStringLiteral("DiggSiteBase"),
        QStringLiteral("StumbleUponSiteBase"), QStringLiteral("ForumUrl")};
    QStringList names;
    for (int i = 1; i < lines.size(); ++i)
        names << lines[i].section(QLatin1Char('='), 0, 0);
    EXPECT_EQ(names, expectedNames);

    AddressTable table;
    QStringList problems;
    table.loadFile(service_->addressesFile(), &problems);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    // names was filled starting from lines[1], so the name for lines[i] sits at names[i - 1].
    for (int i = 1; i < lines.size(); ++i) {
        // Takes everything behind the first equals sign, so a value that has one of its own stays
        // whole: "A=u?b=c" gives "u?b=c".
        EXPECT_EQ(table.value(names[i - 1]), lines[i].section(QLatin1Char('='), 1));
    }
    EXPECT_TRUE(table.AdPageUrl().contains(QStringLiteral(".com/vexo_ad")));
    // Domain entries are stored apart from the URLs they belong to, so the two could drift; these
    // lines hold them together.
    EXPECT_EQ(AddressTable::hostOf(table.ServiceBase()), table.ServiceDomain());
    EXPECT_EQ(AddressTable::hostOf(table.JustinSiteBase()), table.JustinDomain());

    // The same text is there for a run script that finds the service running.
    EXPECT_EQ(httpGet(table.ServiceBase() + QStringLiteral("/vexo-service/addresses.ini")).body,
              QByteArray(lines.join(QLatin1Char('\n')).toUtf8() + '\n'));
}

TEST_F(AddressesTest, NoRolesAddressIsContainedInAnotherRolesUrls) {
    // Pairs the entry that identifies a role with a URL requested under it. The values of
    // AdClickHost and FlashPlayerDomain carry no scheme, so it is put in front before they can be
    // fetched.
    const QList<QPair<QString, QString>> roles = {
        {QStringLiteral("ServiceDomain"),
         at(QStringLiteral("ServiceBase"), QStringLiteral("/vexo_preview3.php"))},
        {QStringLiteral("AdPageUrl"), at(QStringLiteral("AdPageUrl"))},
        {QStringLiteral("AdClickHost"),
         QStringLiteral("http://") +
             at(QStringLiteral("AdClickHost"), QStringLiteral("/click?ad=1"))},
        {QStringLiteral("JustinApiBase"),
         at(QStringLiteral("JustinApiBase"), QStringLiteral("/api/stream/list.xml?"))},
        {QStringLiteral("JustinDomain"),
         at(QStringLiteral("JustinSiteBase"), QStringLiteral("/chat/embed?channel=x"))},
        {QStringLiteral("VeetleSiteBase"),
         at(QStringLiteral("VeetleSiteBase"), QStringLiteral("/index.php/channel/view#1"))},
        {QStringLiteral("FlashPlayerDomain"),
         QStringLiteral("http://") +
             at(QStringLiteral("FlashPlayerDomain"), QStringLiteral("/flashplayer/"))},
        {QStringLiteral("FacebookSiteBase"),
         at(QStringLiteral("FacebookSiteBase"), QStringLiteral("/plugins/like/connect"))},
    };
    for (int i = 0; i < roles.size(); ++i) {
        const QString authority =
            AddressTable::hostOf(at(roles[i].first).contains(QLatin1String("://"))
                                     ? at(roles[i].first)
                                     : QStringLiteral("http://") + at(roles[i].first));
        EXPECT_EQ(httpGet(roles[i].second).error, QString()) << roles[i].second.toStdString();
        // Both orders of each pair are tested, because containment works one way only: the shorter
        // address can be inside the longer, not the reverse. A role is skipped against itself,
        // since its own URL holds its own authority.
        for (int j = 0; j < roles.size(); ++j) {
            if (i != j) {
                EXPECT_FALSE(roles[j].second.contains(authority))
                    << authority.toStdString() << " in " << roles[j].second.toStdString();
            }
        }
    }
}

// Ties two separate sets of defaults together without starting a service. The options of an empty
// command line are turned into address file text, and AddressTable must read back its own built-in
// value for each name.
TEST(ServiceAddressesTest, DefaultsMatchThePlayersBuiltInAddresses) {
    vexosvc::ServiceOptions options;
    QString message;
    bool toStdout = false;
    ASSERT_EQ(
        vexosvc::parseOptions({QStringLiteral("vexo-service")}, &options, &message, &toStdout), -1);
    EXPECT_EQ(options.port, AddressTable::DefaultServicePort);
    EXPECT_EQ(options.bind, QHostAddress(QHostAddress::LocalHost));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Addresses.ini"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(vexosvc::ServiceAddresses::consecutive(options.bind, options.port).iniText());
    // QFile buffers what is written, so it is closed before loadFile opens the path; otherwise the
    // table could see an empty or partial file.
    f.close();
    AddressTable table;
    QStringList problems;
    table.loadFile(path, &problems);
    EXPECT_TRUE(problems.isEmpty());
    for (const QString &name : AddressTable::names()) {
        EXPECT_EQ(table.value(name), AddressTable::defaultValue(name)) << name.toStdString();
    }
}

// Ports clash when the decimal digits of one begin those of another, equal ports included, because
// an address ending in the shorter port would then match the start of the longer one.
TEST(ServiceAddressesTest, PortsWhoseDigitsStartAnothersClash) {
    using Ports = std::array<quint16, vexosvc::RoleCount>;
    struct Case {
        Ports ports;
        bool clash;
    };
    // The second row crosses from four to five digits without a clash, as 9999 does not begin
    // 10000. In the third, 4000 begins 40001. In the fourth, 5000 begins 50001 although it comes
    // later in the list, so position must not matter. The last has 50001 twice.
    const QList<Case> cases = {
        {{18480, 18481, 18482, 18483, 18484, 18485, 18486, 18487}, false},
        {{9996, 9997, 9998, 9999, 10000, 10001, 10002, 10003}, false},
        {{4000, 40001, 50000, 50001, 50002, 50003, 50004, 50005}, true},
        {{50001, 50002, 5000, 50003, 50004, 50005, 50006, 50007}, true},
        {{50001, 50001, 50002, 50003, 50004, 50005, 50006, 50007}, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(vexosvc::ServiceAddresses::portsClash(c.ports), c.clash)
            << c.ports[0] << "," << c.ports[1];
    }
}

// A wildcard address can be listened on but is no destination for a URL, so loopback takes its
// place. An IPv6 address needs brackets, or its colons would run into the one before the port.
TEST(ServiceAddressesTest, AnAnyAddressIsNamedByItsLoopbackAndIPv6GetsBrackets) {
    EXPECT_EQ(vexosvc::ServiceAddresses::consecutive(QHostAddress::AnyIPv4, 18480)
                  .base(vexosvc::ProductRole),
              QStringLiteral("http://127.0.0.1:18480"));
    // The expected port shows the role's offset: 18480 + 5 = 18485.
    EXPECT_EQ(vexosvc::ServiceAddresses::consecutive(QHostAddress(QStringLiteral("::1")), 18480)
                  .base(vexosvc::VeetleSiteRole),
              QStringLiteral("http://[::1]:18485"));
}

TEST(ServiceCommandLineTest, ExplicitFirstPortPutsRoleIOnPortPlusI) {
    // Find eight free consecutive ports by holding them, then let go.
    quint16 first = 0;
    // Tries up to 20 starting points; first stays 0 until a whole run of eight is found, and 0
    // afterwards means failure.
    for (int attempt = 0; attempt < 20 && first == 0; ++attempt) {
        QTcpServer probe;
        // Port 0 lets the system choose a free port, which becomes the first of the eight.
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 candidate = probe.serverPort();
        // The highest port needed is candidate + 7. The largest candidate let through is 65527,
        // which ends at 65534, so the quint16 sum below cannot wrap.
        if (candidate > 65535 - 8)
            continue;
        // Held together with probe, these show that all eight ports are free at the same moment.
        // They close at the end of the attempt, before the service starts.
        std::vector<std::unique_ptr<QTcpServer>> held;
        bool all = true;
        for (int i = 1; i < 8 && all; ++i) {
            held.push_back(std::make_unique<QTcpServer>());
            all = held.back()->listen(QHostAddress::LocalHost, quint16(candidate + i));
        }
        if (all)
            first = candidate;
    }
    ASSERT_NE(first, 0);
    QTemporaryDir dir;
    QProcess p;
    p.start(serviceBinary(),
            {QStringLiteral("--port"), QString::number(first), QStringLiteral("--write-addresses"),
             dir.filePath(QStringLiteral("a.ini"))});
    // Also stops waiting when the process has ended, so a failed start does not cost the full 20
    // seconds.
    ASSERT_TRUE(testenv::waitUntil(
        [&] {
            return QFile::exists(dir.filePath(QStringLiteral("a.ini"))) ||
                   p.state() == QProcess::NotRunning;
        },
        20000));
    AddressTable table;
    table.loadFile(dir.filePath(QStringLiteral("a.ini")), nullptr);
    // The position in this list is the role's number, and so its expected distance from the first
    // port.
    const QStringList order = {
        QStringLiteral("ServiceBase"),       QStringLiteral("AdPageUrl"),
        QStringLiteral("AdClickHost"),       QStringLiteral("JustinApiBase"),
        QStringLiteral("JustinSiteBase"),    QStringLiteral("VeetleSiteBase"),
        QStringLiteral("FlashPlayerDomain"), QStringLiteral("FacebookSiteBase")};
    for (int i = 0; i < order.size(); ++i) {
        QString v = table.value(order[i]);
        // QUrl finds a port only in an authority behind "//", so bare host and port values get a
        // scheme before parsing.
        if (!v.contains(QLatin1String("://")))
            v.prepend(QStringLiteral("http://"));
        EXPECT_EQ(QUrl(v).port(), first + i) << order[i].toStdString();
    }
    ::kill(pid_t(p.processId()), SIGTERM);
    EXPECT_TRUE(p.waitForFinished(10000));
}

// Exit code 2 stands for an option that is unknown or has an unusable value, and 1 for options
// that parse but leave the service unable to start. In each failing case the output must name the
// cause.
TEST(ServiceCommandLineTest, HelpBadOptionsAndABusyPortEndTheProcessWithAReason) {
    const ServiceRun help = runService({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    for (const char *option : {"--bind", "--port", "--write-addresses", "--log", "--catalogue",
                               "--media", "--justin-channels", "--veetle-channels",
                               "--chat-interval", "--max-connections", "--write-timeout", "--help"})
        EXPECT_TRUE(help.out.contains(QLatin1String(option))) << option;

    struct Case {
        QStringList args;
        int exitCode;
        const char *says;
    };
    // Stays in scope for the whole test, which keeps its port taken while the service tries to
    // listen on it.
    QTcpServer busy;
    ASSERT_TRUE(busy.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir dir;
    QFile bad(dir.filePath(QStringLiteral("bad.json")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // The JSON breaks off in the middle of an object, so it cannot be parsed whatever the
    // catalogue expects.
    bad.write("{\"justin\": [ {\"login\": ");
    bad.close();
    const QString ini = dir.filePath(QStringLiteral("never.ini"));
    // 70000 is past the highest port, 65535. The last two rows use port 0 so that a port already
    // in use cannot be the reason for their failure.
    const QList<Case> cases = {
        {{QStringLiteral("--bogus")}, 2, "bogus"},
        {{QStringLiteral("--port"), QStringLiteral("70000")}, 2, "--port"},
        {{QStringLiteral("--port"), QStringLiteral("abc")}, 2, "--port"},
        {{QStringLiteral("--bind"), QStringLiteral("not-an-address")}, 2, "--bind"},
        {{QStringLiteral("--veetle-channels"), QStringLiteral("-1")}, 2, "--veetle-channels"},
        {{QStringLiteral("--max-connections"), QStringLiteral("0")}, 2, "--max-connections"},
        {{QStringLiteral("--write-timeout"), QStringLiteral("soon")}, 2, "--write-timeout"},
        {{QStringLiteral("--port"), QString::number(busy.serverPort()),
          QStringLiteral("--write-addresses"), ini},
         1,
         "cannot listen"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--catalogue"),
          bad.fileName(), QStringLiteral("--write-addresses"), ini},
         1,
         "bad.json"},
        {{QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--media"),
          dir.filePath(QStringLiteral("nope")), QStringLiteral("--write-addresses"), ini},
         1,
         "--media"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const ServiceRun r = runService(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String(c.says))) << r.out.toStdString();
        EXPECT_FALSE(QFile::exists(ini)) << "no addresses for a service that did not start";
    }
}

// Each signal gets a new process, since the one before has ended by then.
TEST(ServiceCommandLineTest, StopsCleanlyOnSigtermAndSigint) {
    for (int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        ServiceProcess service;
        QString error;
        ASSERT_TRUE(service.start({}, &error)) << error.toStdString();
        EXPECT_EQ(service.terminate(sig), 0);
        EXPECT_TRUE(service.output().contains("stopped"));
    }
}

TEST(ServiceCommandLineTest, SizeOptionsGrowTheBuiltInCatalogue) {
    ServiceProcess service;
    QString error;
    ASSERT_TRUE(service.start({QStringLiteral("--justin-channels"), QStringLiteral("40"),
                               QStringLiteral("--veetle-channels"), QStringLiteral("5000")},
                              &error))
        << error.toStdString();
    const HttpResult listing = httpGet(service.value(QStringLiteral("VeetleSiteBase")) +
                                       QStringLiteral("/channel-listing-cross-site.js"));
    QJsonParseError e{};
    QJsonDocument::fromJson(listing.body, &e);
    // The listing is a JSON array with more text behind it. The parser reports where that text
    // begins, and the part before it is parsed again below; with a different error the offset
    // would not mark the array's end.
    ASSERT_EQ(e.error, QJsonParseError::GarbageAtEnd);
    EXPECT_EQ(QJsonDocument::fromJson(listing.body.left(e.offset)).array().size(), 5000);
    // The limit of 100 is above the 40 channels asked for, so the count comes from the catalogue
    // and not from the limit.
    const HttpResult streams = httpGet(service.value(QStringLiteral("JustinApiBase")) +
                                       QStringLiteral("/api/stream/list.xml?&limit=100"));
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(streams.body));
    EXPECT_EQ(elementTexts(doc, QStringLiteral("status")).size(), 40);
}

// Two catalogues built from the same inputs must agree, both in the finished listing and channel
// by channel.
TEST(ServiceCatalogueTest, BuiltInCatalogueIsTheSameOnEveryRun) {
    const auto addresses = vexosvc::ServiceAddresses::consecutive(QHostAddress::LocalHost, 18480);
    const vexosvc::Catalogue a = vexosvc::Catalogue::builtin({}, addresses);
    const vexosvc::Catalogue b = vexosvc::Catalogue::builtin({}, addresses);
    EXPECT_EQ(a.listing(), b.listing());
    // Must hold before the loop, which uses a's size to index b.
    ASSERT_EQ(a.justin().size(), b.justin().size());
    for (int i = 0; i < a.justin().size(); ++i) {
        EXPECT_EQ(a.justin()[i].login + a.justin()[i].status,
                  b.justin()[i].login + b.justin()[i].status);
    }
}
