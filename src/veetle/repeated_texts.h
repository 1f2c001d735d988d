#pragma once

#include <QString>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Texts a listing repeats from entry to entry (its few categories, its home
// hosts): each is made once and shared by the records that carry it, which
// spares a hundred thousand records as many allocations, and as many frees
// when the list is replaced.
class RepeatedTexts {
public:
    // The text for `written`; `make` makes it the first time it is seen.
    template <typename Make> QString operator()(std::string_view written, Make make) {
        for (const auto &[seen, made] : made_)
            if (seen == written)
                return made;
        QString made = make();
        // A field that is not repeated after all stops being looked up soon.
        if (made_.size() < kMostKept)
            made_.emplace_back(std::string(written), made);
        return made;
    }

private:
    static constexpr size_t kMostKept = 16;
    std::vector<std::pair<std::string, QString>> made_;
};
