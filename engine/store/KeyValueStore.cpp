#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <limits>
#include <system_error>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored type tags; the numbers are part of the file format.
constexpr int kTagInt = 1;
constexpr int kTagFloat = 2;
constexpr int kTagText = 3;
constexpr int kSchemaVersion = 1;

// No CHECK on the type: it makes every upsert open a statement journal,
// which triples the cost of a write. loadRows() skips unknown tags instead.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

std::string quoted(const fs::path& p) {
    // Appended piecewise: "'" + s + "'" trips a false -Wrestrict in g++ 12.
    std::string out(1, '\'');
    out += p.string();
    out += '\'';
    return out;
}

bool exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Codes that say the file is fine but can't be used right now (locked by
// another process, no memory, no permission). Moving it aside would lose
// good progress, so these never count as damage.
bool isTransient(int rc) {
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
    case SQLITE_FULL:
        return true;
    default:
        return false;
    }
}

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

fs::path withSuffix(const fs::path& p, std::string_view suffix) {
    fs::path out = p;
    out += std::string(suffix);
    return out;
}

// Renames `file` (and the journal files beside it) to a free
// `<file>.damaged-<timestamp>` name. The WAL has to go with it: left behind,
// SQLite would replay the damaged pages into the fresh store.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    fs::path base = withSuffix(file, ".damaged-" + timestamp());
    movedTo = base;
    std::error_code ec;
    for (int n = 2; fs::exists(fs::symlink_status(movedTo, ec)); ++n)
        movedTo = withSuffix(withSuffix(base, "-"), std::to_string(n));
    fs::rename(file, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = withSuffix(file, suffix);
        if (fs::exists(fs::symlink_status(side, ec))) {
            fs::rename(side, withSuffix(movedTo, suffix), ec);
            if (ec) {
                error = "moved the file but not ";
                error += side.filename().string();
                error += ": ";
                error += ec.message();
                return false;
            }
        }
    }
    return true;
}

bool iequals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string columnText(sqlite3_stmt* st, int col) {
    const unsigned char* p = sqlite3_column_text(st, col);
    int n = sqlite3_column_bytes(st, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<std::size_t>(n)) : std::string();
}

// Runs one statement, calling `row` for each result row. Returns SQLITE_DONE
// when every row was read, else the error code.
template <typename F>
int query(sqlite3* db, const char* sql, F&& row) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    sqlite3_finalize(st);
    return rc;
}

// SQLite reads a null pointer as SQL NULL, even with a zero length.
const char* nonNull(std::string_view s) { return s.data() ? s.data() : ""; }

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore());
    std::string problem;
    if (s->openDb({}, true, problem) != OpenResult::Ok) {
        // Still usable: reads and writes go to the cache alone.
        s->closeDb();
        Log::error("progress store: cannot create an in-memory database (" + problem + "); using a plain cache");
    }
    return s;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore());
    s->m_file = file;
    auto fallback = [&](const std::string& why) {
        s->closeDb();
        Log::error("progress store: cannot use " + quoted(file) + " (" + why +
                   "); progress is kept in memory only and will be lost when the game closes");
        return std::move(s);
    };

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fallback("cannot create the folder " + quoted(file.parent_path()) + ": " + ec.message());
    }

    std::string problem;
    OpenResult r = s->openDb(file, false, problem);
    if (r == OpenResult::Damaged) {
        s->closeDb();
        s->m_cache.clear();
        fs::path movedTo;
        std::string moveError;
        if (!moveAside(file, movedTo, moveError))
            return fallback("the file is damaged (" + problem + ") and could not be moved aside: " + moveError);
        Log::warning("progress store: " + quoted(file) + " is damaged (" + problem + "); moved it to " +
                     quoted(movedTo) + " and started a fresh store");
        r = s->openDb(file, false, problem);
    }
    if (r != OpenResult::Ok) return fallback(problem);

    s->m_persistent = true;
    Log::info("progress store: " + quoted(file) + ", " + std::to_string(s->m_cache.size()) + " keys");
    return s;
}

KeyValueStore::~KeyValueStore() { closeDb(); }

