/*
 * Turns JSON into FieldValue trees and values in memory into JSON, both steered by a TypeInfo.
 * decodeImpl recurses through lists and rows, leaves whole numbers, vectors, colours and
 * references to the small readers before it, and reports a mismatch to the Context's problem list
 * while returning false. read is a decode followed by FieldMemory::apply, so its target is written
 * only once the whole value fits. write goes the other way through writeImpl, straight from
 * memory, with no FieldValue in between.
 */
#include "engine/content/FieldJson.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/FloatText.h"
#include "engine/content/FieldMemory.h"
#include "engine/content/FieldValue.h"
#include "engine/content/ResourcePath.h"

namespace engine {
namespace {

// Lists and component references get a general word even when the type has a name; enumerations
// and rows get one only when their name is empty.
std::string typeLabel(const TypeInfo& t) {
    if (!t.name.empty() && t.kind != FieldKind::List && t.kind != FieldKind::ComponentRef) return t.name;
    switch (t.kind) {
    case FieldKind::Enum: return "enumeration";
    case FieldKind::Struct: return "row";
    case FieldKind::List: return "list";
    case FieldKind::ComponentRef: return "component reference";
    default: return t.name;
    }
}

// Returns false in all cases, so a reader can report and fail in one return statement. Without a
// problem list the decode still fails, only silently; without a file the problem carries an empty
// file name. J can't be deduced here, so callers spell it out.
template <class J>
bool problem(const FieldJson::Context& ctx, const std::string& path, std::string rule) {
    if (ctx.problems) ctx.problems->push_back({ctx.file ? *ctx.file : std::string(), path, std::move(rule)});
    return false;
}

template <class J>
bool expected(const FieldJson::Context& ctx, const std::string& path, const char* what, const J& j) {
    return problem<J>(ctx, path, std::string("expected ") + what + ", got " + FieldJson::shortText(j));
}

// Accepts a float that holds a whole number, so 3.0 reads as 3 while 3.5 fails. The value in out
// counts only when the result is true: an integer below INT_MIN is stored before the last check
// refuses it.
template <class J>
bool readInt(const J& j, int64_t& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            const uint64_t u = j.template get<uint64_t>();
            // Compared while still unsigned: a value above the int64_t range would turn negative
            // in the cast and could slip past the final range check.
            if (u > static_cast<uint64_t>(INT_MAX)) return false;
            out = static_cast<int64_t>(u);
        } else {
            out = j.template get<int64_t>();
        }
    } else if (j.is_number_float()) {
        const double d = j.template get<double>();
        if (d != std::floor(d)) return false;
        // Has to come before the cast, since converting a double that the integer type can't hold
        // is undefined.
        if (d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int64_t>(d);
    } else {
        return false;
    }
    return out >= INT_MIN && out <= INT_MAX;
}

// Beyond this a float field would hold an infinity.
bool fitsFloat(double d) { return std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max()); }

