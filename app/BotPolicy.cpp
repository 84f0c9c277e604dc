#include "app/BotPolicy.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

std::string lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool has(const std::string& path, const char* word) { return path.find(word) != std::string::npos; }

// The last part of a path: the button's own name.
std::string leaf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool isVideoButton(const std::string& lowPath) {
    const std::string n = leaf(lowPath);
    return has(n, "claimx") || has(n, "video") || has(n, "getit") || has(n, "x3") || has(n, "morekey") ||
           has(n, "extrakey");
}

// Higher is better; 0 never pressed.
int score(panelType screen, const std::string& path, bool video) {
    const std::string p = lower(path);
    const std::string n = leaf(p);
    // Pop-ups inside a result panel come first: they cover its buttons.
    if (has(p, "panelrate")) return n == "star5" ? 100 : (has(n, "close") ? 10 : 0);
    if (has(p, "panelgiftprocess")) return n == "btnclaim" ? 100 : (has(n, "close") ? 10 : 0);
    switch (screen) {
    case panelType::PanelWin:
    case panelType::PanelLose:
        if (n == "btnclaimx") return video ? 90 : 0;
        if (n == "btnnext" || n == "buttonreplay") return 50;
        return 0;
    case panelType::PanelDaily:
        if (n == "btnclaimx") return video ? 90 : 0;
        if (n == "btnclaim") return 80;
        if (has(n, "close")) return 10;
        return 0;
    case panelType::PanelGiftBox:
        // The box opens only for a video: a player who took it wants it opened.
        if (has(n, "getit")) return 90;
        if (has(n, "continue") || has(n, "close")) return 20;
        return 0;
    default: break;
    }
    // The other screens by their buttons' words: what pays first (a free spin,
    // a chest), then the way on, then closing; a video only when wanted.
    if (isVideoButton(p)) return video ? 60 : 0;
    int best = 0;
    for (auto [w, s] : {std::pair{"spin", 80}, {"chest", 80}, {"claim", 70}, {"open", 70}, {"get", 60},
                        {"next", 40}, {"continue", 40}, {"replay", 40}, {"close", 20}, {"skip", 10}})
        if (has(n, w)) best = std::max(best, s);
    return best;
}

} // namespace

std::optional<productUpgrade> BotPolicy::chooseUpgrade(const std::vector<UpgradeCard>& cards) {
    const UpgradeCard* best = nullptr;
    for (const UpgradeCard& c : cards) {
        if (!c.affordable || c.price < 0) continue;
        // Cards come in any order: ties go to the lower kind (damage, armour, income).
        if (!best || c.price < best->price || (c.price == best->price && c.kind < best->kind)) best = &c;
    }
    if (!best) return std::nullopt;
    return best->kind;
}

std::optional<productUpgrade> BotPolicy::chooseVideoUpgrade(const std::vector<UpgradeCard>& cards) {
    const UpgradeCard* best = nullptr;
    auto hitPoints = [](const UpgradeCard& c) { return c.kind != productUpgrade::Monney; };
    for (const UpgradeCard& c : cards) {
        if (c.affordable) return std::nullopt;
        if (!c.video) continue;
        if (!best || (hitPoints(c) && !hitPoints(*best)) ||
            (hitPoints(c) == hitPoints(*best) && (c.price < best->price || (c.price == best->price && c.kind < best->kind))))
            best = &c;
    }
    if (!best) return std::nullopt;
    return best->kind;
}

int BotPolicy::pickButton(panelType screen, const std::vector<std::string>& names, bool video) {
    int best = -1, bestScore = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        const int s = score(screen, names[i], video);
        if (s > bestScore) best = static_cast<int>(i), bestScore = s;
    }
    return best;
}

std::optional<int> BotPolicy::chooseShopCard(const std::vector<ShopCard>& cards, int coins, int reserve) {
    const ShopCard* best = nullptr;
    for (const ShopCard& c : cards) {
        if (c.owned || c.price <= 0 || coins - c.price < reserve) continue;
        if (!best || c.price < best->price) best = &c;
    }
    if (!best) return std::nullopt;
    return best->id;
}

float BotPolicy::laneCost(float lane, const Crowd& crowd, const Track& track) {
    const float front = crowd.z + crowd.front;
    // The part of the road the crowd covers on its way to the lane, for a box
    // this far ahead; its width in [lo, hi]; false when the box is behind or too far.
    auto corridor = [&](const Box& b, float& dz, float& lo, float& hi) {
        if (b.maxZ < crowd.z - crowd.rear || b.minZ > front + kLookAhead) return false;
        dz = std::max(0.0f, b.minZ - front);
        const bool crossing = dz < kReach;
        // No member gets past the roadside walls: what stands beyond them
        // (a door trap's doors, parked open in the walls) is out of reach.
        lo = std::max((crossing ? std::min(crowd.x, lane) : lane) - crowd.left, -kRoadHalfWidth);
        hi = std::min((crossing ? std::max(crowd.x, lane) : lane) + crowd.right, kRoadHalfWidth);
        return b.maxX >= lo && b.minX <= hi;
    };
    float total = 0, lure = 0, dz = 0, lo = 0, hi = 0;
    for (const Box& b : track.danger)
        if (corridor(b, dz, lo, hi)) {
            // Grazing a danger still costs the members on that side, so even
            // a small overlap counts half; the share is of the crowd's own
            // width (a sideways sweep is not safer for being wide).
            const float covered = std::min(b.maxX, hi) - std::max(b.minX, lo);
            const float near = 1.0f - dz / kLookAhead;
            const float share = std::min(1.0f, covered / std::max(0.1f, crowd.left + crowd.right));
            total += b.weight * (30.0f + 170.0f * near * near) * (0.5f + 0.5f * share);
        }
    for (const Box& b : track.wanted)
        if (corridor(b, dz, lo, hi)) total -= 30.0f;
    for (const Box& b : track.lures)
        if (corridor(b, dz, lo, hi)) lure += 2.0f;
    return total - std::min(lure, 10.0f);
}

float BotPolicy::chooseLane(const Crowd& crowd, const Track& track, float held, float lean) {
    constexpr float kSwitchMargin = 6.0f;
    std::array<float, kLanes.size()> costs{};
    bool anything = false;
    for (size_t i = 0; i < kLanes.size(); ++i)
        costs[i] = laneCost(kLanes[i], crowd, track), anything = anything || costs[i] != 0.0f;
    if (!anything) return kNoLane;
    float lane = held, best = held <= kNoLane ? 1e9f : laneCost(held, crowd, track) + lean * held;
    for (size_t i = 0; i < kLanes.size(); ++i) {
        const float l = kLanes[i], c = costs[i] + lean * l;
        if (c < best - kSwitchMargin || (c < best && std::abs(l - crowd.x) < std::abs(lane - crowd.x))) best = c, lane = l;
    }
    return lane;
}
