#include "core/addresses.h"

#include <QFile>
#include <QUrl>

namespace {

struct Entry {
    const char *name;
    QString value;
};

// vexo-service gives every role a port of its own (first port + offset) so
// that no role's address is contained in another's; the navigation filter
// decides by "contains" tests and must behave as it would on the real sites.
QString local(int offset, const char *rest = "") {
    return QStringLiteral("http://127.0.0.1:%1%2")
        .arg(AddressTable::DefaultServicePort + offset)
        .arg(QLatin1String(rest));
}
// Host and port without a scheme, for the entries that are matched as a host rather than opened as
// a URL.
QString authority(int offset) {
    return QStringLiteral("127.0.0.1:%1").arg(AddressTable::DefaultServicePort + offset);
}

// The single source for the known names, their order and their defaults; a name has to be listed
// here before it can be overridden. Being a local static, it is built on the first call and so is
// ready even for a table constructed during static initialization.
const QList<Entry> &defaults() {
    static const QList<Entry> table = {
        {"ServiceBase", local(0)},
        {"ServiceDomain", authority(0)},
        {"ProductHomeUrl", local(0, "/")},
        // The advertisement pages must sit under an address containing
        // ".com/vexo_ad"; on loopback the path carries the ".com".
        {"AdPageUrl", local(1, "/ads.vexo.com/vexo_ad.html")},
        {"FacebookPageUrl", local(7, "/tamselvexoplayer")},
        {"JustinApiBase", local(3)},
        {"JustinSiteBase", local(4)},
        {"JustinDomain", authority(4)},
        {"VeetleSiteBase", local(5)},
        {"FlashPlayerDomain", authority(6)},
        {"AdClickHost", authority(2)},
        {"FacebookSiteBase", local(7)},
        // The other share sites answer beside the Facebook stand-in.
        {"TwitterSiteBase", local(7, "/twitter")},
        {"DiggSiteBase", local(7, "/digg")},
        {"StumbleUponSiteBase", local(7, "/stumbleupon")},
        {"ForumUrl", local(0, "/forum.html")},
        // Nothing shows it yet; a documented Addresses.ini name all the same.
        {"ContactMailAddress", QStringLiteral("support@tamsel-vexo.invalid")},
    };
    return table;
}

} // namespace

AddressTable::AddressTable() {
    for (const Entry &e : defaults())
        values_.insert(QLatin1String(e.name), e.value);
}

const QStringList &AddressTable::names() {
    // Taken from the defaults rather than from values_, because a QMap iterates in key order and
    // would lose the table's order.
    static const QStringList list = [] {
        QStringList l;
        for (const Entry &e : defaults())
            l << QLatin1String(e.name);
        return l;
    }();
    return list;
}

QString AddressTable::defaultValue(const QString &name) {
    for (const Entry &e : defaults())
        if (name == QLatin1String(e.name))
            return e.value;
    return {};
}

QString AddressTable::value(const QString &name) const {
    // An unknown name gives an empty string.
    return values_.value(name);
}

bool AddressTable::set(const QString &name, const QString &value) {
    if (!values_.contains(name) || value.isEmpty())
        return false;
    values_[name] = value;
    return true;
}

void AddressTable::applyOption(const QString &option, QStringList *problems) {
    const qsizetype eq = option.indexOf(QLatin1Char('='));
    const QString name = eq < 0 ? option.trimmed() : option.left(eq).trimmed();
    const QString value = eq < 0 ? QString() : option.mid(eq + 1).trimmed();
    QString why;
    // The tests run from the most basic to the most specific, and one reason is reported per
    // option.
    if (eq < 0)
        why = QStringLiteral("not of the form Name=Value");
    else if (!values_.contains(name))
        why = QStringLiteral("unknown address name");
    else if (value.isEmpty())
        why = QStringLiteral("empty value");
    if (!why.isEmpty()) {
        if (problems)
            problems->append(QStringLiteral("%1: %2").arg(why, option));
        return;
    }
    values_[name] = value;
}

void AddressTable::loadFile(const QString &path, QStringList *problems) {
    QFile file(path);
    // A file that exists but can't be opened is passed over silently too, and the values stay as
    // they were.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    bool inSection = false;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        // Every header decides afresh, so another section ends the reading and a second
        // [Addresses] resumes it. Lines before the first header are ignored.
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inSection = line.mid(1, line.size() - 2)
                            .trimmed()
                            .compare(QLatin1String("Addresses"), Qt::CaseInsensitive) == 0;
            continue;
        }
        if (inSection) {
            // Collected apart first, so that each message can be given the file's path in front.
            QStringList lineProblems;
            applyOption(line, &lineProblems);
            if (problems)
                for (const QString &p : lineProblems)
                    problems->append(path + QStringLiteral(": ") + p);
        }
    }
}

QString AddressTable::hostOf(const QString &baseUrl) {
    // Text in which QUrl finds no host, such as a bare "localhost:8080", comes back unchanged, so
    // a plain authority is accepted as well as a URL.
    const QUrl url(baseUrl);
    if (!url.isValid() || url.host().isEmpty())
        return baseUrl;
    QString host = url.host();
    if (url.port() != -1)
        host += QLatin1Char(':') + QString::number(url.port());
    return host;
}
