/*
 * Forwards the game's reads and writes of saved progress to one process-wide store, or to an
 * in-memory one while none is set.
 */
#include "engine/store/Prefs.h"

#include <memory>

#include "engine/store/KeyValueStore.h"

namespace engine {
namespace {
// Not owned: whoever passes a store to use must keep it alive until another store or null replaces
// it.
KeyValueStore* g_store = nullptr;
// Built on first use and kept until the process exits; its values are not carried over when use
// later sets a store.
KeyValueStore& fallback() {
    static std::unique_ptr<KeyValueStore> s = KeyValueStore::inMemory();
    return *s;
}
} // namespace

void Prefs::use(KeyValueStore* store) { g_store = store; }
KeyValueStore& Prefs::store() { return g_store ? *g_store : fallback(); }

int32_t Prefs::getInt(std::string_view key) { return store().getInt(key); }
float Prefs::getFloat(std::string_view key) { return store().getFloat(key); }
std::string Prefs::getString(std::string_view key) { return store().getString(key); }
// The store's success flag is dropped here, so callers of the setters don't learn that a value
// missed the file.
void Prefs::setInt(std::string_view key, int32_t value) { store().setInt(key, value); }
void Prefs::setFloat(std::string_view key, float value) { store().setFloat(key, value); }
void Prefs::setString(std::string_view key, std::string_view value) { store().setString(key, value); }
bool Prefs::hasKey(std::string_view key) { return store().hasKey(key); }
void Prefs::saveNow() { store().saveNow(); }

} // namespace engine
