#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The saved progress: case-sensitive text keys, each holding one 32-bit
// integer, float or text. Every write is committed on its own, so a game that
// dies at any moment keeps every value whose set returned. Reads come from a
// write-through cache and never touch the disk.
//
// Problems with the file never reach the caller as exceptions: a damaged file
// is moved aside and replaced by a fresh store, and if no file can be used at
// all the store lives in memory for the session. Both are logged.
//
// Not thread-safe: use one store from one thread.
class KeyValueStore {
public:
    enum class Type { None, Int, Float, Text };

    // Opens (or creates) the store in `file`, creating its parent folders.
    // Never returns null.
    static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);
    // A store that lives only as long as the object; for tests and fallbacks.
    static std::unique_ptr<KeyValueStore> inMemory();

    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // An absent key, or one holding another type, reads as 0, 0.0f or "".
    std::int32_t getInt(std::string_view key) const;
    float getFloat(std::string_view key) const;
    std::string getString(std::string_view key) const;

    // Each write replaces the key's value and type. Returns false when the
    // value could not be saved to the file; it stays readable this session.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    Type typeOf(std::string_view key) const;
    // All keys, sorted bytewise.
    std::vector<std::string> keys() const;
    std::size_t size() const { return m_cache.size(); }

    // Removes every key. Only the reset tool uses it: the game never deletes.
    bool deleteAll();

    // True when values reach a file; false for in-memory stores, including
    // the fallback used when the file could not be opened.
    bool persistent() const { return m_persistent; }
    // The file this store was asked to use (empty for inMemory()).
    const std::filesystem::path& file() const { return m_file; }

    static std::string_view typeName(Type type);

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    KeyValueStore() = default;
    bool write(std::string_view key, Value value);
    void writeFailed(const char* what);
    const Value* find(std::string_view key) const;
    void closeDb();

    enum class OpenResult { Ok, Damaged, Unavailable };
    OpenResult openDb(const std::filesystem::path& file, bool memory, std::string& problem);
    bool loadRows(std::string& problem);

    std::map<std::string, Value, std::less<>> m_cache;
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    bool m_persistent = false;
    bool m_writeErrorLogged = false;
};

} // namespace engine
