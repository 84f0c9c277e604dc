#pragma once
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/core/Wallet.h"
#include "game/core/infoPlayer.h"
#include "game/core/infoPower.h"

inline void setText(const engine::Ref<engine::Text>& t, const std::string& s) {
    if (auto* p = t.get()) p->text = s;
}

// The income bonus row shows only while it has coins left to move into the
// total: "+0" beside a total that already holds the bonus reads as a loss.
inline void showBonusRow(const engine::Ref<engine::GameObject>& row, float left) {
    if (auto* r = row.get()) r->setActive(left > 0);
}

// Numbers as the result panels print them: a whole float without a decimal
// part ("50"), anything else with up to seven significant digits ("50.5").
inline std::string plainNumber(float v) {
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e9f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
        return std::string(buf) == "-0" ? "0" : buf;
    }
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// One frame of a result panel's count-up: `left` falls by `step` while the
// total rises from `base`; the last frame lands exactly on base + `all`.
inline void countUpFrame(float& left, float& shown, float step, float base, float all,
                         const engine::Ref<engine::Text>& txtPlus, const engine::Ref<engine::Text>& txtAll) {
    if (left > std::ceil(step)) {
        left -= step;
        setText(txtPlus, plainNumber(std::ceil(left)));
        shown += step;
        setText(txtAll, plainNumber(std::ceil(base + shown)));
    } else {
        left = 0;
        setText(txtPlus, "0");
        setText(txtAll, plainNumber(std::ceil(base + all)));
    }
}

// The payout both result panels make as they open: shown, and paid at once,
// before any count-up runs (closing the game now loses nothing).
template <class Panel>
void payResult(Panel& p) {
    const float plus = infoPower::incomePlus(p.cointGift, p.raitoPlus, infoPlayer::levelUpMoney);
    p.allCoint = static_cast<int>(p.cointGift + plus);
    // The bonus shown is the one paid, so the count-up ends on the coins received.
    const float bonus = static_cast<float>(p.allCoint) - p.cointGift;
    setText(p.txtCointPlus, plainNumber(bonus));
    setText(p.txtCointAll, plainNumber(p.cointGift));
    showBonusRow(p.rowPlus, bonus);
    setText(p.txtClaimX, "+" + std::to_string(p.claimX * p.allCoint));
    wallet::credit(p.allCoint);
}

// The rest of the multiplied payout, once its video was watched to the end.
template <class Panel>
void payClaimX(Panel& p) {
    setText(p.txtCointAll, std::to_string(p.claimX * p.allCoint));
    wallet::credit(p.allCoint * (p.claimX - 1));
}
