#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/KeptStatic.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"

// Builds a paged grid: pages of prbPanel under this object, each holding up
// to countBtnOnePage copies of prbItemProduct, allProduct copies in all.
class pageViewShop : public engine::Component {
public:
    float allProduct = 0;
    float countBtnOnePage = 1;
    engine::PrefabName prbPanel;
    engine::PrefabName prbItemProduct;
    int countBtnHozi = 0;
    static int countPage;
    int countItemProductNow = 0;
    engine::Ref<engine::RectTransform> canvasGame;
    static float sizeWith;
    static float spacingLeft;

    void awake() override;
    void onEnable() override;

    static void describe(engine::TypeBuilder<pageViewShop>& t);

private:
    bool m_built = false;
};

inline int pageViewShop::countPage = engine::keep(pageViewShop::countPage, 0, "pageViewShop::countPage");
inline float pageViewShop::sizeWith = engine::keep(pageViewShop::sizeWith, 0, "pageViewShop::sizeWith");
inline float pageViewShop::spacingLeft = engine::keep(pageViewShop::spacingLeft, 0, "pageViewShop::spacingLeft");
