#pragma once
#include <optional>
#include <string>

#include "app/Language.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FontMetrics.h"

// The renderer draws with the interface fonts cut for the string tables,
// unless the command line names a font. False with `problem` when they are
// there but cannot be read (the renderer then keeps `fontFile`).
inline bool useInterfaceFonts(engine::Renderer::Options& ro, const std::string& contentDir,
                              const std::optional<std::string>& commandLineFont, std::string& problem) {
    const std::string dir = interfaceFontDir(contentDir);
    if (commandLineFont || dir.empty()) return true;
    engine::FontSet set;
    if (!set.loadDir(dir, problem)) return false;
    for (const auto& e : set.entries()) ro.fonts.push_back({e.face.file(), e.languages, e.embolden});
    return true;
}
