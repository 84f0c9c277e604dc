/*
 * Supplies the program's fixed identity and data folder path to the engine, holding no state.
 */
#include "app/AppInfo.h"

#include "engine/store/DataFolder.h"

std::string AppInfo::version() { return BR_VERSION; }

std::filesystem::path AppInfo::dataFolder(const std::optional<std::filesystem::path>& override, bool create) {
    return create ? engine::DataFolder::resolve(kName, override) : engine::DataFolder::locate(kName, override);
}

engine::ServiceSettings AppInfo::serviceSettings() {
    // The data folder, advert outcome and URL launching are left for Application's constructor to
    // set.
    engine::ServiceSettings s;
    s.applicationId = kApplicationId;
    s.advertiser = kAdvertiser;
    s.ratePage = kRatePage;
    return s;
}
