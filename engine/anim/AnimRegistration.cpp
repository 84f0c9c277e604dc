/*
 * Makes animators usable from content: registers the component type, and gives the shared
 * validator a rule that parses each file under anim and a source that lists controller names from
 * the files on disk.
 */
#include "engine/anim/AnimRegistration.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentValidator.h"

namespace engine {

void registerAnimComponents(ComponentRegistry& registry) {
    registry.add<Animator>("Animator");

    auto& validator = ContentValidator::instance();
    validator.addFileRule("anim/**", [](const ContentFile& f, ContentProblems& out) {
        AnimatorController::read(f.text, f.file, out);
    });
    // A controller field names a file of anim/ without its extension ("Character", "Boss/Witch").
    validator.addNameSource(FieldKind::Controller, [](const std::string& contentDir) {
        std::vector<std::string> names;
        const std::filesystem::path dir = std::filesystem::path(contentDir) / "anim";
        // A missing folder sets the error code and ends the loop before its first pass, giving an
        // empty list.
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // anim/Boss/Witch.json becomes Boss/Witch, with forward slashes on each platform.
            names.push_back(std::filesystem::relative(it->path(), dir).replace_extension().generic_string());
        }
        // Directory order is unspecified, so sorting keeps the list steady between runs.
        std::sort(names.begin(), names.end());
        return names;
    });
}

} // namespace engine
