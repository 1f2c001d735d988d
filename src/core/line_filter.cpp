#include "core/line_filter.h"

#include <algorithm>

namespace {

// Parts the folded texts of one line's fields; no folded word holds it,
// since a word is what lies between white space.
constexpr char16_t kFieldBreak = u'\n';

// Letters that keep their stroke or ligature after the decomposition, as the
// case folding leaves them.
void appendSpelt(QString &out, char16_t c) {
    switch (c) {
    case u'\u00DF':
        out += QLatin1String("ss");
        return; // ß
    case u'\u00F8':
        out += QLatin1Char('o');
        return; // ø
    case u'\u0142':
        out += QLatin1Char('l');
        return; // ł
    case u'\u0111':
        out += QLatin1Char('d');
        return; // đ
    case u'\u00E6':
        out += QLatin1String("ae");
        return; // æ
    case u'\u0153':
        out += QLatin1String("oe");
        return; // œ
    case u'\u00FE':
        out += QLatin1String("th");
        return; // þ
    case u'\u0131':
        out += QLatin1Char('i');
        return; // dotless ı
    default:
        out += QChar(c);
    }
}

bool isMark(char32_t code) {
    const QChar::Category k = QChar::category(code);
    return k == QChar::Mark_NonSpacing || k == QChar::Mark_SpacingCombining ||
           k == QChar::Mark_Enclosing;
}

// One character beyond ASCII, folded. A text folds character by character:
// the case folding is per character, and the decomposition only adds the
// combining marks that are then dropped, so their order does not matter.
QString foldCharacter(char32_t code) {
    // Folded before the decomposition, so that a capital that only folds to a
    // decomposable letter ("İ") loses its mark too.
    const QString decomposed =
        QString::fromUcs4(&code, 1).toCaseFolded().normalized(QString::NormalizationForm_KD);
    QString out;
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed.at(i);
        if (c.isHighSurrogate() && i + 1 < decomposed.size() &&
            decomposed.at(i + 1).isLowSurrogate()) {
            if (!isMark(QChar::surrogateToUcs4(c, decomposed.at(i + 1)))) {
                out += c;
                out += decomposed.at(i + 1);
            }
            ++i;
        } else if (!isMark(c.unicode())) {
            appendSpelt(out, c.unicode());
        }
    }
    // The decomposition can give capitals that were not there before (the
    // compatibility forms of letters such as "ℌ"), so fold once more.
    return out.toCaseFolded();
}

// Appends `text` folded to `out`; `cache` (if any) keeps each character
// beyond ASCII folded once.
void appendFolded(QString &out, QStringView text, QHash<char32_t, QString> *cache) {
    const QChar *chars = text.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A run of ASCII (most titles are nothing else) is lowered straight
        // into place: a fill of 100,000 lines goes through millions of them.
        qsizetype end = i;
        while (end < text.size() && chars[end].unicode() < 0x80)
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            QChar *to = out.data() + at;
            for (; i < end; ++i) {
                const char16_t a = chars[i].unicode();
                *to++ = QChar(a >= u'A' && a <= u'Z' ? char16_t(a + 32) : a);
            }
            if (i == text.size())
                break;
        }
        const char16_t v = chars[i].unicode();
        char32_t code = v;
        if (QChar::isHighSurrogate(v) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            code = QChar::surrogateToUcs4(v, text.at(++i).unicode());
        if (!cache) {
            out += foldCharacter(code);
            continue;
        }
        auto it = cache->constFind(code);
        if (it == cache->constEnd())
            it = cache->insert(code, foldCharacter(code));
        out += *it;
    }
}

} // namespace

QString FoldForFilter(QStringView text) {
    QString out;
    out.reserve(text.size());
    appendFolded(out, text, nullptr);
    return out;
}

QStringList FilterWords(QStringView typed) {
    QStringList words;
    const QString folded = FoldForFilter(typed);
    qsizetype start = -1;
    for (qsizetype i = 0; i <= folded.size(); ++i) {
        const bool space = i == folded.size() || folded.at(i).isSpace();
        if (space && start >= 0) {
            words.append(folded.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return words;
}

bool FilterNarrows(const QStringList &widerWords, const QStringList &narrowerWords) {
    return std::all_of(widerWords.begin(), widerWords.end(), [&](const QString &w) {
        return std::any_of(narrowerWords.begin(), narrowerWords.end(),
                           [&](const QString &n) { return n.contains(w); });
    });
}

void LineFilter::clear() {
    folded_.clear();
    foldedCharacters_.clear();
    starts_.assign(1, 0);
}

void LineFilter::reserve(qsizetype lines, qsizetype characters) {
    starts_.reserve(std::size_t(lines) + 1);
    folded_.reserve(characters);
}

void LineFilter::addLine(std::initializer_list<QStringView> fields) {
    bool first = true;
    for (QStringView field : fields) {
        if (!first)
            folded_ += QChar(kFieldBreak);
        first = false;
        appendFolded(folded_, field, &foldedCharacters_);
    }
    starts_.push_back(folded_.size());
}

bool LineFilter::lineMatches(qsizetype index, const QStringList &words) const {
    const QStringView line = QStringView(folded_).mid(
        starts_[std::size_t(index)], starts_[std::size_t(index) + 1] - starts_[std::size_t(index)]);
    return std::all_of(words.begin(), words.end(),
                       [&](const QString &w) { return line.contains(w); });
}

std::vector<int> LineFilter::shownLines(QStringView typed) const {
    const QStringList words = FilterWords(typed);
    std::vector<int> shown;
    shown.reserve(std::size_t(size()));
    for (qsizetype i = 0; i < size(); ++i)
        if (words.isEmpty() || lineMatches(i, words))
            shown.push_back(int(i));
    return shown;
}

std::vector<int> LineFilter::shownLinesAmong(QStringView typed,
                                             const std::vector<int> &candidates) const {
    const QStringList words = FilterWords(typed);
    std::vector<int> shown;
    shown.reserve(candidates.size());
    for (int i : candidates)
        if (i >= 0 && i < size() && (words.isEmpty() || lineMatches(i, words)))
            shown.push_back(i);
    return shown;
}

LineFilter &TypedLineFilter::editLines() {
    answered_ = false;
    lastWords_.clear();
    last_.clear();
    return lines_;
}

const std::vector<int> &TypedLineFilter::shownLines(QStringView typed) {
    const QStringList words = FilterWords(typed);
    if (answered_ && words == lastWords_)
        return last_;
    last_ = answered_ && FilterNarrows(lastWords_, words) ? lines_.shownLinesAmong(typed, last_)
                                                          : lines_.shownLines(typed);
    lastWords_ = words;
    answered_ = true;
    return last_;
}
