#pragma once
#include <filesystem>
#include <string>

#include "engine/services/AdService.h"

namespace engine {

// How the application sets up its services at start. The product's own
// values (its application id, the advertiser's name) come from the application.
struct ServiceSettings {
    // Where analytics.jsonl and notifications.json live; empty: nothing is kept on disk.
    std::filesystem::path dataDir;
    // Names the store page; empty: there is none to open.
    std::string applicationId;
    // The product's own https page for ratings, opened instead of the store
    // scheme where no store app answers it (the desktop, the browser); empty: none.
    std::string ratePage;
    // Headless runs: Complete or Cancel (--ads); the desktop: Interactive, with a presenter.
    AdOutcome adOutcome = AdOutcome::Complete;
    std::string advertiser = "Local sponsor";
    double rewardedSeconds = 5;
    double interstitialSeconds = 3;
    // The desktop starts the system's opener for store pages; otherwise they are only journaled.
    bool launchUrls = false;
};

} // namespace engine
