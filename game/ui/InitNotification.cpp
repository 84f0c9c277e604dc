#include "game/ui/InitNotification.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

void InitNotification::describe(engine::TypeBuilder<InitNotification>& t) {
    t.field("gameTitle", &InitNotification::gameTitle)
        .field("notificationBody", &InitNotification::notificationBody)
        .field("minute", &InitNotification::minute);
}

void InitNotification::awake() {
    engine::claimInstance(instance, this);
}

void InitNotification::start() { world().system<engine::Services>().notifications().initialize(true); }

void InitNotification::onApplicationFocus(bool focused) {
    if (focused)
        world().system<engine::Services>().notifications().initialize(true);
    else
        scheduleReminder();
}

void InitNotification::onApplicationQuit() { scheduleReminder(); }

void InitNotification::scheduleReminder() {
    // 0 hours, `minute` minutes, 0 seconds from now.
    const double delay = 0 * 3600.0 + minute * 60.0 + 0;
    world().system<engine::Services>().notifications().schedule(gameTitle, notificationBody, delay, "icon_0", "icon_1",
                                                                "From Notification");
}
