#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/ContentProblem.h"
#include "engine/content/TypeInfo.h"

namespace engine {

class ComponentRegistry;
class Template;

// A content file handed to a data-file rule.
struct ContentFile {
    std::string file;     // path as opened, e.g. "content/sounds.json"
    std::string relative; // inside the content folder, e.g. "sounds.json"
    std::string text;     // its contents
};

// Checks a whole content folder: every scene and template parses, every
// prefab and reference resolves, enumeration names and value types fit,
// and the data rules of component types and rows hold. Data files that are
// no scene or template (sound recipes, sprites, animator controllers,
// tables) are checked by the rules their modules register here.
class ContentValidator {
public:
    using FileRule = std::function<void(const ContentFile& file, ContentProblems& out)>;
    using NameSource = std::function<std::vector<std::string>(const std::string& contentDir)>;
    // Looks at a whole parsed tree (a template with its prefabs expanded, or
    // a scene), for rules no single value can check ("one per level").
    using TreeRule = std::function<void(const Template& tree, ContentProblems& out)>;

    ContentValidator();
    static ContentValidator& instance();

    // Claims the files whose relative path matches `pattern` ('*' within a
    // folder, '**' across folders: "sounds.json", "anim/**"). The latest rule
    // for a file wins; the same pattern again replaces its rule.
    void addFileRule(std::string pattern, FileRule rule);
    // The names a Sprite, Clip or Controller field may hold; without a
    // source for a kind, its names are not checked.
    void addNameSource(FieldKind kind, NameSource source);
    // Runs on every template and scene that parsed; the same name again
    // replaces its rule.
    void addTreeRule(std::string name, TreeRule rule);

    ContentProblems validate(const std::string& contentDir) const;
    ContentProblems validate(const std::string& contentDir, const ComponentRegistry& registry) const;

    static bool matches(std::string_view pattern, std::string_view path);

private:
    std::vector<std::pair<std::string, FileRule>> m_fileRules;
    std::vector<std::pair<FieldKind, NameSource>> m_nameSources;
    std::vector<std::pair<std::string, TreeRule>> m_treeRules;
};

// ContentValidator::instance().validate with the registered components:
// what `bannerroad --validate-content` reports. Empty when all is well.
ContentProblems validateContent(const std::string& contentDir);

} // namespace engine
