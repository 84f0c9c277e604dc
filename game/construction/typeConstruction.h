#pragma once
#include <iterator>
#include <string_view>

#include "engine/core/EnumNames.h"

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

// Names as content files and reports write them.
constexpr engine::EnumName<typeConstruction> kTypeConstructionNames[] = {
    {typeConstruction::Castle, "Castle"},   {typeConstruction::Market, "Market"},   {typeConstruction::Bank, "Bank"},
    {typeConstruction::Gate, "Gate"},       {typeConstruction::Barrack, "Barrack"}, {typeConstruction::Library, "Library"},
    {typeConstruction::Lake, "Lake"},
};
constexpr int kTypeConstructionCount = static_cast<int>(std::size(kTypeConstructionNames));
// Per-building arrays are indexed by the value.
static_assert(engine::enumIsDense(kTypeConstructionNames));

// The value's name; "" outside the enumeration.
constexpr std::string_view typeConstructionName(typeConstruction t) { return engine::enumName(kTypeConstructionNames, t); }
