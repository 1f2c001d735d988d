#pragma once

#include <QString>

#include <algorithm>

// The lists' name order: character by character on their codes, the ASCII
// letters a-z taken as capitals.
inline bool TitleLessAsciiUpper(const QString &a, const QString &b) {
    auto upper = [](ushort c) { return c >= 'a' && c <= 'z' ? ushort(c - ('a' - 'A')) : c; };
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const ushort x = upper(a.at(i).unicode());
        const ushort y = upper(b.at(i).unicode());
        if (x != y)
            return x < y;
    }
    return a.size() < b.size();
}
