#include "veetle/veetle_numbers.h"

#include <algorithm>
#include <string>

qint32 Low32Bits(std::string_view token) {
    const bool negative = !token.empty() && token.front() == '-';
    if (negative)
        token.remove_prefix(1);
    std::string digits;
    qint64 exponent = 0;
    size_t i = 0;
    while (i < token.size() && token[i] >= '0' && token[i] <= '9')
        digits += token[i++];
    const qint64 whole = qint64(digits.size());
    if (i < token.size() && token[i] == '.')
        for (++i; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i)
            digits += token[i];
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        ++i;
        const bool down = i < token.size() && token[i] == '-';
        if (i < token.size() && (token[i] == '+' || token[i] == '-'))
            ++i;
        for (; i < token.size(); ++i) // beyond any length a document can have
            exponent = std::min<qint64>(exponent * 10 + (token[i] - '0'), qint64(1) << 40);
        if (down)
            exponent = -exponent;
    }
    // The digits before the decimal point, once the exponent has moved it.
    const qint64 point = whole + exponent;
    quint32 value = 0;
    for (qint64 k = 0; k < point && k < qint64(digits.size()); ++k)
        value = value * 10u + quint32(digits[size_t(k)] - '0');
    // Ten to the 32nd is a multiple of two to the 32nd: further zeros leave
    // nothing of the low bits.
    for (qint64 zeros = point - qint64(digits.size()); zeros > 0 && value != 0; --zeros)
        value = zeros >= 32 ? 0 : value * 10u;
    return qint32(negative ? 0u - value : value);
}
