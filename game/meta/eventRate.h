#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// The rating prompt a win may show: five stars opens the store page and,
// like closing, ends the asking for good; a lower answer lets it come back.
// Either way the win panel's last steps resume.
class eventRate : public engine::Component {
public:
    engine::Ref<engine::GameObject> bgRate; // the frame, scaled in
    engine::Ref<engine::GameObject> thanks; // outside the prompt: pops up after a rating, then goes
    float thanksSeconds = 1.6f;

    void onEnable() override;

    void eventRate5Star();
    void eventRate4Star();
    void closeRate();

    static void describe(engine::TypeBuilder<eventRate>& t);

private:
    void thank();
};
