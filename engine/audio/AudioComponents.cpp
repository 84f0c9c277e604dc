/*
 * Makes AudioSource known to the component registry and has sounds.json checked by the bank's own
 * loader.
 */
#include "engine/audio/AudioComponents.h"

#include "engine/audio/SoundBank.h"
#include "engine/content/ContentValidator.h"

#include "engine/audio/AudioSource.h"

namespace engine {
void registerAudioComponents(ComponentRegistry& registry) {
    registry.add<AudioSource>("AudioSource");
    // The recipes are checked as the game reads them.
    ContentValidator::instance().addFileRule("sounds.json", [](const ContentFile& f, ContentProblems& out) {
        // A throwaway bank: only the problems added to `out` outlive the call.
        SoundBank bank;
        bank.load(f.text, f.file, out);
    });
}
}
