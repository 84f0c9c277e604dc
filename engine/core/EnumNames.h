#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// One value of an enumeration and its name as content files and reports
// write it. A table of these sits beside each enumeration; its count, its
// names and its registration all come from that one table.
template <class E>
struct EnumName {
    E value;
    const char* name;
};

// The name of `value`; "" when the table does not hold it.
template <class E, size_t N>
constexpr const char* enumName(const EnumName<E> (&table)[N], E value) {
    for (const auto& row : table)
        if (row.value == value) return row.name;
    return "";
}

// The value named `name`; false (and `out` unchanged) when none is.
template <class E, size_t N>
constexpr bool enumFromName(const EnumName<E> (&table)[N], std::string_view name, E& out) {
    for (const auto& row : table)
        if (name == row.name) {
            out = row.value;
            return true;
        }
    return false;
}

// True when the table lists the values 0, 1, 2 ... in order, so a value
// can index an array of the table's size.
template <class E, size_t N>
constexpr bool enumIsDense(const EnumName<E> (&table)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (static_cast<size_t>(table[i].value) != i) return false;
    return true;
}

} // namespace engine
