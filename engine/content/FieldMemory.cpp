/*
 * Reads and writes typed values through untyped pointers, with the TypeInfo deciding how each
 * address is treated. apply puts a decoded FieldValue into memory, copy moves a value between two
 * places of the same type, and checkRules runs the data rules of rows. All three recurse through
 * lists and rows, and none checks that a pointer really matches its type, so callers must pair
 * them correctly.
 */
#include "engine/content/FieldMemory.h"

#include "engine/content/FieldValue.h"

namespace engine {
namespace {
template <class T>
T& at(void* p) {
    return *static_cast<T*>(p);
}
template <class T>
const T& at(const void* p) {
    return *static_cast<const T*>(p);
}
// Drops const only because address takes a plain pointer; copy and checkRules just read through
// the result.
void* addressIn(const FieldInfo& f, const void* owner) { return f.address(const_cast<void*>(owner)); }
} // namespace

// Switches on type and not on v.kind, so v must have been decoded against this same type.
void FieldMemory::apply(const FieldValue& v, const TypeInfo& type, void* dst, RefResolver* refs) {
    switch (type.kind) {
    case FieldKind::Int: at<int>(dst) = static_cast<int>(v.i); break;
    case FieldKind::Float: at<float>(dst) = static_cast<float>(v.f); break;
    case FieldKind::Bool: at<bool>(dst) = v.b; break;
    case FieldKind::Text: at<std::string>(dst) = v.text; break;
    case FieldKind::Enum:
        if (type.setEnum) type.setEnum(dst, static_cast<int>(v.i));
        break;
    case FieldKind::Vec2: at<Vec2>(dst) = Vec2(v.vec.x, v.vec.y); break;
    case FieldKind::Vec3: at<Vec3>(dst) = Vec3(v.vec.x, v.vec.y, v.vec.z); break;
    case FieldKind::Vec4: at<Vec4>(dst) = v.vec; break;
    case FieldKind::Color: at<Color>(dst) = Color{v.vec.x, v.vec.y, v.vec.z, v.vec.w}; break;
    case FieldKind::Sprite: at<SpriteName>(dst).name = v.text; break;
    case FieldKind::Clip: at<ClipName>(dst).name = v.text; break;
    case FieldKind::Controller: at<ControllerName>(dst).name = v.text; break;
    case FieldKind::StringId: at<StringId>(dst).name = v.text; break;
    case FieldKind::Prefab: at<PrefabName>(dst).name = v.text; break;
    case FieldKind::ObjectRef: {
        auto& r = at<Ref<GameObject>>(dst);
        // A written null clears the reference even without a resolver. With one, a target that
        // isn't a GameObject ends up null through the dynamic_cast.
        if (v.null) r.reset();
        else if (refs) r = Ref<GameObject>(dynamic_cast<GameObject*>(refs->resolve(v, type)));
        break;
    }
    case FieldKind::ComponentRef:
        if (v.null) type.setRef(dst, nullptr);
        else if (refs) type.setRef(dst, refs->resolve(v, type));
        break;
    case FieldKind::List:
        // Resized first so that listAt has a slot for each item; an empty list in the data empties
        // the target.
        type.listResize(dst, v.items.size());
        for (size_t k = 0; k < v.items.size(); ++k) apply(v.items[k], *type.element, type.listAt(dst, k), refs);
        break;
    case FieldKind::Struct:
        // Visits the members that were decoded, not the fields of the type. A row holding a = 1
        // and b = 2 that gets {"b": 5} ends with a still 1.
        for (auto& m : v.items)
            if (m.field) apply(m, *m.field->type, m.field->address(dst), refs);
        break;
    }
}

// remap is called only with non-null targets, but it must be callable as soon as one turns up.
// Both src and dst must point at live values of the type.
void FieldMemory::copy(const TypeInfo& type, const void* src, void* dst, const std::function<Object*(Object*)>& remap) {
    switch (type.kind) {
    case FieldKind::Int: at<int>(dst) = at<int>(src); break;
    case FieldKind::Float: at<float>(dst) = at<float>(src); break;
    case FieldKind::Bool: at<bool>(dst) = at<bool>(src); break;
    case FieldKind::Text: at<std::string>(dst) = at<std::string>(src); break;
    case FieldKind::Enum:
        // Goes through int, so it needs both accessors; if either is absent, dst stays unchanged.
        if (type.setEnum && type.getEnum) type.setEnum(dst, type.getEnum(src));
        break;
    case FieldKind::Vec2: at<Vec2>(dst) = at<Vec2>(src); break;
    case FieldKind::Vec3: at<Vec3>(dst) = at<Vec3>(src); break;
    case FieldKind::Vec4: at<Vec4>(dst) = at<Vec4>(src); break;
    case FieldKind::Color: at<Color>(dst) = at<Color>(src); break;
    case FieldKind::Sprite: at<SpriteName>(dst) = at<SpriteName>(src); break;
    case FieldKind::Clip: at<ClipName>(dst) = at<ClipName>(src); break;
    case FieldKind::Controller: at<ControllerName>(dst) = at<ControllerName>(src); break;
    case FieldKind::StringId: at<StringId>(dst) = at<StringId>(src); break;
    case FieldKind::Prefab: at<PrefabName>(dst) = at<PrefabName>(src); break;
    case FieldKind::ObjectRef: {
        const auto& s = at<Ref<GameObject>>(src);
        GameObject* target = s.get();
        // A dead or null handle stays what it was.
        at<Ref<GameObject>>(dst) = target ? Ref<GameObject>(dynamic_cast<GameObject*>(remap(target))) : s;
        break;
    }
    case FieldKind::ComponentRef: {
        Object* target = type.getRef(src);
        type.setRef(dst, target ? remap(target) : nullptr);
        break;
    }
    case FieldKind::List: {
        const size_t n = type.listSize(src);
        type.listResize(dst, n);
        for (size_t k = 0; k < n; ++k)
            copy(*type.element, type.listAt(const_cast<void*>(src), k), type.listAt(dst, k), remap);
        break;
    }
    case FieldKind::Struct:
        for (auto& f : type.fields) copy(*f.type, addressIn(f, src), f.address(dst), remap);
        break;
    }
}

// Lists only pass the check on to their elements, and other kinds end the recursion. Nested rows
// extend the path: a failure on field "price" in the third row of "/rows" is reported at
// "/rows/2/price".
void FieldMemory::checkRules(const TypeInfo& type, const void* value, const std::string& path,
                             std::vector<RuleReport::Failure>& out) {
    if (type.kind == FieldKind::List) {
        const size_t n = type.listSize(value);
        for (size_t k = 0; k < n; ++k)
            checkRules(*type.element, type.listAt(const_cast<void*>(value), k), path + "/" + std::to_string(k), out);
        return;
    }
    if (type.kind != FieldKind::Struct) return;
    RuleReport report;
    // The row's own rules run before those of the rows inside it, so outer failures come first in
    // out.
    for (auto& rule : type.rules) rule(value, report);
    // A failure without a field concerns the row as a whole and gets the row's own path.
    for (auto& f : report.failures()) out.push_back({f.field.empty() ? path : path + "/" + f.field, f.rule});
    for (auto& f : type.fields) checkRules(*f.type, addressIn(f, value), path + "/" + f.name, out);
}

} // namespace engine
