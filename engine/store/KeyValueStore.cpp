#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <string_view>
#include <system_error>
#include <vector>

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
// The journal is folded into the file past this many pages (SQLite's own
// default lets it reach 4 MB, which a nearly full disk may not have), and
// past this size at a level's boundary.
constexpr int kJournalPages = 128;
constexpr std::uintmax_t kJournalKeepBytes = 64 * 1024;

// No CHECK on the type: it makes every upsert open a statement journal,
// which triples the cost of a write. Rows of an unknown tag read as absent.
const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS kv ("
    " key TEXT NOT NULL PRIMARY KEY,"
    " type INTEGER NOT NULL,"
    " value"  // no declared type: SQLite keeps each value exactly as bound
    ") WITHOUT ROWID";

// The save's identity: a random id fixed at creation and a count of the
// commits, raised by every write. A journal that shows another id, or an
// older count than the file alone, is not this file's own.
const char* kCreateInfo = "CREATE TABLE IF NOT EXISTS store_info (id TEXT NOT NULL, commits INTEGER NOT NULL)";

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

// Keys of kv in order from `from` (inclusive; the start when empty) up to
// the end or the first page that fails, added to `keys`. Returns true when
// the end was reached; `last` is the last key read.
bool scanKeysUp(sqlite3* db, const std::optional<std::string>& from, std::set<std::string>& keys,
                std::optional<std::string>& last) {
    sqlite3_stmt* st = nullptr;
    const char* sql = from ? "SELECT key FROM kv WHERE key >= ?1 ORDER BY key" : "SELECT key FROM kv ORDER BY key";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    if (from) sqlite3_bind_text64(st, 1, nonNull(*from), from->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string key = columnText(st, 0);
        keys.insert(key);
        last = std::move(key);
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

// Keys of kv from the end down to the first page that fails.
void scanKeysDown(sqlite3* db, std::set<std::string>& keys) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM kv ORDER BY key DESC", -1, &st, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(st) == SQLITE_ROW) keys.insert(columnText(st, 0));
    sqlite3_finalize(st);
}

// A SQLite varint at `p` (at most 9 bytes before `end`); false when cut short.
bool readVarint(const unsigned char*& p, const unsigned char* end, std::uint64_t& v) {
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const unsigned char c = *p++;
        if (i == 8) {
            v = (v << 8) | c;
            return true;
        }
        v = (v << 7) | (c & 0x7f);
        if (!(c & 0x80)) return true;
    }
    return true;
}

// The first column (the key) of every cell of an index b-tree page, as far
// as the page holds it: candidates only, each is then read by key.
void keysOnPage(const unsigned char* page, std::size_t size, std::size_t usable, bool first, std::set<std::string>& out) {
    const std::size_t h = first ? 100 : 0;
    if (size < h + 12) return;
    const unsigned char type = page[h];
    if (type != 0x0A && type != 0x02) return;
    const bool leaf = type == 0x0A;
    const std::size_t cells = (std::size_t(page[h + 3]) << 8) | page[h + 4];
    const std::size_t pointers = h + (leaf ? 8 : 12);
    const std::size_t maxLocal = (usable - 12) * 64 / 255 - 23, minLocal = (usable - 12) * 32 / 255 - 23;
    for (std::size_t i = 0; i < cells && pointers + 2 * i + 1 < size; ++i) {
        const std::size_t at = (std::size_t(page[pointers + 2 * i]) << 8) | page[pointers + 2 * i + 1];
        if (at >= size) continue;
        const unsigned char* p = page + at + (leaf ? 0 : 4);
        const unsigned char* end = page + size;
        std::uint64_t payload = 0, headerSize = 0, serial = 0;
        if (p >= end || !readVarint(p, end, payload)) continue;
        std::size_t local = payload;
        if (payload > maxLocal) {
            local = minLocal + (payload - minLocal) % (usable - 4);
            if (local > maxLocal) local = minLocal;
        }
        // Sizes read from a damaged page may be anything: compare them as
        // counts before any pointer moves by them.
        const unsigned char* record = p;
        const unsigned char* recordEnd = record + std::min<std::uint64_t>(local, static_cast<std::uint64_t>(end - record));
        if (!readVarint(p, recordEnd, headerSize) || !readVarint(p, recordEnd, serial)) continue;
        if (serial < 13 || serial % 2 == 0) continue;  // the key is text
        const std::uint64_t length = (serial - 13) / 2;
        const auto room = static_cast<std::uint64_t>(recordEnd - record);
        if (headerSize > room || length > room - headerSize) continue;  // not all on this page
        const unsigned char* key = record + headerSize;
        out.emplace(reinterpret_cast<const char*>(key), static_cast<std::size_t>(length));
    }
}

std::uint32_t walPageSize(const fs::path& wal);
std::uint32_t dbPageSize(const fs::path& file);

// Candidate keys from every page of a damaged file and of its journal.
void keysOnPages(const fs::path& file, std::set<std::string>& out) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint32_t pageSize = dbPageSize(file);
    if (pageSize == 0 || bytes.size() < 100) return;
    const std::size_t usable = pageSize - static_cast<unsigned char>(bytes[20]);
    if (usable < 480) return;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t at = 0; at < bytes.size(); at += pageSize)
        keysOnPage(data + at, std::min<std::size_t>(pageSize, bytes.size() - at), usable, at == 0, out);
    std::ifstream walIn(withSuffix(file, "-wal"), std::ios::binary);
    const std::string journal((std::istreambuf_iterator<char>(walIn)), std::istreambuf_iterator<char>());
    if (walPageSize(withSuffix(file, "-wal")) != pageSize) return;
    const auto* w = reinterpret_cast<const unsigned char*>(journal.data());
    for (std::size_t at = 32; at + 24 + pageSize <= journal.size(); at += 24 + pageSize) {
        const std::uint32_t number = (std::uint32_t(w[at]) << 24) | (std::uint32_t(w[at + 1]) << 16) |
                                     (std::uint32_t(w[at + 2]) << 8) | w[at + 3];
        keysOnPage(w + at + 24, pageSize, usable, number == 1, out);
    }
}

