#pragma once

#include <QtGlobal>

#include <string_view>

// The low 32 bits of a JSON number token's integer part (its value cut
// toward zero), in two's complement: what a 32-bit field of the Veetle
// listing keeps of any number, however it is written ("1e19",
// "10000000000000000000" and "1.0e19" alike).
qint32 Low32Bits(std::string_view token);
