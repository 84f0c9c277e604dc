#pragma once
#include <array>
#include <string_view>

// The buildings of the construction scene.
enum class typeConstruction {
    Castle = 0,
    Market = 1,
    Bank = 2,
    Gate = 3,
    Barrack = 4,
    Library = 5,
    Lake = 6,
};

constexpr int kTypeConstructionCount = 7;

// Names as content files and reports write them, by value.
constexpr std::array<std::string_view, kTypeConstructionCount> kTypeConstructionNames = {
    "Castle", "Market", "Bank", "Gate", "Barrack", "Library", "Lake"};

// The value's name; "" outside the enumeration.
constexpr std::string_view typeConstructionName(typeConstruction t) {
    const int i = static_cast<int>(t);
    return i >= 0 && i < kTypeConstructionCount ? kTypeConstructionNames[static_cast<size_t>(i)] : std::string_view{};
}
