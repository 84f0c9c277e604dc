#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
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
// How often a write tries a file that could not be written again.
constexpr double kRetrySeconds = 5.0;

// No CHECK on the type: it makes every upsert open a statement journal,
// which triples the cost of a write. Rows of an unknown tag read as absent.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

using Value = std::variant<std::int32_t, float, std::string>;
using Rows = std::map<std::string, Value, std::less<>>;

std::string quoted(const fs::path& p) {
    // Appended piecewise: "'" + s + "'" trips a false -Wrestrict in g++ 12.
    std::string out(1, '\'');
    out += p.string();
    out += '\'';
    return out;
}

double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Only these codes say the bytes on disk are not a sound database. Every
// other failure (locked, read-only, full disk, no permission, an I/O error)
// is about the moment, and the file must stay where it is.
bool isDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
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

bool existsNoFollow(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool nonEmptyFile(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return !ec && size > 0;
}

// A free name `<file><tag>-<timestamp>[-n]`.
fs::path freeName(const fs::path& file, const std::string& tag) {
    const fs::path base = withSuffix(file, tag + "-" + timestamp());
    fs::path out = base;
    for (int n = 2; existsNoFollow(out) || existsNoFollow(withSuffix(out, "-wal")); ++n)
        out = withSuffix(withSuffix(base, "-"), std::to_string(n));
    return out;
}

// Renames `file` (and the journal files beside it) to a free
// `<file>.damaged-<timestamp>` name. The WAL has to go with it: left behind,
// SQLite would replay the damaged pages into the fresh store.
bool moveAside(const fs::path& file, fs::path& movedTo, std::string& error) {
    movedTo = freeName(file, ".damaged");
    std::error_code ec;
    fs::rename(file, movedTo, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        fs::path side = withSuffix(file, suffix);
        if (existsNoFollow(side)) {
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

// The value of a (type, value) row, or false for a tag or value that is
// not one of ours.
bool decodeRow(sqlite3_stmt* st, int typeCol, int valueCol, Value& out) {
    const int tag = sqlite3_column_int(st, typeCol);
    const int kind = sqlite3_column_type(st, valueCol);
    if (tag == kTagInt && kind == SQLITE_INTEGER) {
        const sqlite3_int64 v = sqlite3_column_int64(st, valueCol);
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max()) return false;
        out = static_cast<std::int32_t>(v);
    } else if (tag == kTagFloat && (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER)) {
        out = static_cast<float>(sqlite3_column_double(st, valueCol));
    } else if (tag == kTagFloat && kind == SQLITE_NULL) {
        out = std::numeric_limits<float>::quiet_NaN();  // SQLite stores NaN as NULL
    } else if (tag == kTagText && kind == SQLITE_TEXT) {
        out = columnText(st, valueCol);
    } else {
        return false;
    }
    return true;
}

struct Scan {
    int rc = SQLITE_DONE;  // SQLITE_DONE when every row was read
    int skipped = 0;       // rows of an unknown type or out of range
    std::string firstSkipped;
};

// Every row of the kv table in one pass.
Scan scanAll(sqlite3* db, Rows& rows) {
    Scan s;
    s.rc = query(db, "SELECT key, type, value FROM kv", [&](sqlite3_stmt* st) {
        std::string key = columnText(st, 0);
        Value v;
        if (decodeRow(st, 1, 2, v)) rows[key] = std::move(v);
        else if (s.skipped++ == 0) s.firstSkipped = std::move(key);
    });
    return s;
}

// A damaged file, read row by row: the keys first (as far as they read),
// then each value on its own, so one bad page costs only the rows on it.
// Returns false when the list of keys broke off: more rows may be lost than
// `lost` counts.
bool salvageRows(sqlite3* db, Rows& rows, int& lost) {
    std::vector<std::string> keys;
    const int rc = query(db, "SELECT key FROM kv", [&](sqlite3_stmt* st) { keys.push_back(columnText(st, 0)); });
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
        lost += static_cast<int>(keys.size());
        return false;
    }
    for (const std::string& key : keys) {
        sqlite3_bind_text64(st, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        Value v;
        if (sqlite3_step(st) == SQLITE_ROW && decodeRow(st, 0, 1, v)) rows[key] = std::move(v);
        else ++lost;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// A "file:" URI for a path, so query parameters can go with it.
std::string fileUri(const fs::path& file, const char* params) {
    std::string out = "file:";
    const std::string path = fs::absolute(file).string();
    static const char* hex = "0123456789ABCDEF";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    out += '?';
    out += params;
    return out;
}

// Opens `file` for reading only. With `immutable` SQLite takes no locks and
// creates no journal files (and does not see a WAL); without it, a WAL
// beside the file is read too.
sqlite3* openForReading(const fs::path& file, bool immutable, int& rc) {
    sqlite3* db = nullptr;
    const std::string uri = fileUri(file, immutable ? "immutable=1" : "mode=ro");
    rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

// Checks that `db` holds an intact store (or nothing). Returns SQLITE_OK,
// SQLITE_CORRUPT with `problem` for damage, or the error that stopped it.
int checkShape(sqlite3* db, bool& haveTable, std::string& problem) {
    // quick_check is the first read of the file, so it also reports a file
    // that isn't a database at all.
    // Its report is one line per finding; the message keeps the first few.
    std::string firstRow;
    int rows = 0;
    int rc = query(db, "PRAGMA quick_check(3)", [&](sqlite3_stmt* st) {
        std::string line = columnText(st, 0);
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        const std::string_view header = "*** in database main *** ";
        if (line.rfind(header, 0) == 0) line.erase(0, header.size());
        if (!firstRow.empty()) firstRow += "; ";
        firstRow += line;
        ++rows;
    });
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return rc;
    }
    if (rows != 1 || firstRow != "ok") {
        problem = "integrity check failed: " + firstRow;
        return SQLITE_CORRUPT;
    }

    // The file must be empty or hold our table in its expected shape.
    haveTable = false;
    int tables = 0;
    rc = query(db, "SELECT name FROM sqlite_master WHERE type = 'table'", [&](sqlite3_stmt* st) {
        ++tables;
        if (columnText(st, 0) == "kv") haveTable = true;
    });
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return rc;
    }
    if (!haveTable && tables > 0) {
        problem = "it is a database of something else: it has no table 'kv'";
        return SQLITE_CORRUPT;
    }
    if (!haveTable) return SQLITE_OK;

    struct Col { const char* name; const char* type; bool pk; };
    const Col want[] = {{"key", "TEXT", true}, {"type", "INTEGER", false}, {"value", "", false}};
    std::size_t n = 0;
    bool match = true;
    std::string seen;
    rc = query(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt* st) {
        const std::string col = columnText(st, 1), type = columnText(st, 2);
        const bool pk = sqlite3_column_int(st, 5) != 0;
        if (!seen.empty()) seen += ", ";
        seen += col;
        if (!type.empty()) seen += " " + type;
        if (n >= std::size(want) || col != want[n].name || !iequals(type, want[n].type) || pk != want[n].pk)
            match = false;
        ++n;
    });
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return rc;
    }
    if (!match || n != std::size(want)) {
        problem = "table 'kv' has the wrong columns (" + seen + ")";
        return SQLITE_CORRUPT;
    }
    return SQLITE_OK;
}

// Reads a store file without writing anything. `damaged` tells damage from
// a file that could not be read at all.
bool readStoreFile(const fs::path& file, Rows& rows, Scan& scan, bool& damaged, std::string& problem) {
    damaged = false;
    // Without a WAL the immutable view is exact and leaves no trace; with
    // one, read it too when SQLite can (it needs the shared-memory file).
    const bool wal = nonEmptyFile(withSuffix(file, "-wal"));
    std::string firstProblem;
    for (bool immutable : {false, true}) {
        if (!immutable && !wal) continue;
        int rc = SQLITE_OK;
        sqlite3* db = openForReading(file, immutable, rc);
        bool haveTable = false;
        if (db) rc = checkShape(db, haveTable, problem);
        else problem = sqlite3_errstr(rc);
        if (rc == SQLITE_OK && haveTable) {
            rows.clear();
            scan = scanAll(db, rows);
            rc = scan.rc == SQLITE_DONE ? SQLITE_OK : scan.rc;
            if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            if (immutable && wal)
                Log::warning("progress store: " + quoted(file) + ": the journal beside it could not be read (" +
                             firstProblem + "); reading the file without its latest saves");
            return true;
        }
        if (isDamage(rc)) {
            damaged = true;
            return false;
        }
        if (firstProblem.empty()) firstProblem = problem;
    }
    problem = firstProblem.empty() ? problem : firstProblem;
    return false;
}

// The page size a WAL file was written for, 0 when it has no valid header.
std::uint32_t walPageSize(const fs::path& wal) {
    unsigned char h[32];
    std::ifstream in(wal, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
    auto be32 = [&](int at) {
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) | (std::uint32_t(h[at + 2]) << 8) |
               std::uint32_t(h[at + 3]);
    };
    const std::uint32_t magic = be32(0);
    if (magic != 0x377f0682 && magic != 0x377f0683) return 0;
    return be32(8);
}

// The page size in a database file's header, 0 when unreadable.
std::uint32_t dbPageSize(const fs::path& file) {
    unsigned char h[100];
    std::ifstream in(file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return 0;
    if (std::string_view(reinterpret_cast<const char*>(h), 16) != std::string_view("SQLite format 3\0", 16)) return 0;
    const std::uint32_t v = (std::uint32_t(h[16]) << 8) | h[17];
    return v == 1 ? 65536 : v;
}

// Moves a journal that does not belong to `file` out of its way.
void moveWalAside(const fs::path& file, const std::string& why) {
    const fs::path wal = withSuffix(file, "-wal");
    const fs::path to = freeName(wal, ".foreign");
    std::error_code ec;
    fs::rename(wal, to, ec);
    if (ec) {
        Log::error("progress store: " + quoted(wal) + " is not the journal of " + quoted(file) + " (" + why +
                   ") and could not be moved aside: " + ec.message());
        return;
    }
    fs::remove(withSuffix(file, "-shm"), ec);  // an index of the old journal
    Log::warning("progress store: " + quoted(wal) + " is not the journal of " + quoted(file) + " (" + why +
                 "); moved it to " + quoted(to) + " and opened the progress as it was");
}

// A WAL written for another page size can only come from another database.
void checkWalPageSize(const fs::path& file) {
    const fs::path wal = withSuffix(file, "-wal");
    if (!nonEmptyFile(wal)) return;
    const std::uint32_t walSize = walPageSize(wal), fileSize = dbPageSize(file);
    if (walSize != 0 && fileSize != 0 && walSize != fileSize)
        moveWalAside(file, "it is for pages of " + std::to_string(walSize) + " bytes, the file has " +
                               std::to_string(fileSize));
}

// True when the file alone, ignoring any journal, is an intact store.
bool healthyWithoutWal(const fs::path& file) {
    Rows rows;
    Scan scan;
    int rc = SQLITE_OK;
    sqlite3* db = openForReading(file, true, rc);
    if (!db) return false;
    bool haveTable = false;
    std::string problem;
    rc = checkShape(db, haveTable, problem);
    if (rc == SQLITE_OK && haveTable) rc = scanAll(db, rows).rc == SQLITE_DONE ? SQLITE_OK : SQLITE_CORRUPT;
    sqlite3_close_v2(db);
    return rc == SQLITE_OK;
}

} // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore());
    std::string problem;
    if (s->openDb({}, true, true, problem) != OpenResult::Ok) {
        // Still usable: reads and writes go to the cache alone.
        s->closeDb();
        Log::error("progress store: cannot create an in-memory database (" + problem + "); using a plain cache");
    }
    return s;
}

std::unique_ptr<KeyValueStore> KeyValueStore::openReadOnly(const fs::path& file, std::string& problem) {
    std::error_code ec;
    if (!existsNoFollow(file)) {
        problem = quoted(file) + " does not exist";
        return nullptr;
    }
    if (!fs::is_regular_file(file, ec)) {
        problem = quoted(file) + " is damaged: it is not a file";
        return nullptr;
    }
    std::unique_ptr<KeyValueStore> s(new KeyValueStore());
    s->m_file = file;
    Scan scan;
    bool damaged = false;
    std::string why;
    if (!readStoreFile(file, s->m_cache, scan, damaged, why)) {
        problem = quoted(file) + (damaged ? " is damaged (" : " cannot be read (") + why + ")";
        return nullptr;
    }
    return s;
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const fs::path& file) {
    std::unique_ptr<KeyValueStore> s(new KeyValueStore());
    s->m_file = file;
    auto memoryOnly = [&](const std::string& why) {
        s->closeDb();
        s->m_cache.clear();
        Log::error("progress store: cannot use " + quoted(file) + " (" + why +
                   "); progress is kept in memory only and will be lost when the game closes");
        return std::move(s);
    };

    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return memoryOnly("cannot create the folder " + quoted(file.parent_path()) + ": " + ec.message());
    }

    std::string problem;
    OpenResult r = OpenResult::Ok;
    if (existsNoFollow(file) && !fs::is_regular_file(file, ec)) {
        problem = "it is not a file";
        r = OpenResult::Damaged;
    } else {
        checkWalPageSize(file);
        const bool wal = nonEmptyFile(withSuffix(file, "-wal"));
        r = s->openDb(file, false, true, problem);
        // A journal that breaks an intact file came from somewhere else.
        if (r == OpenResult::Damaged && wal) {
            s->closeDb();
            if (healthyWithoutWal(file)) {
                moveWalAside(file, "with it the file " + problem);
                r = s->openDb(file, false, true, problem);
            }
        }
    }

    if (r == OpenResult::Damaged) {
        s->closeDb();  // without a checkpoint: the copy keeps its bytes
        s->m_cache.clear();
        fs::path movedTo;
        std::string moveError;
        if (!moveAside(file, movedTo, moveError))
            return memoryOnly("the file is damaged (" + problem + ") and could not be moved aside: " + moveError);

        // Whatever still reads back goes into the fresh store.
        Rows saved;
        int lost = 0;
        bool complete = false;
        if (fs::is_regular_file(movedTo, ec)) {
            int rc = SQLITE_OK;
            if (sqlite3* db = openForReading(movedTo, !nonEmptyFile(withSuffix(movedTo, "-wal")), rc)) {
                complete = salvageRows(db, saved, lost);
                sqlite3_close_v2(db);
            }
        }
        std::string message = "progress store: " + quoted(file) + " is damaged (" + problem + "); moved it to " +
                              quoted(movedTo);
        if (complete)
            message += ", kept the " + std::to_string(saved.size()) + " value(s) that still read back, lost " +
                       std::to_string(lost) + ",";
        else if (!saved.empty())
            message += ", kept the " + std::to_string(saved.size()) +
                       " value(s) that still read back (the rest could not be read),";
        Log::warning(message + " and started a fresh store");

        r = s->openDb(file, false, true, problem);
        if (r != OpenResult::Ok) return memoryOnly(problem);
        s->m_persistent = true;
        for (auto& [k, v] : saved) s->m_dirty.insert(k);
        s->m_cache = std::move(saved);
        if (!s->flushDirty()) s->writeFailed("save the values kept from the damaged file");
        Log::info("progress store: " + quoted(file) + ", " + std::to_string(s->m_cache.size()) + " keys");
        return s;
    }

    if (r == OpenResult::Unavailable) {
        // Not damage: the file stays as it is. Play from what it holds.
        s->closeDb();
        s->m_cache.clear();
        Scan scan;
        bool damaged = false;
        std::string readProblem;
        if (existsNoFollow(file) && readStoreFile(file, s->m_cache, scan, damaged, readProblem)) {
            s->m_retry = true;
            s->m_lastRetry = steadySeconds();
            Log::error("progress store: cannot write " + quoted(file) + " (" + problem + "); playing from its " +
                       std::to_string(s->m_cache.size()) +
                       " saved value(s), and new progress is saved as soon as the file can be written");
            return s;
        }
        s->m_cache.clear();
        if (!readProblem.empty() && readProblem != problem) problem += "; reading it: " + readProblem;
        return memoryOnly(problem + "; the file is left as it is");
    }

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

KeyValueStore::OpenResult KeyValueStore::openDb(const fs::path& file, bool memory, bool load, std::string& problem) {
    closeDb();
    auto fail = [&](int rc) {
        if (problem.empty()) problem = m_db ? sqlite3_errmsg(m_db) : sqlite3_errstr(rc);
        return isDamage(rc) ? OpenResult::Damaged : OpenResult::Unavailable;
    };
    problem.clear();

    const std::string name = memory ? std::string(":memory:") : file.string();
    int rc = sqlite3_open_v2(name.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_extended_result_codes(m_db, 1);
    // Until the file has proved sound, closing must not write into it: a
    // damaged file is moved aside exactly as it was.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // Another process (the store tool) may hold the lock for a moment.
    sqlite3_busy_timeout(m_db, 2000);

    bool haveTable = false;
    rc = checkShape(m_db, haveTable, problem);
    if (rc != SQLITE_OK) return fail(rc);
    if (haveTable && load) {
        Rows rows;
        const Scan scan = scanAll(m_db, rows);
        if (scan.rc != SQLITE_DONE) {
            problem = sqlite3_errmsg(m_db);
            return fail(scan.rc);
        }
        m_cache = std::move(rows);
        // Rows a hand edit broke are left in the file (a later set replaces
        // them) but read as absent.
        if (scan.skipped > 0)
            Log::warning("progress store: " + quoted(m_file) + ": ignoring " + std::to_string(scan.skipped) +
                         " value(s) of an unknown type or out of range, first at key '" + scan.firstSkipped + "'");
    }

    if (!memory && sqlite3_db_readonly(m_db, "main") == 1) {
        problem = "the file is read-only";
        return OpenResult::Unavailable;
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
        if (rc != SQLITE_DONE) return fail(rc);
        if (mode != "wal" && !(memory && mode == "memory")) {
            problem = "cannot switch the journal to WAL (got '" + mode + "')";
            return OpenResult::Unavailable;
        }
    }
    if (!exec(m_db, "PRAGMA synchronous=NORMAL")) return fail(sqlite3_errcode(m_db));
    if (!haveTable) {
        if (!exec(m_db, kCreateTable)) return fail(sqlite3_errcode(m_db));
        exec(m_db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    }

    rc = sqlite3_prepare_v3(m_db,
                            "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(m_db, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    // Sound and ours: a clean close folds the journal back into the file.
    sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    return OpenResult::Ok;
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

bool KeyValueStore::upsert(std::string_view key, const Value& v) {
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
    return rc == SQLITE_DONE;
}

// Saves every value the file missed, in one transaction.
bool KeyValueStore::flushDirty() {
    if (m_dirty.empty()) return true;
    if (!m_upsert || !exec(m_db, "BEGIN IMMEDIATE")) return false;
    for (const std::string& key : m_dirty) {
        const Value* v = find(key);
        if (v && !upsert(key, *v)) {
            exec(m_db, "ROLLBACK");
            return false;
        }
    }
    if (!exec(m_db, "COMMIT")) {
        exec(m_db, "ROLLBACK");
        return false;
    }
    const auto saved = std::move(m_dirty);
    m_dirty.clear();
    if (m_onSaved)
        for (const std::string& key : saved) m_onSaved(key);
    return true;
}

bool KeyValueStore::retrySaving() {
    if (m_persistent) return flushDirty();
    if (!m_retry) return false;
    m_lastRetry = steadySeconds();
    std::string problem;
    // The cache already holds what the file had; only the schema is checked.
    if (openDb(m_file, false, false, problem) != OpenResult::Ok) {
        closeDb();
        return false;
    }
    m_persistent = true;
    m_retry = false;
    if (!flushDirty()) {
        writeFailed("save");
        return false;
    }
    m_writeErrorLogged = false;
    Log::info("progress store: saving to " + quoted(m_file) + " works again");
    return true;
}

bool KeyValueStore::write(std::string_view key, Value value) {
    auto it = m_cache.find(key);
    if (it == m_cache.end()) it = m_cache.emplace(std::string(key), std::string()).first;
    it->second = std::move(value);
    if (m_retry) {
        m_dirty.insert(it->first);
        if (steadySeconds() - m_lastRetry >= kRetrySeconds) return retrySaving();
        return false;
    }
    if (!m_upsert) return m_file.empty();  // in-memory stores have nothing more to do

    const bool earlierUnsaved = !m_dirty.empty();
    if (!upsert(key, it->second) || (earlierUnsaved && !flushDirty())) {
        m_dirty.insert(it->first);
        writeFailed("save");
        return false;
    }
    if (m_writeErrorLogged) {
        m_writeErrorLogged = false;
        Log::info("progress store: saving to " + quoted(m_file) + " works again");
    }
    if (m_onSaved) m_onSaved(it->first);
    return true;
}

bool KeyValueStore::deleteAll() {
    if (!m_deleteAll) {
        if (!m_file.empty()) return false;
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
    m_dirty.clear();
    return true;
}

void KeyValueStore::writeFailed(const char* what) {
    // One line per run of failures: a full disk must not flood the log.
    if (m_writeErrorLogged) return;
    m_writeErrorLogged = true;
    Log::error("progress store: cannot " + std::string(what) + " in " + quoted(m_file) + " (" +
               (m_db ? sqlite3_errmsg(m_db) : "no connection") + "); values stay readable and are saved when it works again");
}

} // namespace engine
