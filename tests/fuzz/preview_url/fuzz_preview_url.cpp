// The Top Channels preview address, the ad page and the page plan: what is
// built parses back (through QUrl) to what went in.
#include "fuzz_support.h"

#include "core/addresses.h"
#include "player/navigation_filter.h"
#include "promo/promo_requests.h"

#include <QUrl>
#include <QUrlQuery>

using fuzzsupport::Parts;

// The input is cut at "\n--\n" into count, page, flags and category, then three parts for each
// channel. Parts that are missing read as empty text, so any input, even an empty one, runs
// through all the checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const AddressTable addresses;
    Parts parts(data, size);
    auto text = [&parts] { return QString::fromUtf8(parts.next()); };

    // The page a "page://" link asks for, as the filter reads it.
    const int count = text().toInt() % 100000;
    // Text that is not a number gives page 1, while zero and negative numbers come through as they
    // are. The count can be negative as well, since % keeps the sign.
    const int page = SchemePage(text());
    const Promo::TopPagePlan plan = Promo::PlanTopPage(count, page);
    // Pages hold eight channels and only full ones open. With count 24 and page 2, first is 8 and
    // a next page 3 is allowed, as 8 + 16 <= 24; with count 20 page 2 may still open, but next has
    // to be 0.
    if (plan.opens) {
        FUZZ_CHECK(page >= 1 && plan.first == 8 * (page - 1) && plan.first + 8 <= count);
        FUZZ_CHECK_EQ(plan.previous, page - 1);
        FUZZ_CHECK(plan.next == 0 || (plan.next == page + 1 && plan.first + 16 <= count));
        FUZZ_CHECK(plan.number == 0 || plan.number == page);
    } else {
        // A plan that does not open is still passed to PreviewAddress below, so its zeros are what
        // a type 9 address then carries.
        FUZZ_CHECK(plan.first == 0 && plan.next == 0 && plan.previous == 0 && plan.number == 0);
    }

    const QString flags = text();
    const bool veetle = flags.contains(QLatin1Char('v'));
    // The order decides when both digits are present: "69" gives 9. Without either digit the type
    // is 3.
    const int type = flags.contains(QLatin1Char('9'))   ? 9
                     : flags.contains(QLatin1Char('6')) ? 6
                                                        : 3;
    const QString category = text();
    QList<Promo::PreviewChannel> channels;
    // The braces make the three text() calls run from left to right; as function arguments their
    // order would be unspecified. An input that ends inside a channel leaves its remaining fields
    // empty.
    while (!parts.atEnd() && channels.size() < 8)
        channels << Promo::PreviewChannel{text(), text(), text()};

    const QString address =
        Promo::PreviewAddress(addresses.ServiceBase(), veetle, type, channels, category, plan);
    // Strict mode rejects an address with characters that should have been encoded, where the
    // tolerant default would repair them and hide the mistake.
    const QUrl url(address, QUrl::StrictMode);
    FUZZ_CHECK(url.isValid());
    FUZZ_CHECK_EQ(url.adjusted(QUrl::RemoveQuery | QUrl::RemovePath).toString(),
                  addresses.ServiceBase());
    FUZZ_CHECK_EQ(url.path(), veetle ? QStringLiteral("/vexo_preview3.php")
                                     : QStringLiteral("/vexo_preview2.php"));

    // Keys in their fixed order, each value whole.
    QList<QPair<QString, QString>> expected;
    expected << qMakePair(QStringLiteral("type"), QString::number(type));
    if (type == 9) {
        expected << qMakePair(QStringLiteral("p"), QString::number(plan.previous))
                 << qMakePair(QStringLiteral("n"), QString::number(plan.next))
                 << qMakePair(QStringLiteral("pg"), QString::number(plan.number));
    }
    // Type 9 shows eight channels; for the other types the number itself is the count.
    const int shown = type == 9 ? 8 : type;
    // There may be fewer channels than places. value(k) then gives a default channel, so the key
    // is still expected, with an empty value.
    for (int k = 0; k < shown; ++k)
        expected << qMakePair(QStringLiteral("e%1").arg(k + 1), channels.value(k).id);
    if (veetle)
        for (int k = 0; k < shown; ++k)
            expected << qMakePair(QStringLiteral("p%1").arg(k + 1), channels.value(k).logo);
    expected << qMakePair(QStringLiteral("categ"), category);
    for (int k = 0; k < shown; ++k)
        expected << qMakePair(QStringLiteral("d%1").arg(k + 1),
                              Promo::ShortenTitle(channels.value(k).title));
    const auto items = QUrlQuery(url).queryItems(QUrl::FullyEncoded);
    // An '&' from a category or title that was left unencoded would split its value and change
    // this count.
    FUZZ_CHECK_EQ(items.size(), expected.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        FUZZ_CHECK_EQ(items[i].first, expected[i].first);
        FUZZ_CHECK_EQ(
            QString::fromUtf8(QByteArray::fromPercentEncoding(items[i].second.toLatin1())),
            expected[i].second);
    }

    // A title of 20 or more UTF-16 units must come back as a beginning of itself plus "...", which
    // chopped(3) takes off again.
    for (const Promo::PreviewChannel &c : channels) {
        const QString shortTitle = Promo::ShortenTitle(c.title);
        if (c.title.size() < 20)
            FUZZ_CHECK_EQ(shortTitle, c.title);
        else
            FUZZ_CHECK(shortTitle.endsWith(QStringLiteral("...")) &&
                       c.title.startsWith(shortTitle.chopped(3)));
    }

    // The ad page sits beside the configured one.
    const QString adPage = category;
    // The width follows from the input's length so that both sides of the 741 limit are reached:
    // 105 bytes give 735, 106 give 742.
    const int width = int(size) * 7 % 1500;
    const QString ad = Promo::AdPageFor(adPage, veetle, width);
    const int slash = adPage.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its slash, so "a/b.html" gives "a/"; without a slash it is empty and the
    // result must be the bare file name.
    const QString folder = slash < 0 ? QString() : adPage.left(slash + 1);
    FUZZ_CHECK(ad.startsWith(folder));
    const QString file = ad.mid(folder.size());
    FUZZ_CHECK_EQ(
        file,
        veetle ? (width >= 741 ? QStringLiteral("vexo_ad3.html") : QStringLiteral("vexo_ad2.html"))
               : (width >= 741 ? QStringLiteral("vexo_ad1.html") : QStringLiteral("vexo_ad.html")));
    return 0;
}
