#pragma once
#include <memory>

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

// The first scene's loading bar: loads the run scene in the background and
// lets it in once the bar is full.
class eventLoading : public engine::Component {
public:
    static constexpr const char* kRunScene = "SampleScene";

    engine::Ref<engine::Image> imgBar;
    float timeLoading = 1.0f;
    float fillAmount = 0; // fill added per frame, fixed on the first frame
    std::shared_ptr<engine::SceneLoadOperation> operation;

    void start() override;

    static void describe(engine::TypeBuilder<eventLoading>& t);

private:
    engine::Routine loading();
    float m_fill = 0;
};
