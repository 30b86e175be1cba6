#pragma once
// Reading a record list by a 1-based counter: a counter the list does not reach gives no entry, so
// a short list costs a purchase, never a read past its end.
#include <cstdint>
#include <optional>
#include <vector>

namespace game {

inline std::optional<float> EntryAt(const std::vector<float>& list, int32_t counter) {
    if (counter < 1 || size_t(counter) > list.size())
        return std::nullopt;
    return list[size_t(counter - 1)];
}

}  // namespace game
