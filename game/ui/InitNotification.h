#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Keeps one reminder pending while the player is away: scheduled whenever
// the game loses focus or quits, cancelled whenever it comes back. One
// instance lives for the whole run; a copy from a reloaded start scene
// removes itself.
class InitNotification : public engine::Component {
public:
    std::string gameTitle = "Game Title";
    std::string notificationBody = "Notification body";
    int minute = 1;

    static inline engine::InstanceSlot<InitNotification> instance{engine::ClaimStep::WhenCreated, engine::Duplicate::RemoveSelf, engine::Lifetime::AcrossScenes};

    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

    static void describe(engine::TypeBuilder<InitNotification>& t);

private:
    void scheduleReminder();
};
