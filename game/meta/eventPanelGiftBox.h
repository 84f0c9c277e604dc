#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RewardedVideo.h"

// One prize of the gift box: coins, or a random hat when coint is below 1.
struct dataGiftBox {
    int ratio = 0; // chance in percent
    int coint = 0;
    bool isSkin = false; // carried, not read
    bool isHat = false;  // carried, not read

    static void describe(engine::TypeBuilder<dataGiftBox>& t) {
        t.field("ratio", &dataGiftBox::ratio)
            .field("coint", &dataGiftBox::coint)
            .field("isSkin", &dataGiftBox::isSkin)
            .field("isHat", &dataGiftBox::isHat);
    }
};

// The weighted draw: the first row whose running sum of ratios passes r
// (0 to 99); row 0 when none does. `sum` receives the last running sum.
int drawGiftRow(const std::vector<dataGiftBox>& rows, int r, int* sum = nullptr);

// The gift box taken on the track: opens for a video and pays a weighted prize.
class eventPanelGiftBox : public engine::Component {
public:
    std::vector<dataGiftBox> listDataGiftBox;
    int sum = 0;
    engine::Ref<engine::Image> imgIconGift;
    engine::Ref<engine::Text> txtGift;
    engine::Ref<engine::GameObject> box;
    engine::SpriteName sprCoint;
    std::vector<int> listIdHatRandom;
    engine::Ref<engine::GameObject> btnGetIt;
    // The caption of a hat prize: "NEW HAT!" and the hat's name.
    engine::Ref<engine::GameObject> titleHatReward;
    engine::Ref<engine::Text> txtHatReward;
    // The label of the button that moves on: a refusal while the box is
    // shut, a plain "NEXT" once its prize is shown.
    engine::Ref<engine::Text> txtNext;

    void onEnable() override;

    void eventClickGetIt();
    void CompleteMethod(bool completed, std::string advertiser);
    void eventGetIt();
    int resultLucky();
    void eventNext();

    bool isOpened() const { return m_opened; }
    static void describe(engine::TypeBuilder<eventPanelGiftBox>& t);

private:
    void payCoins(int coins);
    RewardedVideo m_video;
    bool m_opened = false;
};
