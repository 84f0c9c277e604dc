#pragma once
#include <cstring>
#include <type_traits>

namespace engine {

// Equal bit for bit: unlike ==, a signed zero or a NaN counts as a change,
// so a cache keyed on it never skips a write that would alter a bit.
template <class T>
bool sameBits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace engine
