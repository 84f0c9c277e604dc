#include "game/meta/hatDraw.h"

#include <algorithm>

std::vector<int> eligibleHats(const std::vector<menuProduct>& hats, const std::vector<int>& open, int level) {
    std::vector<int> out;
    for (const menuProduct& row : hats) {
        if (row.isPreOwned || row.indexDaily != 0 || row.levelOpenItem > level) continue;
        if (std::find(open.begin(), open.end(), row.id) != open.end()) continue;
        out.push_back(row.id);
    }
    return out;
}

std::optional<int> indexhatRandom(engine::Random& random, const std::vector<menuProduct>& hats,
                                  const std::vector<int>& open, int level, std::vector<int>* candidates) {
    std::vector<int> ids = eligibleHats(hats, open, level);
    if (candidates) *candidates = ids;
    if (ids.empty()) return std::nullopt;
    return ids[static_cast<size_t>(random.range(0, static_cast<int>(ids.size())))];
}
