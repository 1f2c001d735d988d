#pragma once

// Reading what a skin drew: the contrast of text against what is behind it,
// and the shape of the marks (arrows, check marks) the skins draw.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace skinpix {

// Two full blocks with a space between them. A block is a solid rectangle in
// the text's colour, so the middle of a block is exactly the text colour and
// the middle of the space is exactly what the text is drawn on, whatever the
// control paints behind it (a gradient, a selection, a hover fill).
inline QString sampleText() {
    return QStringLiteral("\u2588 \u2588");
}

// WCAG 2 relative luminance and contrast ratio.
inline double luminance(const QColor &c) {
    auto linear = [](int v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.red()) + 0.7152 * linear(c.green()) + 0.0722 * linear(c.blue());
}

inline double contrast(const QColor &a, const QColor &b) {
    double la = luminance(a), lb = luminance(b);
    if (la < lb)
        std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

struct TextReading {
    bool found = false;
    QColor text;
    // The colour behind the text that is least apart from it.
    QColor background;
    double ratio = 1.0;
};

// Finds the two blocks of sampleText() inside `area` of `image` and reads the
// text colour from the first block and the background from the middle of the
// space, on every row the blocks cover (a vertical gradient behind the text
// counts where it is weakest). Nothing found means the text does not stand
// out at all: a ratio of 1.
inline TextReading readBlocks(const QImage &source, const QRect &area) {
    const QImage image = source.convertToFormat(QImage::Format_RGB32);
    const QRect r = area.intersected(image.rect());
    // A pair of runs of one colour and (within a pixel) one length with a
    // shorter stretch of other colours between them, stacked on the same
    // columns row after row: that is the two blocks.
    using Pair = std::tuple<int, int, int, int, QRgb>; // x1, len1, x2, len2, colour
    std::map<Pair, int> open;                          // pair -> first row
    Pair best{};
    int bestRows = 0;
    int bestTop = 0;
    struct Run {
        int x, len;
        QRgb rgb;
    };
    for (int y = r.top(); y <= r.bottom(); ++y) {
        QVector<Run> runs;
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = r.left(); x <= r.right();) {
            int end = x + 1;
            while (end <= r.right() && line[end] == line[x])
                ++end;
            runs.append({x, end - x, line[x] & 0xffffff});
            x = end;
        }
        std::map<Pair, int> next;
        for (int i = 0; i < runs.size(); ++i) {
            const Run &a = runs[i];
            if (a.len < 2)
                continue;
            for (int j = i + 1; j < runs.size(); ++j) {
                const Run &b = runs[j];
                const int gap = b.x - (a.x + a.len);
                if (gap > a.len * 3 / 2 + 2)
                    break;
                if (b.rgb != a.rgb)
                    continue;
                if (std::abs(b.len - a.len) <= 1 && gap >= 1) {
                    const Pair p{a.x, a.len, b.x, b.len, a.rgb};
                    auto it = open.find(p);
                    next[p] = it == open.end() ? y : it->second;
                }
                break;
            }
        }
        open.swap(next);
        for (const auto &[p, top] : open) {
            if (y - top + 1 > bestRows) {
                bestRows = y - top + 1;
                best = p;
                bestTop = top;
            }
        }
    }
    TextReading reading;
    if (bestRows < 5)
        return reading;
    const auto [x1, len1, x2, len2, rgb] = best;
    Q_UNUSED(len2);
    reading.found = true;
    reading.text = QColor::fromRgb(rgb);
    const int gapX = (x1 + len1 + x2 - 1) / 2;
    reading.ratio = 1e9;
    for (int y = bestTop; y < bestTop + bestRows; ++y) {
        const QColor behind = image.pixelColor(gapX, y);
        const double ratio = contrast(reading.text, behind);
        if (ratio < reading.ratio) {
            reading.ratio = ratio;
            reading.background = behind;
        }
    }
    return reading;
}

