#pragma once
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/content/TypeInfo.h"
#include "engine/core/EnumNames.h"

namespace engine {

struct ComponentType {
    std::string name;
    const std::type_info* type = nullptr;
    std::function<std::unique_ptr<Component>()> create;
    // The address field accessors expect (the T inside the Component).
    void* (*self)(Component*) = nullptr;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    std::vector<DataRule> rules; // checked by content validation

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

// Every component type that content files may name, with its fields and
// operations. Types register explicitly at start-up (registerEngineComponents,
// the modules' registerComponents), never from static initialisers.
class ComponentRegistry {
public:
    static ComponentRegistry& instance();

    // T needs a default constructor and `static void describe(TypeBuilder<T>&)`.
    template <class T>
    void add(std::string name) {
        ComponentType t;
        t.name = name;
        t.type = &typeid(T);
        t.create = []() -> std::unique_ptr<Component> {
            auto c = std::make_unique<T>();
            stampComponentType<T>(*c);
            return c;
        };
        t.self = [](Component* c) -> void* { return static_cast<T*>(c); };
        TypeBuilder<T> b(t.fields, &t.ops, &t.rules);
        T::describe(b);
        addType(std::move(t));
    }

    // A data rule for a registered component type, added from outside its
    // describe (e.g. by the module that owns a table's meaning).
    template <class T>
    bool addRule(std::function<void(const T&, RuleReport&)> fn) {
        ComponentType* t = mutableFor(typeid(T));
        if (!t) return false;
        t->rules.push_back([fn = std::move(fn)](const void* self, RuleReport& r) { fn(*static_cast<const T*>(self), r); });
        return true;
    }

    // Names of an enumeration's values, as content files write them, from
    // the enumeration's name table.
    template <class E, size_t N>
    void addEnum(std::string name, const EnumName<E> (&table)[N]) {
        TypeInfo& t = enumSlot<E>(std::move(name));
        for (const auto& row : table) t.enumValues.emplace_back(row.name, static_cast<int>(row.value));
    }

    // Names a plain row type (for messages); its fields come from S::describe.
    template <class S>
    void addStruct(std::string name) {
        typeInfoOf<S>(); // describes the fields
        detail::namedTypeSlot<S>().name = std::move(name);
    }

    const ComponentType* find(std::string_view name) const;
    const ComponentType* findFor(const Component& c) const;
    const ComponentType* findByType(const std::type_info& type) const;
    const std::vector<const ComponentType*>& all() const { return m_ordered; }

    // Calls a named operation of a component; false when it has none of
    // that name. The argument is converted to the operation's kind.
    bool call(Component& c, std::string_view op, const OpArg& arg = {}) const;
    // Calls the operation on the first component of the object that has it.
    bool callOn(GameObject& o, std::string_view op, const OpArg& arg = {}) const;

private:
    template <class E>
    TypeInfo& enumSlot(std::string name) {
        static_assert(std::is_enum_v<E>);
        typeInfoOf<E>(); // sets the accessors
        TypeInfo& t = detail::namedTypeSlot<E>();
        t.name = std::move(name);
        t.enumValues.clear();
        return t;
    }
    void addType(ComponentType t);
    ComponentType* mutableFor(const std::type_info& type);
    std::vector<std::unique_ptr<ComponentType>> m_types;
    std::vector<const ComponentType*> m_ordered;
    std::unordered_map<std::string, const ComponentType*> m_byName;
    std::unordered_map<std::type_index, const ComponentType*> m_byType;
};

} // namespace engine
