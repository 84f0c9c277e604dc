#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "game/core/RewardedVideo.h"

// The lose panel: pays a consolation payout at once when it opens, counts it
// up, offers the multiplied payout for a rewarded video, and brings in the
// replay button when the count ends. The level counter stays.
class eventPanelLose : public engine::Component {
public:
    float cointGift = 0;
    float raitoPlus = 0;
    engine::Ref<engine::Text> txtCointAll;
    engine::Ref<engine::Text> txtCointPlus;
    engine::Ref<engine::GameObject> rowPlus; // the bonus line: label and amount
    engine::Ref<engine::GameObject> buttonReplay;
    engine::Ref<engine::Text> txtClaimX;
    int claimX = 1;
    int allCoint = 0;
    engine::Ref<engine::GameObject> btnClaimX;
    float timeRunCoin = 1;

    void onEnable() override;

    void eventClaimX();
    void eventRepeatLevel();
    void CompleteMethod(bool completed, std::string advertiser);

    engine::Routine runAniCoint();

    static void describe(engine::TypeBuilder<eventPanelLose>& t);

private:
    // One multiplied payout per opening (a second press or completion pays nothing).
    RewardedVideo m_claimVideo;
    bool m_claimPaid = false;
};