void KeyValueStore::closeDb() {
    sqlite3_finalize(m_upsert);
    sqlite3_finalize(m_deleteAll);
    m_upsert = m_deleteAll = nullptr;
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

KeyValueStore::OpenResult KeyValueStore::openDb(const fs::path& file, bool memory, std::string& problem) {
    closeDb();
    auto fail = [&](int rc, OpenResult kind) {
        problem = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return isTransient(rc) ? OpenResult::Unavailable : kind;
    };
    // Whether the file held anything before we opened it: a failure on a
    // file that wasn't there is about the folder, not about damage.
    std::error_code ec;
    const bool existed = !memory && fs::exists(fs::symlink_status(file, ec));
    const OpenResult damagedIfExisted = existed ? OpenResult::Damaged : OpenResult::Unavailable;

    const std::string name = memory ? std::string(":memory:") : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, damagedIfExisted);
    sqlite3_extended_result_codes(m_db, 1);
    // Another process (the store tool) may hold the lock for a moment.
    sqlite3_busy_timeout(m_db, 2000);

    // quick_check is the first read of the file, so it also reports a file
    // that isn't a database at all.
    {
        std::string firstRow;
        int rows = 0;
        rc = query(m_db, "PRAGMA quick_check", [&](sqlite3_stmt* st) {
            if (rows++ == 0) firstRow = columnText(st, 0);
        });
        if (rc != SQLITE_DONE) return fail(rc, OpenResult::Damaged);
        if (rows != 1 || firstRow != "ok") {
            problem = "integrity check failed: " + firstRow;
            return OpenResult::Damaged;
        }
    }

    // The file must be empty or hold our table in its expected shape.
    bool haveTable = false;
    {
        int tables = 0;
        rc = query(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* st) {
            ++tables;
            if (columnText(st, 0) == "kv") haveTable = true;
        });
        if (rc != SQLITE_DONE) return fail(rc, OpenResult::Damaged);
        if (!haveTable && tables > 0) {
            problem = "it is a database of something else: it has no table 'kv'";
            return OpenResult::Damaged;
        }
    }
    if (haveTable) {
        struct Col { const char* name; const char* type; bool pk; };
        const Col want[] = {{"key", "TEXT", true}, {"type", "INTEGER", false}, {"value", "", false}};
        std::size_t n = 0;
        bool match = true;
        std::string seen;
        rc = query(m_db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
            const std::string col = columnText(st, 1), type = columnText(st, 2);
            const bool pk = sqlite3_column_int(st, 5) != 0;
            if (!seen.empty()) seen += ", ";
            seen += col;
            if (!type.empty()) seen += " " + type;
            if (n >= std::size(want) || col != want[n].name || !iequals(type, want[n].type) || pk != want[n].pk)
                match = false;
            ++n;
        });
        if (rc != SQLITE_DONE) return fail(rc, OpenResult::Damaged);
        if (!match || n != std::size(want)) {
            problem = "table 'kv' has the wrong columns (" + seen + ")";
            return OpenResult::Damaged;
        }
        if (!loadRows(problem)) return OpenResult::Damaged;
    }

    if (!memory && sqlite3_db_readonly(m_db, "main") == 1) {
        problem = "the file is read-only";
        return OpenResult::Unavailable;  // keeps what was loaded readable
    }

    // Durability: every set is one autocommit transaction appended to the
    // WAL. With synchronous=NORMAL SQLite skips the fsync at commit, but the
    // commit's write() has finished before sqlite3_step returns, so the frame
    // sits in the OS page cache; a process killed with SIGKILL at any instant
    // loses nothing the kernel already has, and on the next open SQLite
    // replays every checksummed frame up to the last complete commit. Only a
    // power cut or a kernel crash can drop the latest commits (never corrupt
    // the file), and FULL would cost an fsync per write for that case alone.
    {
        std::string mode;
        rc = query(m_db, "PRAGMA journal_mode=WAL", [&](sqlite3_stmt* st) { mode = columnText(st, 0); });
        if (rc != SQLITE_DONE) return fail(rc, OpenResult::Unavailable);
        if (mode != "wal" && !(memory && mode == "memory")) {
            problem = "cannot switch the journal to WAL (got '" + mode + "')";
            return OpenResult::Unavailable;
        }
    }
    if (!exec(m_db, "PRAGMA synchronous=NORMAL")) return fail(sqlite3_errcode(m_db), OpenResult::Unavailable);
    if (!haveTable) {
        if (!exec(m_db, kCreateTable)) return fail(sqlite3_errcode(m_db), OpenResult::Unavailable);
        exec(m_db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    }

    rc = sqlite3_prepare_v3(m_db,
                            "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(m_db, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll, nullptr);
    if (rc != SQLITE_OK) return fail(rc, OpenResult::Unavailable);
    return OpenResult::Ok;
}

bool KeyValueStore::loadRows(std::string& problem) {
    int skipped = 0;
    std::string firstSkipped;
    const int rc = query(m_db, "SELECT key, type, value FROM kv", [&](sqlite3_stmt* st) {
        std::string key = columnText(st, 0);
        const int tag = sqlite3_column_int(st, 1);
        const int kind = sqlite3_column_type(st, 2);
        bool ok = true;
        if (tag == kTagInt && kind == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(st, 2);
            ok = v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max();
            if (ok) m_cache[key] = static_cast<std::int32_t>(v);
        } else if (tag == kTagFloat && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
            m_cache[key] = static_cast<float>(sqlite3_column_double(st, 2));
        } else if (tag == kTagFloat && kind == SQLITE_NULL) {
            m_cache[key] = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
        } else if (tag == kTagText && kind == SQLITE_TEXT) {
            m_cache[key] = columnText(st, 2);
        } else {
            ok = false;
        }
        if (!ok && skipped++ == 0) firstSkipped = std::move(key);
    });
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(m_db);
        return false;
    }
    // Rows a hand edit broke are left in the file (a later set replaces them)
    // but read as absent.
    if (skipped > 0)
        Log::warning("progress store: " + quoted(m_file) + ": ignoring " + std::to_string(skipped) +
                     " value(s) of an unknown type or out of range, first at key '" + firstSkipped + "'");
    return true;
}

