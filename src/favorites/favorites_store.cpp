#include "favorites/favorites_store.h"

#include "components/korvel_inictrl.h"
#include "core/text_compare.h"

#include <algorithm>

void SortFavorites(JustinChannels &favorites) {
    std::sort(favorites.begin(), favorites.end(),
              [](const JustinChannel &a, const JustinChannel &b) {
                  return TitleLessAsciiUpper(a.Title(), b.Title());
              });
}

QString DefaultFavoriteTitle(int position) {
    return QStringLiteral("Channel ") + QString::number(position);
}

JustinChannels ReadFavorites(TKorvel_IniCtrl &store) {
    JustinChannels favorites;
    const QList<TKorvelSectionString> entries =
        store.ReadSectionStrings(QStringLiteral("Description"), DefaultFavoriteTitle);
    favorites.reserve(entries.size());
    for (const TKorvelSectionString &entry : entries) {
        JustinChannel c;
        c.setName(entry.section);
        c.setTitle(entry.value);
        favorites.append(std::move(c));
    }
    SortFavorites(favorites);
    return favorites;
}

namespace {
// Changes only A to Z, by adding 32 to the code, so "A" (65) becomes "a" (97). Other letters stay
// as they are and the length does not change, unlike with a full Unicode conversion.
QString asciiLower(QString text) {
    for (QChar &c : text)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return text;
}
} // namespace

// With the domain "host", the address "host/Some_Name#chat" is cut after "host/" and before "#",
// giving "some_name" and Ok. The name is filled in for NoChannel too, so callers must look at the
// verdict before using it.
ChannelAddress ChannelNameFromAddress(const QString &address, const QString &domain) {
    ChannelAddress out;
    const QString marker = domain + QLatin1Char('/');
    if (address.trimmed().isEmpty() || domain.isEmpty() ||
        !address.contains(marker, Qt::CaseSensitive))
        return out;
    QString name = asciiLower(address);
    const QString lowerMarker = asciiLower(marker);
    // The search cannot fail here: the marker was found in the original text, and lowering both
    // sides keeps that match. It may find an earlier place that differed only in case.
    name.remove(0, name.indexOf(lowerMarker) + lowerMarker.size());
    const qsizetype hash = name.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        name.truncate(hash);
    out.name = name;
    // The ini file reads section names without their outer blanks, and an
    // empty name would address the section used last: such an address names
    // no channel.
    out.verdict =
        name.trimmed().isEmpty() ? ChannelAddress::Verdict::NoChannel : ChannelAddress::Verdict::Ok;
    return out;
}

// Built on the first call and kept for the whole run, so the returned reference stays valid. The
// add dialog preselects the first item.
const QStringList &FavoriteCategoryItems() {
    static const QStringList items = {QStringLiteral("Entertainment"),
                                      QStringLiteral("Sports Channels"),
                                      QStringLiteral("News and Events"),
                                      QStringLiteral("Gaming"),
                                      QStringLiteral("Producers"),
                                      QStringLiteral("Social"),
                                      QStringLiteral("Movies Channels"),
                                      QStringLiteral("Comedy Channels"),
                                      QStringLiteral("Music Channels"),
                                      QStringLiteral("TV Series"),
                                      QStringLiteral("Documentary"),
                                      QStringLiteral("Sci Fi"),
                                      QStringLiteral("Science Tech"),
                                      QStringLiteral("Other Entertainment"),
                                      QStringLiteral("Radio Stations"),
                                      QStringLiteral("Animals"),
                                      QStringLiteral("Other")};
    return items;
}
