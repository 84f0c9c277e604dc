#pragma once
#include <optional>
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

// What the daily panel shows where its claim buttons were.
struct nextGiftState {
    bool shown = false;  // the buttons are hidden and a claim date is stored
    bool ready = false;  // the next gift's date has come (the panel offers it once opened again)
    int secondsLeft = 0; // to the midnight after the stored claim date, rounded up
};

// The next gift comes at the midnight after the stored claim date: today's
// midnight after a claim today, later when the clock was set back.
nextGiftState decideNextGift(bool buttonsShown, const std::optional<engine::DateTime>& lastClaim,
                             const engine::DateTime& now);

// The line under the day cards while the claim buttons are hidden: "NEXT GIFT
// IN" over the time to the next gift on the game's clock. It never touches the
// calendar's state: when the next date comes while the panel is open it says
// so, and the panel's own checks offer the gift when it is opened again.
// Sits beside `eventDaily` on the panel's root and reads its `parentBtn`.
class dailyNextGift : public engine::Component {
public:
    engine::Ref<engine::GameObject> lineNextGift; // hidden while the buttons show
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtTime;
    engine::StringId strWait{"daily.nextGiftIn"};
    engine::StringId strReady{"daily.ready"};
    engine::StringId strReadyHint{"daily.openAgain"};
    int fontSizeHint = 44; // the hint is longer than a time and takes a smaller size in its place

    void awake() override;

    void onEnable() override;
    void lateUpdate() override;

    static void describe(engine::TypeBuilder<dailyNextGift>& t);

private:
    void refresh();
    int m_shownSeconds = -1; // the time on screen, redrawn on change
    bool m_shownReady = false;
    int m_timeFontSize = 0; // the time's own size, from the prefab
};
