#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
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
// Problems with the file never reach the caller as exceptions. Only damage
// (not a database, a failed integrity check, a table of the wrong shape)
// moves the file aside; the rows that still read back are carried into the
// fresh store. Any other failure (locked, read-only, full, not ours to read)
// leaves the file where it is: the store plays from what it could read,
// keeps new values in memory and tries the file again later. Each is logged.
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
    // Reads `file` without changing anything on disk: no file or folder is
    // created, nothing is moved, no journal is replayed into it. Null with
    // `problem` set when the file is missing, unreadable or damaged. Writes to
    // the result fail.
    static std::unique_ptr<KeyValueStore> openReadOnly(const std::filesystem::path& file, std::string& problem);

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
    // Values set since the file last took a write; they are saved as soon as
    // it works again.
    std::size_t unsaved() const { return m_dirty.size(); }
    // Tries the file again now (writes also do, at most every few seconds).
    // True when the store is saving to its file afterwards.
    bool retrySaving();
    // Keeps the journal small (folds it into the file once it has grown)
    // and saves what missed the file. True when nothing is left unsaved.
    // The game calls it at each level's boundary and before its report.
    bool saveNow();
    // The keys whose values have not reached the file, sorted.
    std::vector<std::string> unsavedKeys() const { return {m_dirty.begin(), m_dirty.end()}; }
    // Called with each key whose value has just been committed to the file
    // (a write that returned true, or a value saved late by a retry). For
    // tools that check what a killed game kept; null: nobody is told.
    void setSavedObserver(std::function<void(std::string_view key)> observer) { m_onSaved = std::move(observer); }

    // The file this store was asked to use (empty for inMemory()).
    const std::filesystem::path& file() const { return m_file; }

    static std::string_view typeName(Type type);

private:
    using Value = std::variant<std::int32_t, float, std::string>;

    using Rows = std::map<std::string, Value, std::less<>>;

    KeyValueStore() = default;
    bool write(std::string_view key, Value value);
    bool upsert(std::string_view key, const Value& v);
    bool flushDirty();
    void writeFailed(const char* what);
    const Value* find(std::string_view key) const;
    void closeDb();

    enum class OpenResult { Ok, Damaged, Unavailable, ForeignJournal };
    // Told what the open file (with its journal) says of its save: has an
    // identity, its id and commit count; true (with `why`) when the journal
    // beside it is not the file's own.
    using JournalCheck = std::function<bool(bool identified, const std::string& id, long long commits, std::string& why)>;
    OpenResult openDb(const std::filesystem::path& file, bool memory, bool load, std::string& problem,
                      const JournalCheck& journalCheck = {});
    // One commit: the writes `body` makes and the commit count's step.
    template <typename F>
    bool commitWith(F&& body);
    bool step(sqlite3_stmt* st);
    // Folds the journal into the file and truncates it; true when it did.
    bool shrinkJournal();
    int m_lastError = 0;

    Rows m_cache;
    std::set<std::string, std::less<>> m_dirty; // set but not yet in the file
    bool m_retry = false;                       // the file is healthy but could not be written
    double m_lastRetry = 0;                     // steady seconds of the last attempt
    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
    sqlite3_stmt* m_upsert = nullptr;
    sqlite3_stmt* m_deleteAll = nullptr;
    sqlite3_stmt* m_begin = nullptr;
    sqlite3_stmt* m_commit = nullptr;
    sqlite3_stmt* m_rollback = nullptr;
    sqlite3_stmt* m_bump = nullptr;
    bool m_persistent = false;
    bool m_writeErrorLogged = false;
    std::function<void(std::string_view)> m_onSaved;
};

} // namespace engine
