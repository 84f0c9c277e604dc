#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class Application;
namespace engine {
class KeyValueStore;
}

// The store's rows as a snapshot (and a recording's start) lists them.
nlohmann::ordered_json storeRows(engine::KeyValueStore& store);

// Builds the report's snapshots. Each field comes from a provider; modules
// and the game add theirs (panels, crowd, sounds, ...). A field whose module
// is missing is present and empty.
class Snapshot {
public:
    using Provider = std::function<void(Application&, nlohmann::ordered_json& value)>;

    // Replaces the provider of a field.
    static void setProvider(const std::string& field, Provider provider);
    static nlohmann::ordered_json take(Application& app, const std::string& label);
    // Drops what the providers collected so far, so the first snapshot lists
    // only what happened in the run.
    static void reset(Application& app);
    // The fields of `snapshot` that take() does not make (a driver's own).
    static nlohmann::ordered_json extraFields(const nlohmann::ordered_json& snapshot);
};
