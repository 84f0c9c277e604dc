// Script files from outside: parsed and, when they parse, described step by
// step (the text written into reports).
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto script = Script::parse(text, "fuzz.json", error)) {
        for (const auto& step : script->steps) (void)Script::describe(step);
    }
    return 0;
}
