#include "app/Registration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioComponents.h"
#include <filesystem>

#include "engine/audio/SoundBank.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/tween/TweenRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/view/RenderDataComponents.h"
#include "engine/view/ViewRegistration.h"
#include "game/GameComponents.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& r = engine::ComponentRegistry::instance();
    engine::registerTweenComponents(r);
    engine::registerPhysicsComponents(r);
    engine::registerAnimComponents(r);
    engine::registerParticleComponents(r);
    engine::registerViewComponents(r);
    engine::registerRenderDataComponents(r);
    engine::registerUiComponents(r);
    engine::registerAudioComponents(r);
    registerGameComponents(r);

    // What names of sounds a content file may use (the animator module names its controllers).
    auto& v = engine::ContentValidator::instance();
    v.addNameSource(engine::FieldKind::Clip, [](const std::string& dir) {
        engine::SoundBank bank;
        std::string error;
        bank.loadFile(std::filesystem::path(dir) / "sounds.json", error);
        return bank.names();
    });
}
