/*
 * Fills the process-wide component registry and the content validator's source of sound names, and
 * puts the game's static state back for a new run. Registration does its work on the first call
 * and returns at once on later ones. The reset can be repeated, and since the registration guard
 * is a plain local static outside the list of kept statics, a reset doesn't cause a second
 * registration.
 */
#include "app/Registration.h"

#include "engine/anim/AnimRegistration.h"
#include "engine/audio/AudioComponents.h"
#include <filesystem>

#include "engine/audio/SoundBank.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"
#include "engine/core/KeptStatic.h"
#include "engine/particles/ParticleComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/tween/TweenRegistration.h"
#include "engine/ui/UiRegistration.h"
#include "engine/view/RenderDataComponents.h"
#include "engine/view/ViewRegistration.h"
#include "game/combat/CombatModule.h"
#include "game/construction/ConstructionModule.h"
#include "game/core/CoreModule.h"
#include "game/core/Profile.h"
#include "game/meta/MetaModule.h"
#include "game/run/RunModule.h"
#include "game/siege/SiegeModule.h"
#include "game/ui/UiModule.h"

void registerAllComponents() {
    static bool done = false;
    if (done) return;
    // Set before the work begins, so a call made from inside one of the registrations below would
    // return instead of registering twice.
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
    CoreModule::registerComponents(r);
    RunModule::registerComponents(r);
    CombatModule::registerComponents(r);
    SiegeModule::registerComponents(r);
    UiModule::registerComponents(r);
    MetaModule::registerComponents(r);
    ConstructionModule::registerComponents(r);

    // What names of sounds a content file may use (the animator module names its controllers).
    auto& v = engine::ContentValidator::instance();
    // The bank is local to the call and loaded from the folder the validator passes in, so the
    // names belong to the content being checked and not to a bank in play.
    v.addNameSource(engine::FieldKind::Clip, [](const std::string& dir) {
        engine::SoundBank bank;
        std::string error;
        bank.loadFile(std::filesystem::path(dir) / "sounds.json", error);
        return bank.names();
    });
}

void resetGameStatics() {
    engine::KeptStatics::resetAll(); // slots, counters and flags: each put itself on the list where declared
    profile::reset();                // the stored counters: their own table of keys and defaults
}