const KeyValueStore::Value* KeyValueStore::find(std::string_view key) const {
    auto it = m_cache.find(key);
    return it == m_cache.end() ? nullptr : &it->second;
}

std::int32_t KeyValueStore::getInt(std::string_view key) const {
    const Value* v = find(key);
    const auto* p = v ? std::get_if<std::int32_t>(v) : nullptr;
    return p ? *p : 0;
}

float KeyValueStore::getFloat(std::string_view key) const {
    const Value* v = find(key);
    const auto* p = v ? std::get_if<float>(v) : nullptr;
    return p ? *p : 0.0f;
}

std::string KeyValueStore::getString(std::string_view key) const {
    const Value* v = find(key);
    const auto* p = v ? std::get_if<std::string>(v) : nullptr;
    return p ? *p : std::string();
}

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

KeyValueStore::Type KeyValueStore::typeOf(std::string_view key) const {
    const Value* v = find(key);
    if (!v) return Type::None;
    switch (v->index()) {
    case 0: return Type::Int;
    case 1: return Type::Float;
    default: return Type::Text;
    }
}

std::vector<std::string> KeyValueStore::keys() const {
    std::vector<std::string> out;
    out.reserve(m_cache.size());
    for (const auto& [k, v] : m_cache) out.push_back(k);
    return out;
}

std::string_view KeyValueStore::typeName(Type type) {
    switch (type) {
    case Type::Int: return "int";
    case Type::Float: return "float";
    case Type::Text: return "text";
    default: return "none";
    }
}

bool KeyValueStore::setInt(std::string_view key, std::int32_t value) { return write(key, value); }
bool KeyValueStore::setFloat(std::string_view key, float value) { return write(key, value); }
bool KeyValueStore::setString(std::string_view key, std::string_view value) {
    return write(key, std::string(value));
}

bool KeyValueStore::write(std::string_view key, Value value) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) it = m_cache.emplace(std::string(key), std::string()).first;
    it->second = std::move(value);
    if (!m_upsert) return true;

    const Value& v = it->second;
    sqlite3_bind_text64(m_upsert, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const auto* i = std::get_if<std::int32_t>(&v)) {
        sqlite3_bind_int(m_upsert, 2, kTagInt);
        sqlite3_bind_int(m_upsert, 3, *i);
    } else if (const auto* f = std::get_if<float>(&v)) {
        sqlite3_bind_int(m_upsert, 2, kTagFloat);
        sqlite3_bind_double(m_upsert, 3, *f);
    } else {
        const auto& s = std::get<std::string>(v);
        sqlite3_bind_int(m_upsert, 2, kTagText);
        sqlite3_bind_text64(m_upsert, 3, nonNull(s), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    const int rc = sqlite3_step(m_upsert);
    sqlite3_reset(m_upsert);
    sqlite3_clear_bindings(m_upsert);  // the bound pointers die with this call
    if (rc != SQLITE_DONE) {
        writeFailed("save");
        return false;
    }
    if (m_writeErrorLogged) {
        m_writeErrorLogged = false;
        Log::info("progress store: saving to " + quoted(m_file) + " works again");
    }
    return true;
}

bool KeyValueStore::deleteAll() {
    if (!m_deleteAll) {
        m_cache.clear();
        return true;
    }
    const int rc = sqlite3_step(m_deleteAll);
    sqlite3_reset(m_deleteAll);
    if (rc != SQLITE_DONE) {
        writeFailed("delete the keys");
        return false;
    }
    m_cache.clear();
    return true;
}

void KeyValueStore::writeFailed(const char* what) {
    // One line per run of failures: a full disk must not flood the log.
    if (m_writeErrorLogged) return;
    m_writeErrorLogged = true;
    Log::error("progress store: cannot " + std::string(what) + " in " + quoted(m_file) + " (" +
               sqlite3_errmsg(m_db) + "); values stay readable until the game closes");
}

} // namespace engine
