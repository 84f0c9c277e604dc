#pragma once
#include <string>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/render/SpriteImage.h"

namespace engine {

// Draws the procedural sprites of a sprites file (format:
// docs/sprite-format.md): each sprite is a stack of anti-aliased shapes
// (rounded rectangles, circles, rings and arcs, sectors, polygons, stars,
// thick lines) filled with a colour or a vertical gradient, painted over or
// cut out, whole or as an outline. Coverage comes from each shape's signed
// distance, so edges are smooth at any size.
class SpriteRasterizer {
public:
    // False with `error` naming the file, the JSON path and the problem; no
    // sprite is produced then.
    static bool rasterize(const std::string& jsonText, const std::string& fileName, std::vector<SpriteImage>& out,
                          std::string& error);
    // The same, adding every broken sprite to `problems` (file, JSON Pointer, rule).
    static bool rasterize(const std::string& jsonText, const std::string& fileName, std::vector<SpriteImage>& out,
                          ContentProblems& problems);
    static bool load(const std::string& file, std::vector<SpriteImage>& out, std::string& error);
};

} // namespace engine
