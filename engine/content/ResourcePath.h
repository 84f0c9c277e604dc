#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Names of content files as game code and content write them:
// "Level/Level7" is <contentDir>/Level/Level7.json. Only letters, digits,
// '_', '-' and '/' between non-empty segments, never absolute, so content
// cannot reach files outside the content folder.
class ResourcePath {
public:
    // Empty `why` when valid; otherwise what is wrong with it.
    static bool isValid(std::string_view path, std::string* why = nullptr);
    // A scene name is one segment: "SampleScene" is scenes/SampleScene.json.
    static bool isValidSceneName(std::string_view name, std::string* why = nullptr);
    static std::string fileFor(const std::string& contentDir, std::string_view path);
    static std::string sceneResource(std::string_view sceneName) { return "scenes/" + std::string(sceneName); }
};

// The segments of an object path: "Canvas/Panel/Button" is three names.
std::vector<std::string> splitPath(std::string_view path);

} // namespace engine
