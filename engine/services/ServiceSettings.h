#pragma once
#include <filesystem>
#include <string>

#include "engine/services/AdService.h"

namespace engine {

// How the application sets up its services at start.
struct ServiceSettings {
    static constexpr const char* kDefaultApplicationId = "com.bannerroad.game";

    // Where analytics.jsonl and notifications.json live; empty: nothing is kept on disk.
    std::filesystem::path dataDir;
    std::string applicationId = kDefaultApplicationId;
    // Headless runs: Complete or Cancel (--ads); the desktop: Interactive, with a presenter.
    AdOutcome adOutcome = AdOutcome::Complete;
    std::string advertiser = "Banner Road Sponsors";
    double rewardedSeconds = 5;
    double interstitialSeconds = 3;
    // The desktop starts the system's opener for store pages; otherwise they are only journaled.
    bool launchUrls = false;
};

} // namespace engine