// The pixels of `area` that stand out from the commonest colour of their own
// row by at least `minRatio`: the ink of a mark drawn on a plain or
// vertically shaded face.
// The pixels of a mark, row by row.
struct Ink {
    QRect area;
    QVector<QVector<bool>> at; // [row][column] inside area

    int count() const {
        int n = 0;
        for (const auto &row : at)
            n += int(std::count(row.begin(), row.end(), true));
        return n;
    }
    // Leftmost to rightmost ink of each row (0 for a row without ink).
    QVector<int> rowExtents() const {
        QVector<int> out;
        for (const auto &row : at) {
            int first = -1, last = -1;
            for (int x = 0; x < row.size(); ++x) {
                if (row[x]) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            }
            out.append(first < 0 ? 0 : last - first + 1);
        }
        return out;
    }
    QVector<int> columnExtents() const {
        QVector<int> out;
        const int w = at.isEmpty() ? 0 : int(at.first().size());
        for (int x = 0; x < w; ++x) {
            int first = -1, last = -1;
            for (int y = 0; y < at.size(); ++y) {
                if (at[y][x]) {
                    if (first < 0)
                        first = y;
                    last = y;
                }
            }
            out.append(first < 0 ? 0 : last - first + 1);
        }
        return out;
    }
    // The share of ink whose mirror image across the ink's own vertical
    // middle is not ink: about 0 for a dot, a square or a dash, well above
    // for a check mark.
    double asymmetry() const {
        int left = -1, right = -1;
        for (const auto &row : at)
            for (int x = 0; x < row.size(); ++x)
                if (row[x]) {
                    left = left < 0 ? x : std::min(left, x);
                    right = std::max(right, x);
                }
        if (left < 0)
            return 0;
        int total = 0, unmatched = 0;
        for (const auto &row : at)
            for (int x = left; x <= right; ++x)
                if (row[x]) {
                    ++total;
                    if (!row[left + right - x])
                        ++unmatched;
                }
        return double(unmatched) / total;
    }
};

// The pixels of `area` where two renderings of the same control differ by at
// least `minRatio`: drawn once as the skin has it and once with a mark taken
// away, that is the mark, whatever face it sits on.
// The low ratio lets the partly covered pixels at a mark's edges count too:
// outside the mark the two renderings are the same.
inline Ink inkBetween(const QImage &with, const QImage &without, const QRect &area,
                      double minRatio = 1.15) {
    const QImage a = with.convertToFormat(QImage::Format_RGB32);
    const QImage b = without.convertToFormat(QImage::Format_RGB32);
    Ink ink;
    ink.area = area.intersected(a.rect()).intersected(b.rect());
    for (int y = ink.area.top(); y <= ink.area.bottom(); ++y) {
        QVector<bool> row;
        for (int x = ink.area.left(); x <= ink.area.right(); ++x)
            row.append(contrast(QColor::fromRgb(a.pixel(x, y)), QColor::fromRgb(b.pixel(x, y))) >=
                       minRatio);
        ink.at.append(row);
    }
    return ink;
}

// Trims the rows and columns without ink from both ends of a list of extents.
inline QVector<int> trimmed(QVector<int> extents) {
    while (!extents.isEmpty() && extents.first() == 0)
        extents.removeFirst();
    while (!extents.isEmpty() && extents.last() == 0)
        extents.removeLast();
    return extents;
}

// Pixels that differ between two renderings of the same size by at least
// `minRatio`, inside `area`.
inline int changedPixels(const QImage &a, const QImage &b, const QRect &area,
                         double minRatio = 1.0) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    const QRect r = area.intersected(x.rect()).intersected(y.rect());
    for (int j = r.top(); j <= r.bottom(); ++j)
        for (int i = r.left(); i <= r.right(); ++i)
            if (x.pixel(i, j) != y.pixel(i, j) &&
                contrast(QColor::fromRgb(x.pixel(i, j)), QColor::fromRgb(y.pixel(i, j))) >=
                    minRatio)
                ++n;
    return n;
}

} // namespace skinpix
