#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/construction/typeConstruction.h"

// Idle coins: the built buildings fill a store beside the castle, one
// production step every minutesGiveOneCoin minutes, up to the castle's cap.
// The countdown shows the time left to a full store; a tap on the collect
// point (a collider tagged "getCoinCastle") pays the store out. The time
// away from the scene is credited at the next start from the leaving time
// ("DateQuitUtc", or the local "DateQuit" of older saves) and "TimeQuit";
// time with the game in the background is credited on its return. A full
// store stays full until it is collected.
class buildCastle : public engine::Component {
public:
    static inline engine::InstanceSlot<buildCastle> instance{engine::ClaimStep::WhenFirstEnabled};
    static constexpr const char* kCollectNow = "base.collectNow"; // a string id
    // Shown while the cycle has no length (no production or no step time).
    static constexpr const char* kNoCycle = "--:--";

    typeConstruction type = typeConstruction::Castle; // not used
    engine::Ref<engine::Text> txtTime;
    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Image> imgBar;
    int minutesGiveOneCoin = 1;
    float allHour = 0;
    engine::Ref<engine::GameObject> iconNotiCoin;
    float saveCoinMax = 0;
    int allSeconds = 0;
    int allSecondsNow = 0;
    int allSecondsGiveOneCoin = 0;
    int coinNow = 0;
    float fillOne = 0;
    double timeSpan = 0; // seconds away, 0 if none
    int isCollect = 0;
    // A release this far (screen pixels) from its press was a pan, not a tap.
    float tapSlop = 24.0f;

    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationPause(bool paused) override;
    void onApplicationFocus(bool focused) override;
    void onApplicationQuit() override;

    void countTime();
    void backScene();
    void updateTimeCoin();
    void setTextCoinMax();

    // "d.HH:mm:ss" from a day on, "HH:mm:ss" below.
    static std::string durationText(int seconds);
    // ceil(cap / rate / 60 x 3600): seconds to fill the cap; 0 when the
    // cycle has no length (rate or cap not positive).
    static int cycleSeconds(float cap, float rate);

    static void describe(engine::TypeBuilder<buildCastle>& t);

private:
    float rate() const;
    float cap() const;
    bool producing() const; // the cycle has a length and a step time
    void startCountTime();
    void collect(engine::GameObject& hit);
    void flyCoinsFrom(engine::GameObject& hit);
    void showNoCycle();
    void leave();
    void comeBack();
    void markFull();
    // Real time is accounted up to m_mark plus the world's running time
    // since (m_markRun): a leaving time is never earlier, so a clock set
    // back cannot make the next visit pay for time already counted.
    engine::DateTime accounted() const;
    void markAt(engine::DateTime at);
    engine::DateTime m_mark;
    double m_markRun = 0;
    bool m_paused = false;
    bool m_unfocused = false;
};
