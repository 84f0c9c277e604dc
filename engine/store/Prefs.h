#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore;

// The saved progress as the game reaches it: one store for the process,
// set by the application at start. Until one is set (unit tests), an
// in-memory store stands in.
class Prefs {
public:
    static void use(KeyValueStore* store);
    static KeyValueStore& store();

    static int32_t getInt(std::string_view key);
    static float getFloat(std::string_view key);
    static std::string getString(std::string_view key);
    static void setInt(std::string_view key, int32_t value);
    static void setFloat(std::string_view key, float value);
    static void setString(std::string_view key, std::string_view value);
    static bool hasKey(std::string_view key);
    // At a level's boundary: values that missed the file are saved now.
    static void saveNow();
};

} // namespace engine
