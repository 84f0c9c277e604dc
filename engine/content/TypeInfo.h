#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/content/RuleReport.h"

namespace engine {

// Names of assets kept as text: a sprite of content/sprites.json, a sound
// clip of content/sounds.json, an animator controller of content/anim/.
// Distinct types so content validation knows what each name must match.
struct SpriteName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const SpriteName&) const = default;
};
struct ClipName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ClipName&) const = default;
};
struct ControllerName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const ControllerName&) const = default;
};
// A text's id in the string tables (content/strings/<language>.json).
struct StringId {
    std::string name;
    bool empty() const { return name.empty(); }
    void clear() { name.clear(); }
    bool operator==(const StringId&) const = default;
};
// A template by resource path ("Props/Coin" is content/Props/Coin.json),
// for fields that instantiate something at run time.
struct PrefabName {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const PrefabName&) const = default;
};
// A colour, RGBA in 0..1; JSON "#rrggbb[aa]" or [r, g, b(, a)].
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// GCC 12 takes the scoped enumerators Vec2..Vec4 for shadows of the maths
// types of the same names; they are reached only as FieldKind::Vec2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
enum class FieldKind {
    Int, Float, Bool, Text, Enum, Vec2, Vec3, Vec4, Color,
    Sprite, Clip, Controller, StringId,
    ObjectRef,    // Ref<GameObject>
    ComponentRef, // Ref<T> with T a component type
    List,         // std::vector<T>
    Struct,       // a plain row described field by field
    Prefab,       // PrefabName
};
#pragma GCC diagnostic pop

// A data rule of a described type: looks at one value in memory and reports
// what is wrong with it (content validation only).
using DataRule = std::function<void(const void* self, RuleReport& report)>;

struct TypeInfo;

struct FieldInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    std::function<void*(void*)> address; // of the field inside its owner
};

// What the content loader needs to read and write a value of one C++ type.
struct TypeInfo {
    TypeInfo() = default;
    TypeInfo(FieldKind k, std::string n) : kind(k), name(std::move(n)) {}

    FieldKind kind = FieldKind::Int;
    std::string name;

    // Enum
    std::vector<std::pair<std::string, int>> enumValues;
    int (*getEnum)(const void*) = nullptr;
    void (*setEnum)(void*, int) = nullptr;

    // List
    const TypeInfo* element = nullptr;
    size_t (*listSize)(const void*) = nullptr;
    void (*listResize)(void*, size_t) = nullptr;
    void* (*listAt)(void*, size_t) = nullptr;

    // Struct
    std::vector<FieldInfo> fields;
    std::vector<DataRule> rules;

    // ComponentRef: the component of the right type on an object, and the
    // field's getter and setter.
    Component* (*findOn)(GameObject&) = nullptr;
    void (*setRef)(void*, Object*) = nullptr;
    Object* (*getRef)(const void*) = nullptr;
    const std::type_info* target = nullptr;
    bool (*accepts)(const Component&) = nullptr; // the component is a target type
};

// The argument of a bindable operation (buttons, animation events).
using OpArg = std::variant<std::monostate, int, float, bool, std::string, Ref<GameObject>>;
enum class ArgKind { None, Int, Float, Bool, Text, Object };

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

class ComponentRegistry;

template <class T>
const TypeInfo* typeInfoOf();

namespace detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type { using Element = T; };
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

// Enum and struct type infos are filled in when registered; these are their homes.
template <class T>
TypeInfo& namedTypeSlot() {
    static TypeInfo info;
    return info;
}
} // namespace detail

// Passed to a type's static describe(TypeBuilder<T>&) to list its fields
// and operations by their own names.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(std::vector<FieldInfo>& fields, std::vector<OpInfo>* ops = nullptr,
                         std::vector<DataRule>* rules = nullptr)
        : m_fields(fields), m_ops(ops), m_rules(rules) {}

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        m_fields.push_back(FieldInfo{std::move(name), typeInfoOf<M>(),
                                     [member](void* o) -> void* { return &(static_cast<T*>(o)->*member); }});
        return *this;
    }

    // Fields and operations of a described base class.
    template <class Base>
    TypeBuilder& inherit() {
        TypeBuilder<Base> b(m_fields, m_ops, m_rules);
        Base::describe(b);
        return *this;
    }

    // A data rule that content validation checks on every value of this
    // type written in a content file, e.g. "one row per panel type".
    TypeBuilder& rule(std::function<void(const T&, RuleReport&)> fn) {
        if (m_rules)
            m_rules->push_back([fn = std::move(fn)](const void* self, RuleReport& r) { fn(*static_cast<const T*>(self), r); });
        return *this;
    }

    TypeBuilder& op(std::string name, void (T::*fn)()) {
        addOp(std::move(name), ArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(int)) {
        addOp(std::move(name), ArgKind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAs<int>(a)); });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(float)) {
        addOp(std::move(name), ArgKind::Float,
              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAs<float>(a)); });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(bool)) {
        addOp(std::move(name), ArgKind::Bool, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAs<bool>(a)); });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(std::string)) {
        addOp(std::move(name), ArgKind::Text,
              [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(argAs<std::string>(a)); });
        return *this;
    }
    TypeBuilder& op(std::string name, void (T::*fn)(GameObject*)) {
        addOp(std::move(name), ArgKind::Object, [fn](Component& c, const OpArg& a) {
            const Ref<GameObject>* r = std::get_if<Ref<GameObject>>(&a);
            (static_cast<T&>(c).*fn)(r ? r->get() : nullptr);
        });
        return *this;
    }

    template <class V>
    static V argAs(const OpArg& a) {
        if (auto* v = std::get_if<V>(&a)) return *v;
        if constexpr (std::is_arithmetic_v<V>) {
            if (auto* i = std::get_if<int>(&a)) return static_cast<V>(*i);
            if (auto* f = std::get_if<float>(&a)) return static_cast<V>(*f);
            if (auto* b = std::get_if<bool>(&a)) return static_cast<V>(*b);
        }
        return V{};
    }

