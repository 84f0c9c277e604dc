#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/content/RuleReport.h"
#include "engine/content/TypeInfo.h"

namespace engine {

struct FieldValue;
class RefResolver;

// Field values in memory, reached through their type descriptions.
class FieldMemory {
public:
    // Writes a decoded value into a field of `type`. References go through
    // `refs`; without one they are left as they are.
    static void apply(const FieldValue& value, const TypeInfo& type, void* dst, RefResolver* refs);

    // Copies a value of `type`; every referenced object passes through `remap`
    // (which returns its argument for targets that stay).
    static void copy(const TypeInfo& type, const void* src, void* dst, const std::function<Object*(Object*)>& remap);

    // Runs the data rules of `type` (a described row) and of every row
    // inside the value; each failure's field is prefixed with `path`.
    static void checkRules(const TypeInfo& type, const void* value, const std::string& path,
                           std::vector<RuleReport::Failure>& out);
};

} // namespace engine
