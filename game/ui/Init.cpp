#include "game/ui/Init.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

void Init::awake() {
    auto& services = world().system<engine::Services>();
    services.ads().initialize();
    // The completion runs on the analytics worker thread: it may touch only
    // the analytics service and the log, never game state.
    engine::AnalyticsService* analytics = &services.analytics();
    analytics->checkDependencies([analytics](int status) {
        analytics->setCollectionEnabled(true);
        if (status != engine::AnalyticsService::Available)
            engine::Log::error("Could not resolve all analytics dependencies: status " + std::to_string(status));
    });
}
