#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/TypeInfo.h"

namespace engine {

struct ComponentType;

// An object or component reference as a content file wrote it, and where
// the parser found its target.
struct RefTarget {
    std::string path;                         // object part: "Body/Gun", "." (the root) or a scene object's name
    const ComponentType* component = nullptr; // from "#TypeName"
    // Found inside the file that wrote it (or a file that includes that one):
    // go up `scopeUp` levels from the node that holds the value, then down
    // `childPath`. Otherwise the path names a scene object, looked up when
    // the copy is built.
    bool inTree = false;
    int scopeUp = 0;
    std::vector<uint32_t> childPath;
};

// A field value decoded from JSON against the field's type, so building
// objects from a parsed template reads no JSON and compares no names.
struct FieldValue {
    FieldKind kind = FieldKind::Int;
    const TypeInfo* type = nullptr;   // what it was decoded as
    const FieldInfo* field = nullptr; // the field this is the value of (component fields, struct members)
    int64_t i = 0;                    // Int, Enum
    double f = 0;                     // Float
    bool b = false;                   // Bool
    std::string text;                 // Text, Sprite, Clip, Controller, Prefab
    Vec4 vec{0.0f};                   // Vec2..4, Color (r, g, b, a)
    std::vector<FieldValue> items;    // List items; Struct members (each with `field`)
    bool null = false;                // ObjectRef, ComponentRef written as null or ""
    RefTarget ref;
    std::shared_ptr<const std::string> file; // where it was written, for messages
    std::string path;

    // An override on top of this value: struct members merge one by one,
    // anything else is replaced.
    void merge(const FieldValue& over);
    const FieldValue* member(const FieldInfo* f) const;
};

// Finds what references point at while values are written into live objects.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    // The object (ObjectRef) or component (ComponentRef of `type`) the value
    // names, or null.
    virtual Object* resolve(const FieldValue& value, const TypeInfo& type) = 0;
};

} // namespace engine
