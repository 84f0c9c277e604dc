#pragma once
#include <functional>
#include <string>

namespace engine {

// Usage events. Every method may be called from any thread.
class AnalyticsService {
public:
    // Status of the dependency check: 0 means everything is available.
    enum Status : int { Available = 0, UnavailableStorage = 1 };

    virtual ~AnalyticsService() = default;
    // Checks, on a worker thread, that events can be kept; `done(status)`
    // runs on that worker thread, so it may touch only this service and the log.
    virtual void checkDependencies(std::function<void(int status)> done) = 0;
    virtual void setCollectionEnabled(bool enabled) = 0;
    virtual bool collectionEnabled() const = 0;
    virtual void logEvent(const std::string& name) = 0;
};

} // namespace engine
