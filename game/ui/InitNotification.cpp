/*
 * Turns focus, quit and language events into calls on the notification service. Losing focus or
 * quitting schedules the reminder, and starting or regaining focus initializes the service again,
 * which clears what was pending. Text is looked up at scheduling time, so a language change has to
 * rebuild the reminders already handed over.
 */
#include "game/ui/InitNotification.h"

#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "engine/ui/Strings.h"

void InitNotification::describe(engine::TypeBuilder<InitNotification>& t) {
    t.field("titleId", &InitNotification::titleId)
        .field("bodyId", &InitNotification::bodyId)
        .field("minute", &InitNotification::minute);
}

void InitNotification::awake() {
    engine::claimInstance(instance, this);
    // A removed duplicate never listens: only the holder reschedules.
    if (instance.get() == this) world().system<engine::Localization>().changed.add([this] { languageChanged(); }, this);
}

void InitNotification::onDestroy() {
    // Uses findSystem and checks the result, since the localization system may already be gone
    // when this component is destroyed.
    if (auto* loc = world().findSystem<engine::Localization>()) loc->changed.removeOwner(this);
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
    // With `minute` at 1 the delay is 60 seconds, counted from this call.
    const auto& loc = world().system<engine::Localization>();
    world().system<engine::Services>().notifications().schedule(loc.text(titleId.name), loc.text(bodyId.name), delay, "icon_0",
                                                                "icon_1", "From Notification");
}

void InitNotification::languageChanged() {
    // The service cancels only all at once; every pending reminder is this component's.
    engine::NotificationService& n = world().system<engine::Services>().notifications();
    // Must be a copy: initialize(true) below empties the service's list, and the loop still needs
    // the old entries.
    const std::vector<engine::Notification> pending = n.pending();
    if (pending.empty()) return;
    // Read once, so that all remaining times are measured from the same moment.
    const engine::DateTime now = world().clock().now();
    n.initialize(true);
    const auto& loc = world().system<engine::Localization>();
    for (const engine::Notification& r : pending) {
        // A 60-second reminder switched after 20 seconds is scheduled again with 40 left, which
        // keeps its due time.
        const double left = r.dueAt.secondsSince(now);
        if (left <= 0) continue; // shown already: initialize dropped it as shown
        n.schedule(loc.text(titleId.name), loc.text(bodyId.name), left, r.smallIcon, r.largeIcon, r.customData);
    }
}
