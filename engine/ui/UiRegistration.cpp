/*
 * Enters the UI enumerations, one struct and the component types into the given registry, each
 * under a string name.
 */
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
    r.addEnum("RenderMode", kRenderModeNames);
    r.addEnum("TextAnchor", kTextAnchorNames);
    r.addEnum("FillMethod", kFillMethodNames);
    // The grid enumerations are nested in GridLayoutGroup with their name tables, so the
    // registered names carry a Grid prefix that the C++ tables lack.
    r.addEnum("GridCorner", GridLayoutGroup::kCornerNames);
    r.addEnum("GridAxis", GridLayoutGroup::kAxisNames);
    r.addEnum("GridConstraint", GridLayoutGroup::kConstraintNames);
    r.addStruct<ButtonCall>("ButtonCall");

    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    // Image and Text are entered as concrete types; their base Graphic gets no entry of its own
    // here.
    r.add<Image>("Image");
    r.add<Text>("Text");
    r.add<Button>("Button");
    r.add<GridLayoutGroup>("GridLayoutGroup");
    r.add<PageView>("PageView");
    r.add<CanvasGroup>("CanvasGroup");
    r.add<FaceCamera>("FaceCamera");
}

} // namespace engine
