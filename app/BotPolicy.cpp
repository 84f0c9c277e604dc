#include "app/BotPolicy.h"

#include <algorithm>
#include <cctype>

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
