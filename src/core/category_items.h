#pragma once

#include <QLatin1String>
#include <QStringList>

#include <cstddef>

// The item texts of a category drop-down list, read off the table that also
// holds what each category asks for, so that a list position and its request
// cannot drift apart. Each record names its text in `item`, in list order.
template <typename Category, std::size_t N> QStringList CategoryItems(const Category (&table)[N]) {
    QStringList items;
    items.reserve(qsizetype(N));
    for (const Category &c : table)
        items << QLatin1String(c.item);
    return items;
}
