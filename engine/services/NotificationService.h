#pragma once
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

// A reminder waiting to be shown by the system.
struct Notification {
    int id = 0;
    std::string title;
    std::string body;
    double delaySeconds = 0;
    std::string smallIcon;
    std::string largeIcon;
    std::string customData;
    DateTime scheduledAt;
    DateTime dueAt;
};

// Local notifications, shown by the system while the game is away.
class NotificationService {
public:
    virtual ~NotificationService() = default;
    // Reminders already due count as shown; with cancelPending the others are cancelled.
    virtual void initialize(bool cancelPending) = 0;
    // Returns the new reminder's id.
    virtual int schedule(const std::string& title, const std::string& body, double delaySeconds,
                         const std::string& smallIcon, const std::string& largeIcon, const std::string& customData) = 0;
    virtual std::vector<Notification> pending() const = 0;
};

} // namespace engine
