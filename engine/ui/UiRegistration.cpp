#include "engine/ui/UiRegistration.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/ButtonCall.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FaceCamera.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PageView.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

void registerUiComponents(ComponentRegistry& r) {
    r.addEnum<RenderMode>("RenderMode", {{"ScreenSpaceOverlay", 0}, {"WorldSpace", 1}});
    r.addEnum<TextAnchor>("TextAnchor", {{"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2},
                                         {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
                                         {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8}});
    r.addEnum<FillMethod>("FillMethod", {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial360", 3}});
    r.addEnum<GridLayoutGroup::Corner>("GridCorner",
                                       {{"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3}});
    r.addEnum<GridLayoutGroup::Axis>("GridAxis", {{"Horizontal", 0}, {"Vertical", 1}});
    r.addEnum<GridLayoutGroup::Constraint>("GridConstraint",
                                           {{"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2}});
    r.addStruct<ButtonCall>("ButtonCall");

    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<GridLayoutGroup>("GridLayoutGroup");
    r.add<PageView>("PageView");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<FaceCamera>("FaceCamera");
}

} // namespace engine
