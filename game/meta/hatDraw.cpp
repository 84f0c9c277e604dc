/*
 * Picks a random hat the player can still win, and fills or clears the prize display.
 * indexhatRandom filters the catalogue through eligibleHats and draws one id from the result;
 * showHatPrize and hideHatCaption work only on the widgets they are given.
 */
#include "game/meta/hatDraw.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

std::vector<int> eligibleHats(const std::vector<menuProduct>& hats, const std::vector<int>& open, int level) {
    std::vector<int> out;
    for (const menuProduct& row : hats) {
        // The level bound is inclusive: a hat with levelOpenItem 5 passes at level 5 but not at 4.
        if (row.isPreOwned || row.indexDaily != 0 || row.levelOpenItem > level) continue;
        if (std::find(open.begin(), open.end(), row.id) != open.end()) continue;
        out.push_back(row.id);
    }
    return out;
}

std::optional<int> indexhatRandom(engine::Random& random, const std::vector<menuProduct>& hats,
                                  const std::vector<int>& open, int level, std::vector<int>* candidates) {
    std::vector<int> ids = eligibleHats(hats, open, level);
    // Filled before the empty check, so the caller's list is replaced even when no hat is left to
    // draw.
    if (candidates) *candidates = ids;
    if (ids.empty()) return std::nullopt;
    return ids[static_cast<size_t>(random.range(0, static_cast<int>(ids.size())))];
}

void showHatPrize(const menuProduct& hat, engine::Image* icon, engine::Text* amount, engine::GameObject* caption,
                  engine::Text* name) {
    if (icon) icon->sprite = hat.sprIcon;
    if (amount) amount->text.clear();
    if (caption) caption->setActive(true);
    if (name) name->showText(hat.nameItem);
}

void hideHatCaption(engine::GameObject* caption, engine::Text* name) {
    if (caption) caption->setActive(false);
    if (name) name->text.clear();
}
