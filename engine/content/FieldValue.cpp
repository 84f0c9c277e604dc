/*
 * Finds struct members by the address of their FieldInfo and lays overrides over decoded values,
 * recursing where both are rows.
 */
#include "engine/content/FieldValue.h"

#include <algorithm>

namespace engine {

const FieldValue* FieldValue::member(const FieldInfo* which) const {
    for (auto& m : items)
        if (m.field == which) return &m;
    return nullptr;
}

void FieldValue::merge(const FieldValue& over) {
    if (kind != FieldKind::Struct || over.kind != FieldKind::Struct) {
        // The assignment replaces field too, so the old one returns if the override has none.
        const FieldInfo* keep = field;
        *this = over;
        if (!field) field = keep;
        return;
    }
    for (auto& m : over.items) {
        auto it = std::find_if(items.begin(), items.end(), [&](const FieldValue& x) { return x.field == m.field; });
        if (it == items.end()) items.push_back(m);
        else it->merge(m);
    }
}

} // namespace engine
