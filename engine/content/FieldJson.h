#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/content/ContentProblem.h"
#include "engine/content/TypeInfo.h"

namespace engine {

struct FieldValue;
class ComponentRegistry;

// JSON of field values, by the field's described type (FieldKind):
// numbers, booleans, texts, enumerations by name or number, vectors as
// arrays, colours as "#rrggbb[aa]" or [r, g, b(, a)] in 0..1, asset and
// prefab names as strings, lists as arrays, rows as objects, references as
// path strings. Works with nlohmann::json and nlohmann::ordered_json.
class FieldJson {
public:
    struct Context {
        std::shared_ptr<const std::string> file; // named in problems
        ContentProblems* problems = nullptr;     // where problems go
        const ComponentRegistry* registry = nullptr; // resolves "#TypeName" of component references
        bool allowRefs = true;                   // references only make sense inside a tree of objects
    };

    // JSON into the decoded form the template parser keeps. False (with
    // problems named by `path`, a JSON Pointer) when it does not fit.
    template <class J>
    static bool decode(const J& json, const TypeInfo& type, const std::string& path, FieldValue& out, const Context& ctx);

    // JSON straight into memory, for data files whose rows are described
    // types (tables, recipes). References are errors here.
    template <class J>
    static bool read(const J& json, const TypeInfo& type, void* dst, const std::string& file, const std::string& path,
                     ContentProblems& problems);
    template <class T, class J>
    static bool read(const J& json, T& dst, const std::string& file, ContentProblems& problems) {
        return read(json, *typeInfoOf<T>(), &dst, file, "", problems);
    }

    // Memory into JSON. `refText` writes a reference's target (null target:
    // JSON null); without it references are written as null.
    using RefText = std::function<std::string(Object* target, const TypeInfo& type)>;
    template <class J>
    static void write(const TypeInfo& type, const void* src, J& out, const RefText& refText = {});

    // One key of a JSON Pointer, escaped ("a/b" is "a~1b").
    static std::string pointerKey(std::string_view key);
    // A short rendering of a JSON value for messages.
    template <class J>
    static std::string shortText(const J& json);
    // Shortest decimal text that reads back as the same float.
    static double tidyFloat(float f);
};

} // namespace engine
