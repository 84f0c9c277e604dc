#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

// Keeps one reminder pending while the player is away: scheduled whenever
// the game loses focus or quits, cancelled whenever it comes back. Its title
// and body come from the string tables in the language shown when it is
// scheduled; a language switch while one is pending schedules it again, due
// at the same moment, in the new language. One instance lives for the whole
// run; a copy from a reloaded start scene removes itself.
class InitNotification : public engine::Component {
public:
    engine::StringId titleId{"reminder.title"};
    engine::StringId bodyId{"reminder.body"};
    int minute = 1;

    static inline engine::InstanceSlot<InitNotification> instance{engine::ClaimStep::WhenCreated, engine::Duplicate::RemoveSelf, engine::Lifetime::AcrossScenes};

    void awake() override;
    void start() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;
    void onDestroy() override;

    static void describe(engine::TypeBuilder<InitNotification>& t);

private:
    void scheduleReminder();
    void languageChanged();
};
