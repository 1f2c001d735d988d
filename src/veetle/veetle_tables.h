#pragma once

#include <QString>
#include <QStringList>

// The fixed tables of the Veetle list's two drop-down lists.
namespace VeetleTables {

// Items of veetle_categ_combo, in position order.
const QStringList &categoryItems();
// The "categoryId" an entry must have for the category at `position`; empty
// for "All Channels" and any position outside the list (no filter).
QString categoryCode(int position);
// The item of the category whose "categoryId" is `code` (untranslated), for
// the list's filter; empty for a code of no category.
QString categoryItemOfCode(const QString &code);

// Items of veetle_sort_combo, in position order.
const QStringList &sortItems();

} // namespace VeetleTables
