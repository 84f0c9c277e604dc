#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/DailyDates.h"
#include "game/core/RewardedVideo.h"

// One day of the calendar: coins, or a hat when cointGif is 0 or less.
struct giftDaily {
    int cointGif = 0;
    engine::SpriteName sprGift;
    int idGift = 0; // carried, not read

    static void describe(engine::TypeBuilder<giftDaily>& t) {
        t.field("cointGif", &giftDaily::cointGif).field("sprGift", &giftDaily::sprGift).field("idGift", &giftDaily::idGift);
    }
};

// One day card of the calendar panel.
struct eventItemDayDaily {
    engine::Ref<engine::Image> bgItem;
    engine::Ref<engine::Image> iconItem;
    engine::Ref<engine::GameObject> lightItem;
    engine::Ref<engine::GameObject> iconTick;
    engine::Ref<engine::GameObject> bgSelected;
    engine::Ref<engine::Text> txtDay;
    engine::Ref<engine::Text> txtCoint;

    static void describe(engine::TypeBuilder<eventItemDayDaily>& t) {
        t.field("bgItem", &eventItemDayDaily::bgItem)
            .field("iconItem", &eventItemDayDaily::iconItem)
            .field("lightItem", &eventItemDayDaily::lightItem)
            .field("iconTick", &eventItemDayDaily::iconTick)
            .field("bgSelected", &eventItemDayDaily::bgSelected)
            .field("txtDay", &eventItemDayDaily::txtDay)
            .field("txtCoint", &eventItemDayDaily::txtCoint);
    }
};

// The daily reward calendar: one claim per local date, coins (or a video
// claim multiplied by claimX) or a hat on hat days.
class eventDaily : public engine::Component {
public:
    int allCountDay = 7;
    std::vector<giftDaily> listDataGift;
    std::vector<eventItemDayDaily> listItemDay;
    engine::SpriteName sprItemSelected;
    engine::SpriteName sprItemSelect;
    engine::SpriteName sprItemNotSelect;
    int countToday = 0;
    int isFinishWaitTimeDaily = 0;
    int claimX = 3;
    engine::Ref<engine::GameObject> parentBtn;
    engine::Ref<engine::GameObject> btnClaimX;
    engine::Ref<engine::GameObject> popupDaily;

    void onEnable() override;
    void onDisable() override;

    void eventOpenClose(bool isOpen);
    void getGift(bool isX);
    void CompleteMethod(bool completed, std::string advertiser);

    void loadGiftDaily();
    void limitTime();
    void checkFinishTimeDaily();
    void updateItemDaily();
    void setGave(bool isGiveCoint, bool isX, int coint);
    void setInfoDaily();

    // The stored claim date, empty when none or when it does not parse.
    static std::optional<engine::DateTime> storedClaimDate();
    // The date the last claim was paid on, empty when none.
    static std::optional<engine::DateTime> lastPaidDate();
    bool isWaitingVideo() const { return m_video.waiting(); }

    static void describe(engine::TypeBuilder<eventDaily>& t);

private:
    const giftDaily* today() const;
    RewardedVideo m_video;
    bool m_claimable = false;
};
