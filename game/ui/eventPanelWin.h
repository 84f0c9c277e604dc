#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/dataProcess.h"
#include "game/core/RewardedVideo.h"

// The win panel: on opening it does the won level's bookkeeping and pays at
// once, then only animates (count-up, progress-gift bar), offers the
// multiplied payout for a rewarded video, and routes onward from its next
// button (gift box, key chests, or the next level).
class eventPanelWin : public engine::Component {
public:
    static inline engine::InstanceSlot<eventPanelWin> instance{engine::ClaimStep::WhenCreated};

    float cointGiftNomal = 0;
    float cointGifBonus = 0;
    float cointGift = 0;
    float raitoPlus = 0;
    engine::Ref<engine::Text> txtCointAll;
    engine::Ref<engine::Text> txtCointPlus;
    engine::Ref<engine::GameObject> rowPlus; // the bonus line: label and amount
    engine::Ref<engine::Image> imgBarProcess;
    engine::Ref<engine::Image> imgIconProcess;
    engine::Ref<engine::Image> imgLockProcess;
    engine::Ref<engine::Text> txtProcess;
    engine::Ref<engine::GameObject> panelGiftProcess;
    engine::Ref<engine::Image> iconGiftProcess;
    std::vector<dataProcess> listDataProcess;
    engine::Ref<engine::GameObject> btnNext;
    engine::Ref<engine::Text> txtClaimX;
    int claimX = 1;
    int allCoint = 0;
    engine::Ref<engine::GameObject> btnClaimX;
    bool isRunAniCoint = false;
    float timeRunCoin = 1;
    engine::Ref<engine::GameObject> panelRate;

    void awake() override { engine::claimInstance(instance, this); }
    void onEnable() override;

    void eventClaimX();
    void eventNextLevel();
    void claimGiftProcess();
    void closeGift();
    void CompleteMethod(bool completed, std::string advertiser);
    void CompleteMethodGiftProcess(bool completed, std::string advertiser);
    void showRate();

    engine::Routine runAniCoint();
    engine::Routine runProcess(float ratio);
    engine::Routine waitShowBtnNext();
    engine::Routine showPanelGift();

    // The multiplied payout was paid for this opening (tests, reports).
    bool claimPaid() const { return m_claimPaid; }

    static void describe(engine::TypeBuilder<eventPanelWin>& t);

private:
    void eventProcessUp();
    void showProgress(float fill, int percent);

    // One multiplied payout per opening: a second press, or a press while a
    // video is on, asks for nothing more; a second completion pays nothing.
    RewardedVideo m_claimVideo;
    bool m_claimPaid = false;
    RewardedVideo m_giftVideo;
    bool m_giftPaid = false;
};
