#include "veetle/listing_repair.h"

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr std::string_view kEscapedReplacement = "\\uFFFD";

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The code unit of the escape "\uXXXX" at `at`, or -1 when there is none.
int escapedUnit(std::string_view s, size_t at) {
    if (at + 6 > s.size() || s[at] != '\\' || s[at + 1] != 'u')
        return -1;
    int unit = 0;
    for (size_t i = at + 2; i < at + 6; ++i) {
        if (!isHex(s[i]))
            return -1;
        const char c = s[i];
        unit = unit * 16 + (c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
    }
    return unit;
}

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

// How many bytes of the UTF-8 sequence at `at` are well formed (Unicode's
// table of well-formed byte sequences), and whether they make a whole
// character.
size_t wellFormed(std::string_view s, size_t at, bool &whole) {
    const auto lead = static_cast<unsigned char>(s[at]);
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        whole = false;
        return 1;
    }
    size_t n = 1;
    while (
        n < length && at + n < s.size() &&
        inRange(static_cast<unsigned char>(s[at + n]), n == 1 ? low : 0x80, n == 1 ? high : 0xBF))
        ++n;
    whole = n == length;
    return n;
}

} // namespace

bool RepairListingText(std::string_view in, std::string &out) {
    std::string repaired;
    bool changed = false;
    size_t i = 0;
    while (i < in.size()) {
        const auto c = static_cast<unsigned char>(in[i]);
        if (c == '\\') {
            const int unit = escapedUnit(in, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const int next = escapedUnit(in, i + 6);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    repaired.append(in.substr(i, 12));
                    i += 12;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) {
                repaired.append(kEscapedReplacement);
                changed = true;
                i += 6;
                continue;
            }
            // Any other escape: the backslash and what it escapes (a byte
            // that is not ASCII is looked at on its own).
            repaired.push_back('\\');
            ++i;
            if (i < in.size() && static_cast<unsigned char>(in[i]) < 0x80)
                repaired.push_back(in[i++]);
            continue;
        }
        if (c < 0x80) {
            repaired.push_back(char(c));
            ++i;
            continue;
        }
        bool whole = false;
        const size_t n = wellFormed(in, i, whole);
        if (whole) {
            repaired.append(in.substr(i, n));
        } else {
            repaired.append(kReplacement);
            changed = true;
        }
        i += n;
    }
    if (changed)
        out = std::move(repaired);
    return changed;
}
