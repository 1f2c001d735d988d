#include "veetle/veetle_tables.h"

#include "core/category_items.h"

namespace VeetleTables {

namespace {
struct Category {
    const char *item;
    const char *code;
};
// The codes are the listing's own and do not follow the item order.
const Category kCategories[] = {
    {"Movies", "10"},    {"TV Series", "20"}, {"Music", "70"},   {"Sports", "80"},
    {"News", "30"},      {"Gaming", "40"},    {"Comedy", "50"},  {"Animation", "60"},
    {"Education", "90"}, {"Religion", "100"}, {"Events", "110"}, {"All Channels", ""},
};
// Follows the table: 12 rows make 11 the last valid position.
constexpr int kCategoryCount = int(sizeof(kCategories) / sizeof(kCategories[0]));
} // namespace

const QStringList &categoryItems() {
    static const QStringList items = CategoryItems(kCategories);
    return items;
}

QString categoryCode(int position) {
    // Qt reports -1 for a combo box with no selection; position 2 gives "70".
    if (position < 0 || position >= kCategoryCount)
        return {};
    return QLatin1String(kCategories[position].code);
}

QString categoryItemOfCode(const QString &code) {
    if (code.isEmpty())
        return {};
    for (const Category &c : kCategories)
        if (code == QLatin1String(c.code))
            return QLatin1String(c.item);
    return {};
}

const QStringList &sortItems() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const QStringList items = {"Popularity", "Most Viewed", "Newest", "Quality", "Name"};
    return items;
}

} // namespace VeetleTables
