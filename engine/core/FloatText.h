#pragma once
#include <string>
#include <string_view>

namespace engine {

// Numbers as text the same way on every standard library: the shortest
// decimal that reads back as the same value, in the form std::to_chars gives
// (fixed or scientific, whichever is shorter), and whole-text parsing as
// std::from_chars does it (no spaces, no '+', no hex). Independent of the C
// locale. Where the library lacks the floating-point charconv functions (the
// web build's), a fallback built on streams gives the same results.
std::string floatText(float v);
std::string doubleText(double v);
bool parseFloat(std::string_view text, float& out);
bool parseDouble(std::string_view text, double& out);

namespace floattext {
// The fallback, always built so that tests compare it with the library.
std::string fallbackText(float v);
std::string fallbackText(double v);
bool fallbackParse(std::string_view text, float& out);
bool fallbackParse(std::string_view text, double& out);
} // namespace floattext

} // namespace engine
