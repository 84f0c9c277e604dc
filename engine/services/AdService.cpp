/*
 * Gives "rewarded" for Rewarded and "interstitial" for any other kind.
 */
#include "engine/services/AdService.h"

namespace engine {
const char* adKindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }
}
