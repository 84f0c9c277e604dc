#pragma once
#include <string>

#include "engine/core/Log.h"

// The line every rewarded-video callback writes first, whatever the outcome.
inline void logRewardClosed(const std::string& advertiser, bool completed) {
    engine::Log::info("Closed rewarded from: " + advertiser + " -> Completed " + (completed ? "True" : "False"));
}
