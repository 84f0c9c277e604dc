#pragma once
#include <string>

#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/meta/typeShop.h"
#include "game/core/RewardedVideo.h"

// One card of the shop: buy with coins, unlock by videos, wear, take off.
// States: 1 not owned, 2 owned, 3 worn.
class eventItemShop : public engine::Component {
public:
    int priceItem = 0;
    engine::Ref<engine::Image> bgItem;
    engine::Ref<engine::Image> iconItem;
    engine::Ref<engine::GameObject> buttonBuy;
    engine::Ref<engine::Button> btnBuyWithCoint;
    engine::Ref<engine::Button> btnBuyWithVideo;
    engine::Ref<engine::GameObject> btnRemove;
    engine::Ref<engine::GameObject> btnUse;
    engine::Ref<engine::GameObject> panelLock;
    engine::Ref<engine::Text> txtBuyWithCoitn;
    engine::Ref<engine::Text> txtBuyWithVideo;
    engine::Ref<engine::Text> txtLock;
    engine::Ref<engine::Text> txtName;
    int id = 0;
    int saveAllVideo = 0;
    int countVideoNow = 0;
    typeShop typeItem = typeShop::Null;

    void eventBuyWithCoint();
    void eventBuyWithVideo();
    void eventSelect();
    void eventRemove();
    void CompleteMethod(bool completed, std::string advertiser);
    void updateCountVideo(int allVideo);
    // Shows state 1 (not owned), 2 (owned) or 3 (worn) on the given background.
    void updateItem(int state, const engine::SpriteName& background);
    void showDetail();
    void detailRemove();

    // "countVideoSkin" + id or "countVideoHat" + id.
    std::string videoKey() const;
    // Whether a rewarded video asked for by this card has not answered yet.
    bool isWaitingVideo() const { return m_video.waiting(); }

    static void describe(engine::TypeBuilder<eventItemShop>& t);

private:
    // Owns it, wears it and shows it: what buying and the last video both do.
    void grantItem();
    bool isOwned() const;
    // The worn id of the card's category, written to its key.
    void wear(int wornId);
    RewardedVideo m_video;
};
