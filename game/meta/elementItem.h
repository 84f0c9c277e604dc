/*
 * Plain data that ties one upgrade kind to the widgets of its card, published to the content
 * system by describe.
 */
#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/menuUpgrade.h"

// One upgrade card of the main panel.
struct elementItem {
    // Tells which upgrade the card stands for; the widgets carry no kind themselves.
    productUpgrade itemType = productUpgrade::Dame;
    // This and the other references start empty, so code that uses them has to allow for an unset
    // one.
    engine::Ref<engine::Image> bgBtnUp;
    engine::Ref<engine::Button> btnItem;
    engine::Ref<engine::Text> txtCointItem;
    engine::Ref<engine::GameObject> titleItem;
    engine::Ref<engine::GameObject> btnUpCoint;
    engine::Ref<engine::GameObject> btnUpVideo;
    engine::Ref<engine::Text> txtLevel;

    static void describe(engine::TypeBuilder<elementItem>& t) {
        // Each string is the name content uses for the field; a new widget needs an entry here as
        // well.
        t.field("itemType", &elementItem::itemType)
            .field("bgBtnUp", &elementItem::bgBtnUp)
            .field("btnItem", &elementItem::btnItem)
            .field("txtCointItem", &elementItem::txtCointItem)
            .field("titleItem", &elementItem::titleItem)
            .field("btnUpCoint", &elementItem::btnUpCoint)
            .field("btnUpVideo", &elementItem::btnUpVideo)
            .field("txtLevel", &elementItem::txtLevel);
    }
};
