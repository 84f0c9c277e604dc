#pragma once
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/RuleReport.h"
#include "engine/core/EnumNames.h"

namespace engine {

// The rule "one row per kind" of a table looked up by kind: every value of
// `kinds` needs a row in `rows` (whose kind `kindOf(row)` gives), else
// showing, playing or pricing that kind finds nothing. A second row of a kind
// is allowed (look-ups take the first). `why` is added to the message.
// A part of a name table (std::span(table).subspan(1)) asks for those kinds only.
template <class Row, class E, class KindOf>
void requireRowPerKind(RuleReport& report, std::string_view field, const std::vector<Row>& rows,
                       std::span<const EnumName<E>> kinds, KindOf kindOf, std::string_view why = {}) {
    for (const auto& kind : kinds) {
        bool found = false;
        for (const auto& row : rows)
            if (kindOf(row) == kind.value) {
                found = true;
                break;
            }
        if (found) continue;
        std::string message = std::string("no row for ") + kind.name;
        if (!why.empty()) message.append(": ").append(why);
        report.fail(field, std::move(message));
    }
}

template <class Row, class E, size_t N, class KindOf>
void requireRowPerKind(RuleReport& report, std::string_view field, const std::vector<Row>& rows,
                       const EnumName<E> (&kinds)[N], KindOf kindOf, std::string_view why = {}) {
    requireRowPerKind(report, field, rows, std::span<const EnumName<E>>(kinds), kindOf, why);
}

} // namespace engine
