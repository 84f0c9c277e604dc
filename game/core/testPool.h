#pragma once
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

// Developer aid: `click` shows a pooled crowd bullet at `transformTest` and
// gives it back 2 s later.
class testPool : public engine::Component {
public:
    engine::Ref<engine::GameObject> transformTest;

    void click();

    static void describe(engine::TypeBuilder<testPool>& t);
};
