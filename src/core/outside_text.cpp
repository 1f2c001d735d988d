#include "core/outside_text.h"

#include <vector>

namespace {

enum : char16_t {
    ArabicLetterMark = 0x061C,
    LeftToRightMark = 0x200E,
    RightToLeftMark = 0x200F,
    LineSeparator = 0x2028,
    ParagraphSeparator = 0x2029,
    LeftToRightEmbedding = 0x202A,
    RightToLeftEmbedding = 0x202B,
    PopDirectionalFormatting = 0x202C,
    LeftToRightOverride = 0x202D,
    RightToLeftOverride = 0x202E,
    LeftToRightIsolate = 0x2066,
    RightToLeftIsolate = 0x2067,
    FirstStrongIsolate = 0x2068,
    PopDirectionalIsolate = 0x2069,
};

// C0, DEL, C1 and the two Unicode line breaks: each can end a line somewhere.
bool isControl(char16_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == LineSeparator || c == ParagraphSeparator;
}

bool isBidiControl(char16_t c) {
    return c == ArabicLetterMark || c == LeftToRightMark || c == RightToLeftMark ||
           (c >= LeftToRightEmbedding && c <= RightToLeftOverride) ||
           (c >= LeftToRightIsolate && c <= PopDirectionalIsolate);
}

// Whether a character can change the direction of text beyond itself once
// overrides and unclosed embeddings are gone.
bool turnsDirection(char32_t c) {
    switch (QChar::direction(c)) {
    case QChar::DirR:
    case QChar::DirAL:
    case QChar::DirAN:
    case QChar::DirLRE:
    case QChar::DirRLE:
    case QChar::DirPDF:
    case QChar::DirLRI:
    case QChar::DirRLI:
    case QChar::DirFSI:
    case QChar::DirPDI:
        return true;
    default:
        return false;
    }
}

} // namespace

QString EscapeForLog(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && !isControl(text[i].unicode()) && !isBidiControl(text[i].unicode()))
        ++i;
    if (i == text.size())
        return text.toString();
    QString out = text.left(i).toString();
    out.reserve(text.size() + 16);
    static const char hex[] = "0123456789abcdef";
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (!isControl(c) && !isBidiControl(c)) {
            out += QChar(c);
            continue;
        }
        switch (c) {
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += QLatin1String("\\u");
            for (int shift = 12; shift >= 0; shift -= 4)
                out += QLatin1Char(hex[(c >> shift) & 0xF]);
        }
    }
    return out;
}

QString TextForDesktop(QStringView text) {
    // Controls first: a run of them is one space.
    QString plain;
    plain.reserve(text.size());
    bool inRun = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (isControl(ch.unicode())) {
            if (!inRun)
                plain += QLatin1Char(' ');
            inRun = true;
            continue;
        }
        inRun = false;
        // Half a pair is no character: the desktop gets the replacement one.
        const bool paired = ch.isHighSurrogate()
                                ? i + 1 < text.size() && text[i + 1].isLowSurrogate()
                                : !ch.isLowSurrogate() || (i > 0 && text[i - 1].isHighSurrogate());
        plain += paired ? ch : QChar(QChar::ReplacementCharacter);
    }

    // Then the explicit directions, matched as the bidi algorithm matches
    // them: a PDF closes the innermost embedding or override of the
    // innermost isolate, a PDI that isolate (and whatever is open inside it).
    enum class Kind { Embedding, Override, Isolate };
    struct Open {
        Kind kind;
        qsizetype at;
    };
    std::vector<Open> open;
    std::vector<bool> drop(size_t(plain.size()), false);
    for (qsizetype i = 0; i < plain.size(); ++i) {
        switch (plain[i].unicode()) {
        case LeftToRightEmbedding:
        case RightToLeftEmbedding:
            open.push_back({Kind::Embedding, i});
            break;
        case LeftToRightOverride:
        case RightToLeftOverride:
            // An override shows characters in an order that is not theirs:
            // never wanted in a caption.
            open.push_back({Kind::Override, i});
            drop[size_t(i)] = true;
            break;
        case LeftToRightIsolate:
        case RightToLeftIsolate:
        case FirstStrongIsolate:
            open.push_back({Kind::Isolate, i});
            break;
        case PopDirectionalFormatting:
            if (!open.empty() && open.back().kind != Kind::Isolate) {
                drop[size_t(i)] = open.back().kind == Kind::Override;
                open.pop_back();
            } else {
                drop[size_t(i)] = true;
            }
            break;
        case PopDirectionalIsolate: {
            auto isolate = open.end();
            for (auto it = open.begin(); it != open.end(); ++it)
                if (it->kind == Kind::Isolate)
                    isolate = it;
            if (isolate == open.end()) {
                drop[size_t(i)] = true;
                break;
            }
            for (auto it = isolate + 1; it != open.end(); ++it)
                drop[size_t(it->at)] = true;
            open.erase(isolate, open.end());
            break;
        }
        default:
            break;
        }
    }
    for (const Open &o : open)
        drop[size_t(o.at)] = true;

    QString out;
    out.reserve(plain.size() + 2);
    bool turns = false;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        if (drop[size_t(i)])
            continue;
        const QChar ch = plain[i];
        out += ch;
        if (ch.isHighSurrogate() && i + 1 < plain.size() && plain[i + 1].isLowSurrogate()) {
            out += plain[i + 1];
            turns = turns || turnsDirection(QChar::surrogateToUcs4(ch, plain[i + 1]));
            ++i;
            continue;
        }
        turns = turns || turnsDirection(ch.unicode());
    }
    if (!turns)
        return out;
    return QChar(FirstStrongIsolate) + out + QChar(PopDirectionalIsolate);
}
