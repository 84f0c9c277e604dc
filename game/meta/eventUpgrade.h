#pragma once
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"
#include "engine/particles/ParticleEmitter.h"
#include "game/meta/elementItem.h"
#include "game/core/RewardedVideo.h"

// The upgrade cards of the main panel (damage, armour, income), bought with
// coins or by a video, and the main panel's three badges.
class eventUpgrade : public engine::Component {
public:
    static inline engine::InstanceSlot<eventUpgrade> instance{engine::ClaimStep::EachActivation};

    std::vector<elementItem> listElementItem;
    int cointUpgradeDame = 0;
    int cointUpgradeMonney = 0;
    int cointUpgradeArmor = 0;
    int cointUpgradeDameNew = 0;
    int cointUpgradeMonneyNew = 0;
    int cointUpgradeArmorNew = 0;
    bool isUpCointDame = false;
    bool isUpCointMonney = false;
    bool isUpCointArmor = false;
    engine::SpriteName sprBgbtnCoint;
    engine::SpriteName sprBgBtnVideo;
    productUpgrade videoOfProduct = productUpgrade::Dame;
    engine::Ref<engine::ParticleEmitter> levelUpDame;
    engine::Ref<engine::ParticleEmitter> levelUpMoney;
    engine::Ref<engine::ParticleEmitter> levelUpArmor;
    engine::Ref<engine::GameObject> iconNotiDaily;
    engine::Ref<engine::GameObject> iconNotiSpin;
    engine::Ref<engine::GameObject> iconNotiConstruction;

    void onEnable() override;
    // A new date while the game is open brings the daily badge at once.
    void update() override;

    void upgradeDame() { upgrade(productUpgrade::Dame); }
    void upgradeArmor() { upgrade(productUpgrade::Armor); }
    void upgradeMonney() { upgrade(productUpgrade::Monney); }
    void updatePrice();
    void updateCoint(productUpgrade type);
    void CompleteMethod(bool completed, std::string advertiser);

    // Today's local date as the daily reward stores it: "yyyy:MM:dd".
    std::string todayText() const;
    bool isWaitingVideo() const { return m_video.waiting(); }

    static void describe(engine::TypeBuilder<eventUpgrade>& t);

private:
    void upgrade(productUpgrade type);
    // The kind's level, one higher, written through (and levelUpHP for damage and armour).
    void raiseLevel(productUpgrade type);
    void celebrate(productUpgrade type);
    void updateBadges();
    RewardedVideo m_video;
    std::string m_badgeDate; // the date the badges were last set for
};
