/*
 * Builds snapshots from one process-wide table that pairs each field name with an empty value and
 * a provider. setProvider() fills the table, and take() walks it in order, letting each provider
 * write its value. Providers may hand over what they collected and start afresh, so a snapshot can
 * list just what came since the one before; reset() uses this to discard what predates the run.
 * The store and log providers are put in on first use by whichever of these calls comes first.
 */
#include "app/Snapshot.h"

#include <cmath>
#include <algorithm>
#include <map>

#include "app/Application.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

using json = nlohmann::ordered_json;

namespace {

struct Field {
    json empty;
    Snapshot::Provider provider;
};

// In report order.
std::vector<std::pair<std::string, Field>>& fields() {
    // Built on the first call, so it is ready however early a provider is set. A vector keeps the
    // report order, which a std::map would sort by name.
    static std::vector<std::pair<std::string, Field>> f = [] {
        std::vector<std::pair<std::string, Field>> v;
        v.push_back({"panels", {json::array(), nullptr}});
        v.push_back({"texts", {json::array(), nullptr}});
        v.push_back({"buttons", {json::array(), nullptr}});
        // With -1 as the empty value, a missing provider does not look like a crowd of 0.
        v.push_back({"crowd", {-1, nullptr}});
        v.push_back({"track", {json::object(), nullptr}});
        v.push_back({"profile", {json::object(), nullptr}});
        v.push_back({"store", {json::object(), nullptr}});
        v.push_back({"log", {json::array(), nullptr}});
        v.push_back({"sounds", {json::array(), nullptr}});
        v.push_back({"analytics", {json::array(), nullptr}});
        v.push_back({"ads", {json::array(), nullptr}});
        v.push_back({"notifications", {json::array(), nullptr}});
        v.push_back({"urls", {json::array(), nullptr}});
        return v;
    }();
    return f;
}

void storeField(Application& app, json& out) { out = storeRows(app.store()); }

// Takes the lines out of the log, so each snapshot lists those written since the last take.
void logField(Application&, json& out) {
    out = json::array();
    for (auto& line : engine::Log::take()) out.push_back(line);
}

bool builtInsSet = false;
// Runs its loop once. setProvider() calls it before storing anything, so a provider set for
// "store" or "log" replaces the built-in one and is not overwritten later.
void setBuiltIns() {
    if (builtInsSet) return;
    builtInsSet = true;
    for (auto& [name, f] : fields()) {
        if (name == "store" && !f.provider) f.provider = storeField;
        if (name == "log" && !f.provider) f.provider = logField;
    }
}

} // namespace

void Snapshot::setProvider(const std::string& field, Provider provider) {
    setBuiltIns();
    for (auto& [name, f] : fields())
        if (name == field) {
            f.provider = std::move(provider);
            return;
        }
    // An unknown name becomes a new field at the end of the report, with null as its empty value.
    fields().push_back({field, {json(), std::move(provider)}});
}

json Snapshot::take(Application& app, const std::string& label) {
    setBuiltIns();
    // A replay takes its snapshot at the same moment.
    if (Recording* r = app.recording()) r->snapshot(label);
    json s = json::object();
    s["label"] = label;
    // Rounded to the microsecond: sums of 1/60 carry noise in the last digits.
    s["time"] = std::round(app.world().time() * 1e6) / 1e6;
    s["scene"] = app.world().sceneName();
    for (auto& [name, f] : fields()) {
        // The provider gets a copy of the empty value. One that finds its module missing can
        // return without writing, and the field keeps its empty form.
        json v = f.empty;
        if (f.provider) f.provider(app, v);
        s[name] = std::move(v);
    }
    return s;
}

void Snapshot::reset(Application& app) {
    setBuiltIns();
    if (Recording* r = app.recording()) r->reset();
    for (auto& [name, f] : fields()) {
        // The store's provider only reads the current rows, so there is nothing collected to drop.
        if (!f.provider || name == "store") continue;
        json scratch = f.empty;
        f.provider(app, scratch);
    }
}

// Compares names only, so the built-in providers need not be set. Fields added through
// setProvider() count as known and are left out.
json Snapshot::extraFields(const json& snapshot) {
    json extra = json::object();
    for (auto it = snapshot.begin(); it != snapshot.end(); ++it) {
        const std::string& key = it.key();
        if (key == "label" || key == "time" || key == "scene") continue;
        const auto& f = fields();
        if (std::any_of(f.begin(), f.end(), [&](const auto& p) { return p.first == key; })) continue;
        extra[key] = *it;
    }
    return extra;
}

// The type is written beside the value, so an integer 1 and a text "1" stay distinct. Keys of any
// other type are left out.
json storeRows(engine::KeyValueStore& store) {
    json out = json::object();
    for (const std::string& key : store.keys()) {
        switch (store.typeOf(key)) {
        case engine::KeyValueStore::Type::Int: out[key] = {{"type", "int"}, {"value", store.getInt(key)}}; break;
        case engine::KeyValueStore::Type::Float: out[key] = {{"type", "float"}, {"value", store.getFloat(key)}}; break;
        case engine::KeyValueStore::Type::Text: out[key] = {{"type", "text"}, {"value", store.getString(key)}}; break;
        default: break;
        }
    }
    return out;
}
