#pragma once

// The program's three HTTP clients by name, for cases run on each of them.
#include "core/http_fetch.h"

enum class Kind { MainIdHTTP1, MainIdHTTP2, SearchIdHTTP1 };

inline VexoHttpClient makeClient(Kind kind) {
    switch (kind) {
    case Kind::MainIdHTTP1:
        return VexoHttpClient::mainIdHTTP1();
    case Kind::MainIdHTTP2:
        return VexoHttpClient::mainIdHTTP2();
    case Kind::SearchIdHTTP1:
        break;
    }
    return VexoHttpClient::searchIdHTTP1();
}