private:
    void addOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> fn) {
        if (!m_ops) return; // plain rows have no operations
        m_ops->push_back(OpInfo{std::move(name), kind, std::move(fn)});
    }
    std::vector<FieldInfo>& m_fields;
    std::vector<OpInfo>* m_ops;
    std::vector<DataRule>* m_rules;
};

template <class T>
const TypeInfo* typeInfoOf() {
    if constexpr (std::is_same_v<T, int>) {
        static const TypeInfo t{FieldKind::Int, "int"}; return &t;
    } else if constexpr (std::is_same_v<T, float>) {
        static const TypeInfo t{FieldKind::Float, "float"}; return &t;
    } else if constexpr (std::is_same_v<T, bool>) {
        static const TypeInfo t{FieldKind::Bool, "bool"}; return &t;
    } else if constexpr (std::is_same_v<T, std::string>) {
        static const TypeInfo t{FieldKind::Text, "text"}; return &t;
    } else if constexpr (std::is_same_v<T, Vec2>) {
        static const TypeInfo t{FieldKind::Vec2, "vec2"}; return &t;
    } else if constexpr (std::is_same_v<T, Vec3>) {
        static const TypeInfo t{FieldKind::Vec3, "vec3"}; return &t;
    } else if constexpr (std::is_same_v<T, Vec4>) {
        static const TypeInfo t{FieldKind::Vec4, "vec4"}; return &t;
    } else if constexpr (std::is_same_v<T, Color>) {
        static const TypeInfo t{FieldKind::Color, "color"}; return &t;
    } else if constexpr (std::is_same_v<T, SpriteName>) {
        static const TypeInfo t{FieldKind::Sprite, "sprite"}; return &t;
    } else if constexpr (std::is_same_v<T, ClipName>) {
        static const TypeInfo t{FieldKind::Clip, "clip"}; return &t;
    } else if constexpr (std::is_same_v<T, ControllerName>) {
        static const TypeInfo t{FieldKind::Controller, "controller"}; return &t;
    } else if constexpr (std::is_same_v<T, StringId>) {
        static const TypeInfo t{FieldKind::StringId, "string id"}; return &t;
    } else if constexpr (std::is_same_v<T, PrefabName>) {
        static const TypeInfo t{FieldKind::Prefab, "prefab"}; return &t;
    } else if constexpr (std::is_same_v<T, Ref<GameObject>>) {
        static const TypeInfo t{FieldKind::ObjectRef, "object"}; return &t;
    } else if constexpr (detail::IsRef<T>::value) {
        using Target = typename detail::IsRef<T>::Target;
        static_assert(std::is_base_of_v<Component, Target>, "Ref fields point at game objects or components");
        static const TypeInfo t = [] {
            TypeInfo i{FieldKind::ComponentRef, "ref"};
            i.findOn = [](GameObject& o) -> Component* { return o.getComponent<Target>(); };
            i.setRef = [](void* f, Object* o) { *static_cast<Ref<Target>*>(f) = Ref<Target>(dynamic_cast<Target*>(o)); };
            i.getRef = [](const void* f) -> Object* { return static_cast<const Ref<Target>*>(f)->get(); };
            i.target = &typeid(Target);
            i.accepts = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
            return i;
        }();
        return &t;
    } else if constexpr (detail::IsVector<T>::value) {
        using E = typename detail::IsVector<T>::Element;
        static_assert(!std::is_same_v<E, bool>, "std::vector<bool> has no addressable elements; use std::vector<int>");
        static const TypeInfo t = [] {
            TypeInfo i{FieldKind::List, "list"};
            i.element = typeInfoOf<E>();
            i.listSize = [](const void* v) { return static_cast<const T*>(v)->size(); };
            i.listResize = [](void* v, size_t n) { static_cast<T*>(v)->resize(n); };
            i.listAt = [](void* v, size_t k) -> void* { return &(*static_cast<T*>(v))[k]; };
            return i;
        }();
        return &t;
    } else if constexpr (std::is_enum_v<T>) {
        // Filled with names by ComponentRegistry::addEnum<T>.
        TypeInfo& t = detail::namedTypeSlot<T>();
        if (!t.getEnum) {
            t.kind = FieldKind::Enum;
            t.getEnum = [](const void* v) { return static_cast<int>(*static_cast<const T*>(v)); };
            t.setEnum = [](void* v, int x) { *static_cast<T*>(v) = static_cast<T>(x); };
        }
        return &t;
    } else {
        // A plain row: T::describe(TypeBuilder<T>&) lists its fields.
        TypeInfo& t = detail::namedTypeSlot<T>();
        if (t.kind != FieldKind::Struct) {
            t.kind = FieldKind::Struct;
            TypeBuilder<T> b(t.fields, nullptr, &t.rules);
            T::describe(b);
        }
        return &t;
    }
}

} // namespace engine
