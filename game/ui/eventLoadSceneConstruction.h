#pragma once
#include <memory>

#include "engine/content/SceneLoadOperation.h"
#include "engine/content/TypeInfo.h"
#include "engine/core/Component.h"

// The run scene's button to the construction scene, behind the loading bar.
class eventLoadSceneConstruction : public engine::Component {
public:
    std::shared_ptr<engine::SceneLoadOperation> operation; // not used

    void loadSceneConstruction();

    static void describe(engine::TypeBuilder<eventLoadSceneConstruction>& t);
};
