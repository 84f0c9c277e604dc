/*
 * Adds through profile::add, so the balance is clamped and stored before any counter redraws.
 */
#include "game/core/Wallet.h"

#include "game/core/Profile.h"
#include "game/core/infoPlayer.h"

namespace wallet {

void credit(int coins, Redraw redraw) {
    profile::add(infoPlayer::cointPlayer, coins);
    if (redraw == Redraw::Now) counters.invoke();
}

} // namespace wallet