// The length must match n exactly. A bad element is reported under its own index, such as "/pos/1"
// for the second number of "/pos", and the elements before it have already been written to out.
template <class J>
bool readFloats(const J& j, size_t n, Vec4& out, const FieldJson::Context& ctx, const std::string& path,
                const char* what) {
    if (!j.is_array() || j.size() != n) return expected(ctx, path, what, j);
    for (size_t k = 0; k < n; ++k) {
        if (!j[k].is_number()) return expected(ctx, path + "/" + std::to_string(k), "a number", j[k]);
        if (!fitsFloat(j[k].template get<double>()))
            return expected(ctx, path + "/" + std::to_string(k), "a number that fits a float", j[k]);
        out[static_cast<int>(k)] = static_cast<float>(j[k].template get<double>());
    }
    return true;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A text must be '#' with six or eight hex digits; an array must have three or four numbers. Alpha
// is 1 where it is left out, in both forms.
template <class J>
bool readColor(const J& j, Vec4& out, const FieldJson::Context& ctx, const std::string& path) {
    const char* what = "a colour \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)] in 0..1";
    if (j.is_string()) {
        const std::string s = j.template get<std::string>();
        if (s.size() != 7 && s.size() != 9) return expected(ctx, path, what, j);
        if (s[0] != '#') return expected(ctx, path, what, j);
        float c[4] = {1, 1, 1, 1};
        // Each round takes two digits after the '#', and k / 2 is the component. "#ff8000" has
        // size 7, so k runs 0, 2, 4: ff gives 255 / 255 = 1, 80 gives 128 / 255 = about 0.502, 00
        // gives 0. With size 9, k = 6 adds alpha.
        for (size_t k = 0; k + 1 < s.size(); k += 2) {
            const int hi = hexDigit(s[k + 1]), lo = hexDigit(s[k + 2]);
            if (hi < 0 || lo < 0) return expected(ctx, path, what, j);
            c[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        out = Vec4(c[0], c[1], c[2], c[3]);
        return true;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return expected(ctx, path, what, j);
    out = Vec4(1.0f);
    for (size_t k = 0; k < j.size(); ++k) {
        if (!j[k].is_number()) return expected(ctx, path + "/" + std::to_string(k), "a number", j[k]);
        const double d = j[k].template get<double>();
        if (d < 0 || d > 1)
            return problem<J>(ctx, path + "/" + std::to_string(k),
                              "colour components are 0..1, got " + FieldJson::shortText(j[k]));
        out[static_cast<int>(k)] = static_cast<float>(d);
    }
    return true;
}

// Splits a reference into object path and component type but looks up no object; that is left to a
// RefResolver. "Body/Gun#Turret" gives ref.path "Body/Gun" and the registered type Turret, while
// text keeps the whole string for messages. A component reference without '#' passes and leaves
// ref.component null.
template <class J>
bool readRef(const J& j, const TypeInfo& type, FieldValue& out, const FieldJson::Context& ctx, const std::string& path) {
    const bool component = type.kind == FieldKind::ComponentRef;
    // Tested before null, so a file without references can't even hold a null one.
    if (!ctx.allowRefs) return problem<J>(ctx, path, "references to objects are not allowed in this file");
    if (j.is_null()) {
        out.null = true;
        return true;
    }
    if (!j.is_string())
        return expected(ctx, path, component ? "a component reference \"path\" or \"path#Type\"" : "an object path",
                        j);
    std::string s = j.template get<std::string>();
    out.text = s;
    if (s.empty()) {
        out.null = true;
        return true;
    }
    if (const size_t hash = s.find('#'); hash != std::string::npos) {
        if (!component) return problem<J>(ctx, path, "an object reference names no component: '" + s + "'");
        const std::string typeName = s.substr(hash + 1);
        s.resize(hash);
        // Without a registry no type name can be found, so any reference with a '#' is reported as
        // unknown.
        const ComponentType* ct = ctx.registry ? ctx.registry->find(typeName) : nullptr;
        if (!ct) return problem<J>(ctx, path, "unknown component type '" + typeName + "' in reference '" + out.text + "'");
        out.ref.component = ct;
    }
    // Catches texts such as "#Turret", where nothing is left before the '#'. It also has to
    // precede front() and back(), which need a non-empty string.
    if (s.empty()) return problem<J>(ctx, path, "reference '" + out.text + "' names no object");
    if (s.front() == '/' || s.back() == '/' || s.find("//") != std::string::npos)
        return problem<J>(ctx, path, "bad object path '" + s + "' (child names separated by '/', \".\" for the root)");
    out.ref.path = s;
    return true;
}

// Fills out as it goes, so after a false result it may be half written and must not be used. out
// points at type and, for rows, at its FieldInfo entries, so the type description must outlive the
// decoded value.
template <class J>
bool decodeImpl(const J& j, const TypeInfo& type, const std::string& path, FieldValue& out,
                const FieldJson::Context& ctx) {
    out.kind = type.kind;
    out.type = &type;
    out.file = ctx.file;
    out.path = path;
    switch (type.kind) {
    case FieldKind::Int:
        if (!readInt(j, out.i)) return expected(ctx, path, "a whole number (32 bits)", j);
        return true;
    case FieldKind::Float:
        if (!j.is_number()) return expected(ctx, path, "a number", j);
        if (!fitsFloat(j.template get<double>())) return expected(ctx, path, "a number that fits a float", j);
        // Kept as a double; FieldMemory::apply narrows it to float, which the check before has
        // made sure won't overflow.
        out.f = j.template get<double>();
        return true;
    case FieldKind::Bool:
        if (!j.is_boolean()) return expected(ctx, path, "true or false", j);
        out.b = j.template get<bool>();
        return true;
    case FieldKind::Text:
    case FieldKind::Sprite:
    case FieldKind::Clip:
    case FieldKind::Controller:
    case FieldKind::StringId:
        if (!j.is_string()) return expected(ctx, path, type.kind == FieldKind::Text ? "a text" : "a name", j);
        out.text = j.template get<std::string>();
        return true;
    case FieldKind::Prefab: {
        if (!j.is_string()) return expected(ctx, path, "a resource path such as \"Props/Coin\"", j);
        out.text = j.template get<std::string>();
        std::string why;
        // An empty path skips the check and is accepted, so a prefab field can be left blank.
        if (!out.text.empty() && !ResourcePath::isValid(out.text, &why)) return problem<J>(ctx, path, why);
        return true;
    }
    case FieldKind::Enum: {
        if (j.is_string()) {
            const std::string n = j.template get<std::string>();
            for (auto& [name, value] : type.enumValues)
                if (name == n) {
                    out.i = value;
                    return true;
                }
            std::string list;
            for (auto& [name, value] : type.enumValues) list += (list.empty() ? "" : ", ") + name;
            return problem<J>(ctx, path,
                              "unknown value '" + n + "' of " + typeLabel(type) +
                                  (list.empty() ? " (it has no names; write a number)" : "; expected one of " + list));
        }
        if (!readInt(j, out.i)) return expected(ctx, path, ("a name or number of " + typeLabel(type)).c_str(), j);
        // An enumeration with names takes only the numbers among its values. One without names
        // takes any 32-bit number, but no text, as there is nothing to match it with.
        if (!type.enumValues.empty()) {
            for (auto& [name, value] : type.enumValues)
                if (value == out.i) return true;
            return problem<J>(ctx, path, std::to_string(out.i) + " is not a value of " + typeLabel(type));
        }
        return true;
    }
    case FieldKind::Vec2: return readFloats(j, 2, out.vec, ctx, path, "[x, y]");
    case FieldKind::Vec3: return readFloats(j, 3, out.vec, ctx, path, "[x, y, z]");
    case FieldKind::Vec4: return readFloats(j, 4, out.vec, ctx, path, "[x, y, z, w]");
    case FieldKind::Color: return readColor(j, out.vec, ctx, path);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return readRef(j, type, out, ctx, path);
    case FieldKind::List: {
        if (!j.is_array()) return expected(ctx, path, "a list [...]", j);
        bool ok = true;
        out.items.resize(j.size());
        // The item is decoded before ok is tested; with the operands swapped, && would stop
        // decoding after the first bad item and later problems would go unreported.
        for (size_t k = 0; k < j.size(); ++k)
            ok = decodeImpl(j[k], *type.element, path + "/" + std::to_string(k), out.items[k], ctx) && ok;
        return ok;
    }
    case FieldKind::Struct: {
        if (!j.is_object()) return expected(ctx, path, ("an object of " + typeLabel(type) + " fields").c_str(), j);
        bool ok = true;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // Keys that start with "//" serve as comments in the data and are skipped without a
            // check.
            if (key.rfind("//", 0) == 0) continue;
            const std::string sub = path + "/" + FieldJson::pointerKey(key);
            const FieldInfo* f = nullptr;
            for (auto& fi : type.fields)
                if (fi.name == key) f = &fi;
            // An unknown key fails the row, but the loop goes on so that one pass reports the
            // other bad fields too.
            if (!f) {
                ok = problem<J>(ctx, sub, "unknown field '" + key + "' of " + typeLabel(type));
                continue;
            }
            FieldValue m;
            // Only fields present in the JSON become members. That lets apply leave the rest of a
            // row alone and lets merge treat a row as a partial override.
            if (decodeImpl(*it, *f->type, sub, m, ctx)) {
                m.field = f;
                out.items.push_back(std::move(m));
            } else {
                ok = false;
            }
        }
        return ok;
    }
    }
    return false;
}

// Goes through tidyFloat because a float widened directly shows its rounding error: 0.1f would be
// written as 0.10000000149011612.
template <class J>
J floatJson(float f) {
    return J(FieldJson::tidyFloat(f));
}

// Reads n floats in a row from v, so vector types passed by the address of x must store their
// components next to each other in that order.
template <class J>
J vecJson(const float* v, int n) {
    J a = J::array();
    for (int k = 0; k < n; ++k) a.push_back(floatJson<J>(v[k]));
    return a;
}

// Uses the hex form only when it loses nothing that matters: components have to lie in 0..1 and
// within 0.001 of a whole number after scaling by 255. 128 / 255 becomes "80", but 0.5 scales to
// 127.5, so that colour is written as an array of four.
template <class J>
J colorJson(const Color& c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    bool exact = true;
    for (float x : v) {
        const float scaled = x * 255.0f;
        if (x < 0 || x > 1 || std::fabs(scaled - std::round(scaled)) > 1e-3f) exact = false;
    }
    if (!exact) return vecJson<J>(v, 4);
    static const char* digits = "0123456789abcdef";
    std::string s = "#";
    // Alpha is left out only when it is exactly 1, which is the value readColor fills in for six
    // digits.
    for (int k = 0; k < (c.a == 1.0f ? 3 : 4); ++k) {
        const int b = static_cast<int>(std::lround(v[k] * 255.0f));
        s += digits[b >> 4];
        s += digits[b & 15];
    }
    return J(s);
}

// Nothing checks the cast: p must point at an object of exactly type T, which writeImpl takes from
// the field's kind.
template <class T>
const T& as(const void* p) {
    return *static_cast<const T*>(p);
}

// Mirrors decodeImpl kind by kind, with src pointing at a live value of the described type. The
// const_casts are there to call accessors that take a plain pointer; the value is only read.
template <class J>
void writeImpl(const TypeInfo& type, const void* src, J& out, const FieldJson::RefText& refText) {
    switch (type.kind) {
    case FieldKind::Int: out = as<int>(src); return;
    case FieldKind::Float: out = floatJson<J>(as<float>(src)); return;
    case FieldKind::Bool: out = as<bool>(src); return;
    case FieldKind::Text: out = as<std::string>(src); return;
    case FieldKind::Sprite: out = as<SpriteName>(src).name; return;
    case FieldKind::Clip: out = as<ClipName>(src).name; return;
    case FieldKind::Controller: out = as<ControllerName>(src).name; return;
    case FieldKind::StringId: out = as<StringId>(src).name; return;
    case FieldKind::Prefab: out = as<PrefabName>(src).name; return;
    case FieldKind::Enum: {
        const int v = type.getEnum ? type.getEnum(src) : 0;
        // The first name with a matching value is written, so of two names for the same number the
        // earlier one wins. A value without a name is written as a number.
        for (auto& [name, value] : type.enumValues)
            if (value == v) {
                out = name;
                return;
            }
        out = v;
        return;
    }
    case FieldKind::Vec2: out = vecJson<J>(&as<Vec2>(src).x, 2); return;
    case FieldKind::Vec3: out = vecJson<J>(&as<Vec3>(src).x, 3); return;
    case FieldKind::Vec4: out = vecJson<J>(&as<Vec4>(src).x, 4); return;
    case FieldKind::Color: out = colorJson<J>(as<Color>(src)); return;
    case FieldKind::ObjectRef: {
        GameObject* target = as<Ref<GameObject>>(src).get();
        if (target && refText) out = refText(target, type);
        else out = nullptr;
        return;
    }
    case FieldKind::ComponentRef: {
        Object* target = type.getRef(src);
        if (target && refText) out = refText(target, type);
        else out = nullptr;
        return;
    }
    case FieldKind::List: {
        out = J::array();
        const size_t n = type.listSize(src);
        for (size_t k = 0; k < n; ++k) {
            J item;
            writeImpl(*type.element, type.listAt(const_cast<void*>(src), k), item, refText);
            out.push_back(std::move(item));
        }
        return;
    }
    case FieldKind::Struct: {
        out = J::object();
        // Fields are added in the order the type lists them, whatever they hold. ordered_json
        // keeps that order, while nlohmann::json sorts its keys.
        for (auto& f : type.fields) {
            J v;
            writeImpl(*f.type, f.address(const_cast<void*>(src)), v, refText);
            out[f.name] = std::move(v);
        }
        return;
    }
    }
}

} // namespace

template <class J>
bool FieldJson::decode(const J& json, const TypeInfo& type, const std::string& path, FieldValue& out,
                       const Context& ctx) {
    return decodeImpl(json, type, path, out, ctx);
}

// A failed decode returns before apply, so dst keeps its old content. Since references are
// refused, apply never needs the resolver that is passed as null. Fields missing from the JSON
// also keep what dst held, so callers set defaults first. The rules of the row type aren't run
// here.
template <class J>
bool FieldJson::read(const J& json, const TypeInfo& type, void* dst, const std::string& file, const std::string& path,
                     ContentProblems& problems) {
    Context ctx;
    ctx.file = std::make_shared<const std::string>(file);
    ctx.problems = &problems;
    ctx.allowRefs = false;
    FieldValue v;
    if (!decodeImpl(json, type, path, v, ctx)) return false;
    FieldMemory::apply(v, type, dst, nullptr);
    return true;
}

template <class J>
void FieldJson::write(const TypeInfo& type, const void* src, J& out, const RefText& refText) {
    writeImpl(type, src, out, refText);
}

// Escapes in a single pass, so the '~' of an inserted "~1" isn't escaped again: "a/b~c" becomes
// "a~1b~0c".
std::string FieldJson::pointerKey(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

template <class J>
std::string FieldJson::shortText(const J& json) {
    // The replace handler matters because dump throws on invalid UTF-8 by default, and a message
    // about bad content must not fail on it.
    std::string s = json.dump(-1, ' ', false, J::error_handler_t::replace);
    // Keeps the result within 48 bytes: 45 of the text and three dots.
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

double FieldJson::tidyFloat(float f) {
    // JSON has no way to write infinity or NaN, so both become 0.
    if (!std::isfinite(f)) return 0.0;
    double d = 0;
    parseDouble(floatText(f), d);
    return d;
}

// The template bodies live in this source file, so other files can link only against the
// instantiations listed here. A further JSON type needs its own line below.
#define BR_FIELD_JSON_FOR(J)                                                                                           \
    template bool FieldJson::decode<J>(const J&, const TypeInfo&, const std::string&, FieldValue&, const Context&);   \
    template bool FieldJson::read<J>(const J&, const TypeInfo&, void*, const std::string&, const std::string&,        \
                                     ContentProblems&);                                                                \
    template void FieldJson::write<J>(const TypeInfo&, const void*, J&, const RefText&);                             \
    template std::string FieldJson::shortText<J>(const J&);
BR_FIELD_JSON_FOR(nlohmann::json)
BR_FIELD_JSON_FOR(nlohmann::ordered_json)
#undef BR_FIELD_JSON_FOR

} // namespace engine