// A file cut short (shorter than its header says), read from memory with
// the missing pages as zeros: SQLite refuses the whole file otherwise, and
// the rows on the pages that are left still read. Null for a file that is
// not cut short.
sqlite3* openCutShort(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint32_t pageSize = dbPageSize(file);
    if (pageSize == 0 || bytes.size() < 100) return nullptr;
    const auto* h = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::uint64_t pages = (std::uint64_t(h[28]) << 24) | (std::uint64_t(h[29]) << 16) | (std::uint64_t(h[30]) << 8) | h[31];
    const std::uint64_t want = pages * pageSize;
    // Only a modest gap: the header of a damaged file may say anything.
    if (want <= bytes.size() || want > bytes.size() + (64u << 20)) return nullptr;
    bytes.resize(static_cast<std::size_t>(want), '\0');
    bytes[18] = bytes[19] = 1;  // a memory image cannot be in WAL mode
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    auto* buf = static_cast<unsigned char*>(sqlite3_malloc64(want));
    if (!buf) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    std::memcpy(buf, bytes.data(), bytes.size());
    if (sqlite3_deserialize(db, "main", buf, static_cast<sqlite3_int64>(want), static_cast<sqlite3_int64>(want),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return nullptr;
    }
    return db;
}

// A damaged file, read row by row: its keys by scans up from the start and
// down from the end (each stops at the first page that fails) and, when
// those broke off, from the pages themselves; then each value on its own by
// key, so a bad page costs only the rows on it. Returns false when the scans
// broke off: more rows may be lost than `lost` counts.
bool salvageRows(sqlite3* db, const fs::path& file, Rows& rows, int& lost) {
    std::set<std::string> keys;
    std::optional<std::string> last;
    const bool whole = scanKeysUp(db, std::nullopt, keys, last);
    if (!whole) {
        scanKeysDown(db, keys);
        keysOnPages(file, keys);
    }

    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT type, value FROM kv WHERE key = ?1", -1, &st, nullptr) != SQLITE_OK) {
        lost += static_cast<int>(keys.size());
        return false;
    }
    for (const std::string& key : keys) {
        sqlite3_bind_text64(st, 1, nonNull(key), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        Value v;
        const int rc = sqlite3_step(st);
        if (rc == SQLITE_ROW && decodeRow(st, 0, 1, v)) rows[key] = std::move(v);
        else if (rc != SQLITE_DONE || whole) ++lost;  // DONE: a key of a stale page, no longer in the table
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
    sqlite3_finalize(st);
    return whole;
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

    // The file must be empty or hold our table in its expected shape. The
    // table is found by using it, not by reading the schema's text: one bad
    // byte there can hide a table that SQLite still reads.
    haveTable = false;
    {
        sqlite3_stmt* st = nullptr;
        rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM kv LIMIT 0", -1, &st, nullptr);
        sqlite3_finalize(st);
        if (isDamage(rc)) {
            problem = sqlite3_errmsg(db);
            return rc;
        }
        haveTable = rc == SQLITE_OK;
    }
    int columns = 0;
    rc = query(db, "PRAGMA table_info(kv)", [&](sqlite3_stmt*) { ++columns; });
    if (rc != SQLITE_DONE) {
        problem = sqlite3_errmsg(db);
        return rc;
    }
    if (!haveTable && columns == 0) {
        int entries = 0;
        rc = query(db, "SELECT count(*) FROM sqlite_master", [&](sqlite3_stmt* st) { entries = sqlite3_column_int(st, 0); });
        if (rc != SQLITE_DONE) {
            problem = sqlite3_errmsg(db);
            return rc;
        }
        if (entries > 0) {
            problem = "it is a database of something else: it has no table 'kv'";
            return SQLITE_CORRUPT;
        }
        return SQLITE_OK;  // empty: a new store
    }
    haveTable = true;  // of the wrong columns, when it could not be read: said below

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

// 128 random bits as hex: two saves never share an id.
std::string newSaveId() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const std::uint32_t v = rd();
        for (int k = 0; k < 8; ++k) out += hex[(v >> (k * 4)) & 15];
    }
    return out;
}

// What a database says of the save it holds.
struct Identity {
    enum class State { None, Ok, Broken } state = State::None;  // None: no identity (an older save, or empty)
    std::string id;
    sqlite3_int64 commits = 0;
    std::string problem;  // for Broken
};

Identity readIdentity(sqlite3* db) {
    Identity out;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT id, commits FROM store_info", -1, &st, nullptr);
    if (rc != SQLITE_OK) {
        out.problem = sqlite3_errmsg(db);
        sqlite3_finalize(st);
        int columns = 0;
        query(db, "PRAGMA table_info(store_info)", [&](sqlite3_stmt*) { ++columns; });
        if (columns > 0 || isDamage(rc)) {
            out.state = Identity::State::Broken;
            if (columns > 0) out.problem = "table 'store_info' has the wrong columns";
        }
        return out;
    }
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW && sqlite3_column_type(st, 1) == SQLITE_INTEGER) {
        out.state = Identity::State::Ok;
        out.id = columnText(st, 0);
        out.commits = sqlite3_column_int64(st, 1);
    } else {
        out.state = Identity::State::Broken;
        out.problem = rc == SQLITE_ROW ? "table 'store_info' holds no count" : rc == SQLITE_DONE ? "table 'store_info' is empty"
                                                                                          : sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return out;
}

// The identity of the file alone, ignoring any journal beside it.
Identity fileIdentity(const fs::path& file) {
    int rc = SQLITE_OK;
    sqlite3* db = openForReading(file, true, rc);
    if (!db) return {};
    Identity out = readIdentity(db);
    sqlite3_close_v2(db);
    return out;
}

// Whether a journal that shows `withJournal` can be the own journal of a
// file that alone shows `alone`; `why` says why not.
bool foreignJournal(const Identity& alone, const Identity& withJournal, std::string& why) {
    // A file without an identity is an older save (or new): as before, its journal is taken.
    if (alone.state != Identity::State::Ok) return false;
    if (withJournal.state != Identity::State::Ok) {
        why = "with it the file shows no save at all: it is the journal of an empty or another database";
        return true;
    }
    if (withJournal.id != alone.id) {
        why = "it is the journal of another save (" + withJournal.id + "; the file is " + alone.id + ")";
        return true;
    }
    if (withJournal.commits < alone.commits) {
        why = "it is the journal of an older copy of this save (at commit " + std::to_string(withJournal.commits) +
              "; the file is at " + std::to_string(alone.commits) + ")";
        return true;
    }
    return false;
}

// Reads a store file without writing anything. `damaged` tells damage from
// a file that could not be read at all.
bool readStoreFile(const fs::path& file, Rows& rows, Scan& scan, bool& damaged, std::string& problem) {
    damaged = false;
    // Without a WAL the immutable view is exact and leaves no trace; with
    // one, read it too when SQLite can (it needs the shared-memory file).
    const bool wal = nonEmptyFile(withSuffix(file, "-wal"));
    const Identity alone = wal ? fileIdentity(file) : Identity{};
    std::string firstProblem;
    bool foreign = false;
    for (bool immutable : {false, true}) {
        if (!immutable && !wal) continue;
        int rc = SQLITE_OK;
        sqlite3* db = openForReading(file, immutable, rc);
        bool haveTable = false;
        if (db) rc = checkShape(db, haveTable, problem);
        else problem = sqlite3_errstr(rc);
        std::string why;
        if (rc == SQLITE_OK && !immutable && foreignJournal(alone, readIdentity(db), why)) {
            sqlite3_close_v2(db);
            foreign = true;
            Log::warning("progress store: " + quoted(withSuffix(file, "-wal")) + " is not the journal of " + quoted(file) +
                         " (" + why + "); reading the file without it");
            continue;
        }
        if (rc == SQLITE_OK && haveTable) {
            rows.clear();
            scan = scanAll(db, rows);
            rc = scan.rc == SQLITE_DONE ? SQLITE_OK : scan.rc;
            if (rc != SQLITE_OK) problem = sqlite3_errmsg(db);
        }
        sqlite3_close_v2(db);
        if (rc == SQLITE_OK) {
            if (immutable && wal && !foreign)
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
        // With a journal, what the file says alone is compared with what it
        // says with the journal (cheap: one row read without it).
        const Identity alone = wal ? fileIdentity(file) : Identity{};
        const JournalCheck check = [&](bool identified, const std::string& id, long long commits, std::string& why) {
            Identity with;
            if (identified) {
                with.state = Identity::State::Ok;
                with.id = id;
                with.commits = commits;
            }
            return foreignJournal(alone, with, why);
        };
        r = s->openDb(file, false, true, problem, wal ? check : JournalCheck{});
        if (r == OpenResult::ForeignJournal) {
            s->closeDb();  // without a checkpoint: the journal keeps its bytes
            s->m_cache.clear();
            moveWalAside(file, problem);
            r = s->openDb(file, false, true, problem);
        }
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
            const bool wal = nonEmptyFile(withSuffix(movedTo, "-wal"));
            sqlite3* db = wal ? nullptr : openCutShort(movedTo);
            if (!db) db = openForReading(movedTo, !wal, rc);
            if (db) {
                complete = salvageRows(db, movedTo, saved, lost);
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
        else
            message += ", nothing in it could be read back,";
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

KeyValueStore::~KeyValueStore() {
    // A last try for values that missed the file, after folding the journal
    // into it (which may free the space they need); what still cannot be
    // saved is said, not dropped in silence.
    if (!m_dirty.empty()) {
        if (m_persistent) {
            shrinkJournal();
            flushDirty();
        } else if (m_retry) {
            retrySaving();
        }
        if (!m_dirty.empty()) {
            std::string list;
            int shown = 0;
            for (const std::string& k : m_dirty) {
                if (shown++ == 8) {
                    list += ", ...";
                    break;
                }
                list += (list.empty() ? "'" : ", '") + k + "'";
            }
            Log::error("progress store: " + std::to_string(m_dirty.size()) + " value(s) could not be saved in " +
                       quoted(m_file) + " and are lost as the game closes: " + list);
        }
    }
    closeDb();
}

void KeyValueStore::closeDb() {
    for (sqlite3_stmt** st : {&m_upsert, &m_deleteAll, &m_begin, &m_commit, &m_rollback, &m_bump}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (m_db) sqlite3_close_v2(m_db);
    m_db = nullptr;
}

KeyValueStore::OpenResult KeyValueStore::openDb(const fs::path& file, bool memory, bool load, std::string& problem,
                                                const JournalCheck& journalCheck) {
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
    const Identity identity = readIdentity(m_db);
    if (identity.state == Identity::State::Broken) {
        problem = identity.problem;
        return OpenResult::Damaged;
    }
    // Before anything is written: a journal that is not the file's own.
    if (journalCheck && journalCheck(identity.state == Identity::State::Ok, identity.id, identity.commits, problem))
        return OpenResult::ForeignJournal;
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
    exec(m_db, ("PRAGMA wal_autocheckpoint=" + std::to_string(kJournalPages)).c_str());
    exec(m_db, ("PRAGMA journal_size_limit=" + std::to_string(kJournalKeepBytes)).c_str());
    if (!haveTable || identity.state == Identity::State::None) {
        // A new store, or a save from before identities: give it one, in
        // the file itself (not only the journal), so the next open can tell
        // its own journal from another.
        const std::string sql = std::string("BEGIN IMMEDIATE;") + kCreateTable + ";" + kCreateInfo +
                                ";INSERT INTO store_info (id, commits) VALUES ('" + newSaveId() + "', 0);" +
                                (haveTable ? "" : "PRAGMA user_version=" + std::to_string(kSchemaVersion) + ";") + "COMMIT";
        if (!exec(m_db, sql.c_str())) {
            const int err = sqlite3_errcode(m_db);
            problem = sqlite3_errmsg(m_db);
            exec(m_db, "ROLLBACK");
            return fail(err);
        }
        if (!memory) exec(m_db, "PRAGMA wal_checkpoint(TRUNCATE)");
    }

    rc = sqlite3_prepare_v3(m_db,
                            "INSERT INTO kv (key, type, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &m_upsert, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(m_db, "DELETE FROM kv", -1, SQLITE_PREPARE_PERSISTENT, &m_deleteAll, nullptr);
    const std::pair<sqlite3_stmt**, const char*> more[] = {{&m_begin, "BEGIN IMMEDIATE"},
                                                           {&m_commit, "COMMIT"},
                                                           {&m_rollback, "ROLLBACK"},
                                                           {&m_bump, "UPDATE store_info SET commits = commits + 1"}};
    for (const auto& [stmt, sql] : more)
        if (rc == SQLITE_OK) rc = sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr);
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
    const bool ok = step(m_upsert);
    sqlite3_clear_bindings(m_upsert);  // the bound pointers die with this call
    return ok;
}

// Saves every value the file missed, in one transaction.
bool KeyValueStore::step(sqlite3_stmt* st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) m_lastError = rc;
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

bool KeyValueStore::shrinkJournal() {
    if (!m_db) return false;
    int busy = 1;
    const int rc = query(m_db, "PRAGMA wal_checkpoint(TRUNCATE)", [&](sqlite3_stmt* st) { busy = sqlite3_column_int(st, 0); });
    return rc == SQLITE_DONE && busy == 0;
}

template <typename F>
bool KeyValueStore::commitWith(F&& body) {
    for (int attempt = 0;; ++attempt) {
        m_lastError = SQLITE_OK;
        if (step(m_begin) && body() && step(m_bump) && step(m_commit)) return true;
        const int err = m_lastError;
        if (!sqlite3_get_autocommit(m_db)) step(m_rollback);
        // A full disk: fold the journal into the file and cut it to nothing
        // (which frees its space), then try once more.
        if (attempt == 0 && (err & 0xff) == SQLITE_FULL && shrinkJournal()) continue;
        m_lastError = err;
        return false;
    }
}

// Saves every value the file missed, in one commit.
bool KeyValueStore::flushDirty() {
    if (m_dirty.empty()) return true;
    if (!m_upsert) return false;
    const bool ok = commitWith([&] {
        for (const std::string& key : m_dirty) {
            const Value* v = find(key);
            if (v && !upsert(key, *v)) return false;
        }
        return true;
    });
    if (!ok) return false;
    const auto saved = std::move(m_dirty);
    m_dirty.clear();
    if (m_onSaved)
        for (const std::string& key : saved) m_onSaved(key);
    return true;
}

bool KeyValueStore::saveNow() {
    if (m_persistent) {
        std::error_code ec;
        const auto journal = fs::file_size(withSuffix(m_file, "-wal"), ec);
        if (!m_dirty.empty() || (!ec && journal > kJournalKeepBytes)) shrinkJournal();
        if (!flushDirty()) {
            writeFailed("save");
            return false;
        }
        return true;
    }
    if (m_retry) return retrySaving();
    return m_dirty.empty();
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

    // Values that missed the file earlier go with this one, in one commit.
    bool saved;
    if (m_dirty.empty()) {
        saved = commitWith([&] { return upsert(key, it->second); });
        if (!saved) m_dirty.insert(it->first);
    } else {
        m_dirty.insert(it->first);
        saved = flushDirty();
        if (saved) it = m_cache.end();  // flushDirty told the observer
    }
    if (!saved) {
        writeFailed("save");
        return false;
    }
    if (m_writeErrorLogged) {
        m_writeErrorLogged = false;
        Log::info("progress store: saving to " + quoted(m_file) + " works again");
    }
    if (m_onSaved && it != m_cache.end()) m_onSaved(it->first);
    return true;
}

bool KeyValueStore::deleteAll() {
    if (!m_deleteAll) {
        if (!m_file.empty()) return false;
        m_cache.clear();
        return true;
    }
    if (!commitWith([&] { return step(m_deleteAll); })) {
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
               (m_lastError ? sqlite3_errstr(m_lastError) : m_db ? sqlite3_errmsg(m_db) : "no connection") +
               "); values stay readable and are saved when it works again");
}

} // namespace engine
