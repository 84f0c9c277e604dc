#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RewardedVideo.h"

// One segment of the wheel: coins, or a random hat when cointGift is below 1.
struct dataSpin {
    int cointGift = 0;
    float ratioLucky = 0; // chance in percent
    float cornerGift = 0; // wheel rotation (degrees) that puts this segment under the pointer
    engine::SpriteName icon;

    static void describe(engine::TypeBuilder<dataSpin>& t) {
        t.field("cointGift", &dataSpin::cointGift)
            .field("ratioLucky", &dataSpin::ratioLucky)
            .field("cornerGift", &dataSpin::cornerGift)
            .field("icon", &dataSpin::icon);
    }
};

// The weighted draw of the wheel: the first segment whose running sum of
// weights passes r (0 to 99); segment 0 when none does. `sum` receives the
// last running sum.
int drawSpinSegment(const std::vector<dataSpin>& segments, int r, float* sum = nullptr);
// The wheel's z rotation at the end of a spin that lands on `segment`.
float spinEndAngle(const dataSpin& segment, float allRound);
// The countdown text: t + 1 seconds as "mm:ss" (never below "00:00").
std::string spinTimeText(float t);
// A stored wait read back: outside 0 to the full wait (or not a number) it
// cannot come from the countdown, so it is clamped (the full wait for NaN).
float clampSpinWait(float stored, float full);

// The lucky spin: a free spin after a stored wait of running game time, or a
// spin for a video; the wheel turns 8 s to a weighted segment and pays it.
// The component's object stays active; its child 0 is the pop-up.
class eventSpin : public engine::Component {
public:
    std::vector<dataSpin> listDataSpin;
    std::vector<engine::Ref<engine::Text>> txtGift;
    engine::Ref<engine::GameObject> imgCircleSpin;
    engine::Ref<engine::GameObject> parentSpin;
    engine::Ref<engine::Image> iconReward;
    engine::Ref<engine::Text> txtReward;
    float allRound = 5;
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<engine::GameObject> lightReward;
    float sum = 0;
    std::string strPlus;
    std::string strEmpty;
    engine::Ref<engine::Button> btnClose;
    engine::Ref<engine::Button> btnSpin;
    engine::Ref<engine::Image> imgButton;
    engine::SpriteName sprSpinFree;
    engine::SpriteName sprSpinVideo;
    engine::SpriteName sprNotSpin;
    float timeCount = 600;
    float timeRemaining = 0;
    engine::Ref<engine::Text> txtTime;
    int isSpinReward = 0;
    std::vector<int> listIdHatRandom;
    bool isSpinWithVideo = false;
    bool isSpining = false;
    engine::Ref<engine::GameObject> titleFreeSpin;
    // The wait shown on the main panel's spin button too, so the player sees
    // when the next free spin comes without opening the wheel.
    engine::Ref<engine::GameObject> titleTimeMain;
    engine::Ref<engine::Text> txtTimeMain;
    // The caption of a hat prize: what was won, by name.
    engine::Ref<engine::GameObject> titleHatReward;
    engine::Ref<engine::Text> txtHatReward;

    static constexpr float kTurnSeconds = 8.0f;
    static constexpr float kRewardSeconds = 3.0f;

    void onEnable() override;
    void start() override;
    void update() override;
    void onApplicationPause(bool paused) override;
    void onApplicationQuit() override;
    // The run scene unloading (a visit to the base map): the wait runs on
    // from where it was when the scene comes back.
    void onDestroy() override;

    void eventOpenClose(bool isOpen);
    void clickSpin();
    void CompleteMethod(bool completed, std::string advertiser);

    void loadGift();
    void updateBtnSpin();
    void spinLucky();
    int resultLucky();
    void showReward(int indexReward);
    void hideReward();
    void eventResetRunTimeOnline();
    void countDownTimeOnline();
    void DisplayTime(float timeToDisplay);

    bool isOpen() const;
    bool isWaitingVideo() const { return m_video.waiting(); }
    // The segment the turning wheel will stop on; -1 when it is not turning.
    int pendingSegment() const { return m_pending; }

    static void describe(engine::TypeBuilder<eventSpin>& t);

private:
    // Ends the turn (the prize pays once, whichever way the turn ends);
    // `early` puts the wheel at once where it would have stopped.
    void finishTurn(bool early);
    void storeWait();
    void showWait(bool on);
    void setTimeText(const std::string& text);
    RewardedVideo m_video;
    int m_pending = -1;
};
