#pragma once
#include <string>

namespace engine {

// Saves what the bound framebuffer shows (width x height pixels) as a PNG,
// the right way up. False with `error` naming the file on failure.
bool saveScreenshot(const std::string& file, int width, int height, std::string& error);

} // namespace engine
