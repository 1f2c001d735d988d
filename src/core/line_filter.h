#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <initializer_list>
#include <vector>

// The filter typed above a channel list. A line is shown when every typed
// word (words part at white space) occurs in its title, its channel name or
// its category, letter case and accents aside; an empty filter shows every
// line.
//
// Both sides are folded the same way (FoldForFilter): case folded, put into
// compatibility decomposition with the combining marks dropped ("Zürich" and
// "zurich", "ﬁ" and "fi", full-width letters and their plain forms meet), and
// the letters that carry their stroke or ligature without a mark spelt out
// ("ß" and "ss", "ø" and "o", "ł" and "l", "æ" and "ae", "œ" and "oe",
// "đ" and "d", "þ" and "th", dotless "ı" and "i").
QString FoldForFilter(QStringView text);

// The folded words of a typed filter; none for an empty or blank one.
QStringList FilterWords(QStringView typed);

// Whether every line `narrower` shows is also shown by `wider`: each word of
// `wider` lies inside some word of `narrower` (typing on, or adding a word).
bool FilterNarrows(const QStringList &widerWords, const QStringList &narrowerWords);

// The folded texts of a list's lines, made once when the list is filled, so a
// key typed costs one pass over them.
class LineFilter {
public:
    void clear();
    void reserve(qsizetype lines, qsizetype characters);
    // Appends the next line's texts (title, channel name, category; any may be
    // empty). A word never matches across two of them.
    void addLine(std::initializer_list<QStringView> fields);
    qsizetype size() const { return qsizetype(starts_.size()) - 1; }

    // The indexes of the lines `typed` shows, in list order.
    std::vector<int> shownLines(QStringView typed) const;
    // The same, looked for among `candidates` only (indexes in list order),
    // for a filter that narrows the one that chose them.
    std::vector<int> shownLinesAmong(QStringView typed, const std::vector<int> &candidates) const;
    // Whether line `index` holds every one of the folded `words`.
    bool lineMatches(qsizetype index, const QStringList &words) const;

private:
    QString folded_;                            // every line's folded texts, one after another
    std::vector<qsizetype> starts_ = {0};       // line i is folded_[starts_[i], starts_[i + 1])
    QHash<char32_t, QString> foldedCharacters_; // each character beyond ASCII met so far
};

// A list's filter as the user types into it: it remembers the last answer
// and, while the filter only narrows, looks among the lines that answer kept.
class TypedLineFilter {
public:
    const LineFilter &lines() const { return lines_; }
    // For a new fill: the last answer is forgotten.
    LineFilter &editLines();
    // The lines `typed` shows, in list order.
    const std::vector<int> &shownLines(QStringView typed);

private:
    LineFilter lines_;
    bool answered_ = false;
    QStringList lastWords_;
    std::vector<int> last_;
};
