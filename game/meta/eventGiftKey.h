#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/RewardedVideo.h"

// One prize of the key chests; the last row stands for the hat of the second round.
struct dataGiftKey {
    int coint = 0;
    bool isHat = false;

    static void describe(engine::TypeBuilder<dataGiftKey>& t) {
        t.field("coint", &dataGiftKey::coint).field("isHat", &dataGiftKey::isHat);
    }
};

// The coin row of a coin box: drawn uniformly among the coin rows (every row
// but the last) not yet in `drawn`; when every one was drawn this visit, the
// smallest coin row again. -1 when there is no coin row at all.
int drawCoinRow(const std::vector<dataGiftKey>& rows, const std::vector<int>& drawn, engine::Random& random);

// One chest of the grid; its sibling index is its number.
class itemBoxGiftKey : public engine::Component {
public:
    engine::Ref<engine::Image> iconGift;
    engine::Ref<engine::GameObject> bgBox; // the closed lid
    engine::Ref<engine::Text> txtCOint;

    void eventOpen();
    void eventReset();
    bool isOpen() const { return !bgBox.get() || !bgBox->activeSelf(); }

    static void describe(engine::TypeBuilder<itemBoxGiftKey>& t);
};

// The key chests: the keys a level offers open one chest each; a video gives
// a second set, and one of the second round's first three chests holds a hat.
class eventGiftKey : public engine::Component {
public:
    static inline engine::InstanceSlot<eventGiftKey> instance{engine::ClaimStep::WhenFirstEnabled};

    std::vector<dataGiftKey> listDataGiftKey;
    engine::Ref<engine::GameObject> parentBox;
    engine::Ref<engine::GameObject> parentKey;
    engine::SpriteName sprCoint;
    std::vector<int> listIdSet;
    std::vector<int> listIdHatRandom;
    bool isOpenSecond = false;
    int indexOpenGiftSecond = 0;
    int countKey = 0;
    int indexRandomIndexGiftHat = 0;
    int indexRdHat = 0;
    engine::Ref<engine::GameObject> parentButton;
    engine::Ref<engine::GameObject> lightGift;
    // The caption of the hat chest: "NEW HAT!" and the hat's name.
    engine::Ref<engine::GameObject> titleHatReward;
    engine::Ref<engine::Text> txtHatReward;

    void start() override;
    void onEnable() override;
    void update() override;

    void openGiftBox(int indexItem);
    void getKeyVideo();
    void CompleteMethod(bool completed, std::string advertiser);
    void eventNext();
    void updateKey();
    void resetGif();
    void setLight(engine::GameObject& parent);

    // The keys a visit starts with: the level loader's allKey.
    int allKey() const;
    itemBoxGiftKey* box(int index) const;
    bool isWaitingVideo() const { return m_video.waiting(); }

    static void describe(engine::TypeBuilder<eventGiftKey>& t);

private:
    void payCoinRow(itemBoxGiftKey& item);
    RewardedVideo m_video;
};
