/*
 * Tests a key-value store kept in a SQLite file, together with the in-memory variant that serves
 * as its fallback. Values go in through put and are checked by expectHolds; StoreTest runs each of
 * its bodies on both backends and calls reopen so that the file store has to answer from disk. The
 * later tests prepare damaged, foreign or locked files with plain SQLite or raw bytes, open them
 * through the store, then check the values, the log lines and the files left in the folder. The
 * log is shared state, so these tests empty it with Log::take() just before the step whose
 * messages they check.
 */
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "engine/core/SameBits.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <variant>

namespace {

using engine::KeyValueStore;
using Type = KeyValueStore::Type;
using Value = std::variant<std::int32_t, float, std::string>;
namespace fs = std::filesystem;

// The alternative held by the variant selects the setter, so a case's C++ type decides the stored
// type. Each setter has to return true, which rules this helper out for a store that cannot reach
// its file: there a set keeps the value but returns false.
void put(KeyValueStore& s, const std::string& key, const Value& v) {
    if (auto i = std::get_if<std::int32_t>(&v))
        EXPECT_TRUE(s.setInt(key, *i));
    else if (auto f = std::get_if<float>(&v))
        EXPECT_TRUE(s.setFloat(key, *f));
    else
        EXPECT_TRUE(s.setString(key, std::get<std::string>(v)));
}

// Checks type and value exactly: floats bit for bit (so -0 and NaN count).
void expectHolds(const KeyValueStore& s, const std::string& key, const Value& v) {
    SCOPED_TRACE("key '" + key + "'");
    // A failed ASSERT leaves only this helper; the calling test carries on with its next key.
    ASSERT_TRUE(s.hasKey(key));
    if (auto i = std::get_if<std::int32_t>(&v)) {
        EXPECT_EQ(s.typeOf(key), Type::Int);
        EXPECT_EQ(s.getInt(key), *i);
    } else if (auto f = std::get_if<float>(&v)) {
        EXPECT_EQ(s.typeOf(key), Type::Float);
        // NaN compares unequal to itself, so it gets its own branch, and any NaN is accepted
        // whatever its payload bits. Other floats go through sameBits because == would let 0.0
        // pass for -0.0.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(s.getFloat(key)));
        else
            EXPECT_TRUE(engine::sameBits(s.getFloat(key), *f)) << s.getFloat(key) << " vs " << *f;
    } else {
        EXPECT_EQ(s.typeOf(key), Type::Text);
        EXPECT_EQ(s.getString(key), std::get<std::string>(v));
    }
}

// All parts must occur in one and the same line, in any order; parts spread over two lines do not
// count, and an empty log gives false.
bool logHas(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    for (const auto& line : lines) {
        bool all = true;
        for (const auto& p : parts) all = all && line.find(p) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// The stream is a temporary, so it is flushed and closed at the end of the statement and the bytes
// are in place before the caller opens the file.
void writeFile(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Runs SQL on a file with plain SQLite, to build files the store must cope with.
void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    // The message is copied before sqlite3_free releases it, and the connection is closed before
    // the final ASSERT, so failing SQL leaves neither behind.
    std::string error = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// The first member is used as the key itself, so the names must stay unique: EveryTypeRoundTrips
// compares size() with the number of cases. The text with a nul passes its length, since a plain
// literal would end at the first nul; the 10 bytes take in the literal's own terminator, so that
// value also ends in a nul.
const std::vector<std::pair<std::string, Value>>& valueCases() {
    static const std::vector<std::pair<std::string, Value>> cases = {
        {"int zero", std::int32_t{0}},
        {"int negative", std::int32_t{-42}},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"float", 3.25f},
        {"float tenth", 0.1f},
        {"float negative zero", -0.0f},
        {"float max", std::numeric_limits<float>::max()},
        {"float smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float infinity", -std::numeric_limits<float>::infinity()},
        {"float nan", std::numeric_limits<float>::quiet_NaN()},
        {"text empty", std::string()},
        {"text", std::string("hello")},
        {"text unicode", std::string("fl\xC3\xA4gga \xE2\x9A\x91 \xF0\x9F\x8F\xB0")},
        {"text with nul and newlines", std::string("a\0b\nc\r\n\td", 10)},
        {"text long", std::string(100000, 'x')},
    };
    return cases;
}

// The same behaviour is expected of a file store and an in-memory one.
class StoreTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Drops messages left by earlier tests, so that a later take() returns only those of this
        // one.
        engine::Log::take();
        store = GetParam() ? KeyValueStore::open(file()) : KeyValueStore::inMemory();
        ASSERT_EQ(store->persistent(), GetParam());
    }
    fs::path file() const { return dir / "progress.db"; }
    // For the file store: close and open again, so values come from disk.
    void reopen() {
        // An in-memory store would lose its values if it were recreated, so it is left alone and
        // the same expectations apply to what it already holds.
        if (!GetParam()) return;
        // Closes the old store first; assigning directly would open the new one while the old
        // still had the file open.
        store.reset();
        store = KeyValueStore::open(file());
        ASSERT_TRUE(store->persistent());
    }

    // Declared before the store so that it is destroyed after it: the file is closed before the
    // folder is removed.
    TempDir dir;
    std::unique_ptr<KeyValueStore> store;
};

INSTANTIATE_TEST_SUITE_P(Backends, StoreTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "File" : "Memory"; });

TEST_P(StoreTest, EveryTypeRoundTrips) {
    for (const auto& [key, v] : valueCases()) put(*store, key, v);
    reopen();
    EXPECT_EQ(store->size(), valueCases().size());
    for (const auto& [key, v] : valueCases()) expectHolds(*store, key, v);
    // Covers everything logged since SetUp, including the second open, where unreadable rows would
    // be reported.
    EXPECT_FALSE(logHas(engine::Log::take(), {"ignoring"})) << "NaN is stored as NULL and must read back";
}

TEST_P(StoreTest, AbsentKeyReadsAsDefaults) {
    store->setInt("coins", 5);
    // The near misses show that keys match exactly: neither case nor a trailing space is forgiven,
    // and an empty key that was never set is absent like any other.
    for (const char* key : {"gems", "Coins", "coins ", ""}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(store->hasKey(key));
        EXPECT_EQ(store->typeOf(key), Type::None);
        EXPECT_EQ(store->getInt(key), 0);
        EXPECT_EQ(store->getFloat(key), 0.0f);
        EXPECT_EQ(store->getString(key), "");
    }
}

// A getter of the wrong type does not convert: the int 7 is not read as 7.0, and the text "12" is
// not parsed to 12.
TEST_P(StoreTest, OtherTypesReadAsDefaults) {
    store->setInt("i", 7);
    store->setFloat("f", 1.5f);
    store->setString("t", "12");
    reopen();
    EXPECT_EQ(store->getFloat("i"), 0.0f);
    EXPECT_EQ(store->getString("i"), "");
    EXPECT_EQ(store->getInt("f"), 0);
    EXPECT_EQ(store->getString("f"), "");
    EXPECT_EQ(store->getInt("t"), 0);
    EXPECT_EQ(store->getFloat("t"), 0.0f);
}

TEST_P(StoreTest, WritingAnotherTypeReplacesValueAndType) {
    // Neighbouring entries differ in type, so each write has to replace the tag as well as the
    // value. The last one is an empty string, which must still count as a present key of type
    // Text.
    const std::vector<Value> sequence = {std::int32_t{9}, std::string("nine"), 9.5f, std::int32_t{-9}, std::string()};
    for (const auto& v : sequence) {
        put(*store, "slot", v);
        reopen();
        expectHolds(*store, "slot", v);
        EXPECT_EQ(store->keys(), std::vector<std::string>{"slot"});
    }
}

TEST_P(StoreTest, OddKeysAreDistinctAndSortedBytewise) {
    const std::vector<std::string> keys = {
        "",
        " ",
        "Coins",
        "coins",
        "level/3/stars",
        "tab\there",
        "quote ' and \" and ; DROP TABLE kv; --",
        "%s%n",
        std::string("nul\0inside", 10),
        "\xD0\xBA\xD0\xBB\xD1\x8E\xD1\x87",  // Cyrillic
        "\xF0\x9F\x8E\x89",                  // emoji, 4 bytes
        std::string(5000, 'k'),
    };
    // Each key stores its own index, so two keys that were mixed up or cut short, for example at
    // the nul, would show as a wrong number.
    for (std::size_t i = 0; i < keys.size(); ++i) store->setInt(keys[i], static_cast<std::int32_t>(i));
    reopen();
    std::vector<std::string> sorted = keys;
    // std::string compares its characters as unsigned bytes, so "Coins" (0x43) comes before
    // "coins" (0x63), and the keys starting with 0xD0 and 0xF0 follow all the ASCII ones.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(store->keys(), sorted);
    for (std::size_t i = 0; i < keys.size(); ++i) expectHolds(*store, keys[i], static_cast<std::int32_t>(i));
}

TEST_P(StoreTest, DeleteAllEmptiesTheStoreForGood) {
    store->setInt("a", 1);
    store->setString("b", "2");
    EXPECT_TRUE(store->deleteAll());
    EXPECT_EQ(store->size(), 0u);
    // Reading from disk again catches a deletion that emptied only the values in memory.
    reopen();
    EXPECT_TRUE(store->keys().empty());
    store->setInt("a", 3);  // still writable afterwards
    reopen();
    EXPECT_EQ(store->getInt("a"), 3);
}

TEST(KeyValueStoreFile, TwoStoresOnOneFileSeeEachOthersCommittedWrites) {
    TempDir dir;
    auto a = KeyValueStore::open(dir / "progress.db");
    a->setInt("coins", 10);
    // Opened while the first store is still open, so neither may keep a lock between its calls:
    // the second has to read 10 and then complete a write of its own.
    auto b = KeyValueStore::open(dir / "progress.db");
    ASSERT_TRUE(b->persistent());
    EXPECT_EQ(b->getInt("coins"), 10);
    EXPECT_TRUE(b->setInt("gems", 2));
}

TEST(KeyValueStoreFile, CreatesMissingParentFolders) {
    TempDir dir;
    const fs::path file = dir / "a/b/c/progress.db";
    auto s = KeyValueStore::open(file);
    EXPECT_TRUE(s->persistent());
    s->setInt("x", 1);
    EXPECT_TRUE(fs::exists(file));
}

// Each way a file can be unusable as a store; all must be moved aside intact.
struct DamageCase {
    const char* name;
    // These builders may stop at a fatal assertion, which ends only the builder, so the test
    // checks HasFatalFailure() after the call.
    void (*make)(const fs::path& file);
    const char* problem;  // expected in the log line
};

// The formula gives the same 5000 bytes on each run (0, 138, 25, ...). The first byte is already
// not that of a SQLite header, although the file is long enough to hold one.
void makeGarbage(const fs::path& f) {
    std::string bytes;
    for (int i = 0; i < 5000; ++i) bytes += static_cast<char>((i * 7919) % 251);
    writeFile(f, bytes);
}
// At 14 bytes this is shorter than SQLite's 100-byte header, a different case from a full-length
// header with wrong content.
void makeShortGarbage(const fs::path& f) { writeFile(f, "not a database"); }
void makeTruncated(const fs::path& f) {
    {
        // The inner scope closes the store, so all rows are in the main file before it is cut.
        auto s = KeyValueStore::open(f);
        for (int i = 0; i < 2000; ++i) s->setString("key" + std::to_string(i), std::string(100, 'v'));
    }
    ASSERT_FALSE(fs::exists(fs::path(f.string() + "-wal"))) << "closing should checkpoint";
    // The header survives and still describes the full length, so the file is recognised as a
    // database but found damaged, unlike the two garbage cases.
    fs::resize_file(f, fs::file_size(f) / 2);
}
// The table name is right but there is no type column. The row must not be adopted: the test
// expects an empty store afterwards.
void makeWrongColumns(const fs::path& f) {
    rawSql(f, "CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT); INSERT INTO kv VALUES ('coins', '5');");
}
// A perfectly valid database of some other program, which still has to be moved aside and not have
// a table added to it.
void makeOtherDatabase(const fs::path& f) { rawSql(f, "CREATE TABLE photos (id INTEGER, data BLOB);"); }
void makeDirectory(const fs::path& f) { fs::create_directories(f / "inside"); }

class DamagedFileTest : public ::testing::TestWithParam<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedFileTest,
                         ::testing::Values(DamageCase{"Garbage", makeGarbage, "not a database"},
                                           DamageCase{"ShortGarbage", makeShortGarbage, "not a database"},
                                           DamageCase{"Truncated", makeTruncated, "damaged"},
                                           DamageCase{"WrongColumns", makeWrongColumns, "wrong columns"},
                                           DamageCase{"OtherDatabase", makeOtherDatabase, "no table 'kv'"},
                                           DamageCase{"Directory", makeDirectory, "damaged"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreWorks) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    GetParam().make(file);
    if (HasFatalFailure()) return;
    const bool wasDir = fs::is_directory(file);
    // Read before the store opens the path, since opening moves this file away and puts a fresh
    // one in its place.
    const std::string before = wasDir ? std::string() : readFile(file);

    engine::Log::take();
    auto s = KeyValueStore::open(file);
    const auto log = engine::Log::take();

    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->size(), 0u);

    // Exactly one damaged copy, byte for byte the old file.
    std::vector<fs::path> moved;
    // Companion files ending in -wal or -shm may be moved along under the same prefix, so they are
    // left out of the count.
    for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().rfind("progress.db.damaged-", 0) == 0 &&
            e.path().filename().string().find("-wal") == std::string::npos &&
            e.path().filename().string().find("-shm") == std::string::npos)
            moved.push_back(e.path());
    ASSERT_EQ(moved.size(), 1u);
    if (wasDir)
        EXPECT_TRUE(fs::exists(moved[0] / "inside"));
    else
        EXPECT_EQ(readFile(moved[0]), before);

    EXPECT_TRUE(logHas(log, {file.string(), moved[0].string(), "damaged", GetParam().problem}))
        << "log:\n" << (log.empty() ? "(empty)" : log.front());

    // A write, a close and a second open show that the replacement is a sound file; if it were
    // not, the last check would find another "damaged" line.
    s->setInt("coins", 3);
    s.reset();
    s = KeyValueStore::open(file);
    EXPECT_EQ(s->getInt("coins"), 3);
    EXPECT_FALSE(logHas(engine::Log::take(), {"damaged"}));
}

TEST(KeyValueStoreFile, DamageTwiceInOneSecondKeepsBothCopies) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    makeShortGarbage(file);
    // The returned store is closed at once, which frees the path for the next piece of garbage.
    KeyValueStore::open(file).reset();
    makeGarbage(file);
    KeyValueStore::open(file).reset();
    int copies = 0;
    // The bool adds 0 or 1. Companion files are not filtered out here, so 2 means two copies and
    // nothing else beside them.
    for (const auto& e : fs::directory_iterator(dir.path()))
        copies += e.path().filename().string().find(".damaged-") != std::string::npos;
    EXPECT_EQ(copies, 2);
}

TEST(KeyValueStoreFile, RowsABadEditBrokeReadAsAbsent) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    // The temporary store closes at the end of the statement, so the raw edit below works on a
    // finished file.
    KeyValueStore::open(file)->setInt("good", 1);
    // Three ways to break a row: 4294967296 is 2^32 and does not fit an int32 (cut to 32 bits it
    // would read as 0), 'abc' is text under the integer tag 1, and 7 is a tag the store does not
    // know. That makes the "ignoring 3" expected below.
    rawSql(file,
           "INSERT INTO kv VALUES ('big', 1, 4294967296);"
           "INSERT INTO kv VALUES ('textint', 1, 'abc');"
           "INSERT INTO kv VALUES ('tag7', 7, 1);");
    engine::Log::take();
    auto s = KeyValueStore::open(file);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->keys(), std::vector<std::string>{"good"});
    EXPECT_TRUE(logHas(engine::Log::take(), {file.string(), "ignoring 3"}));
    s->setInt("big", 5);  // a set replaces the broken row
    s.reset();
    EXPECT_EQ(KeyValueStore::open(file)->getInt("big"), 5);
}

TEST(KeyValueStoreFile, UnusableFolderFallsBackToMemory) {
    TempDir dir;
    writeFile(dir / "blocker", "a file where a folder should be");
    const fs::path file = dir / "blocker/progress.db";
    engine::Log::take();
    auto s = KeyValueStore::open(file);
    EXPECT_FALSE(s->persistent());
    EXPECT_TRUE(logHas(engine::Log::take(), {"blocker", "memory"}));
    EXPECT_FALSE(s->setInt("coins", 4)) << "the value reached no file";
    EXPECT_EQ(s->getInt("coins"), 4);
    // The blocking file is not a damaged store, so it has to stay where it is.
    EXPECT_TRUE(fs::is_regular_file(dir / "blocker"));
}

TEST(KeyValueStoreFile, FailedWriteStaysReadableIsLoggedOnceAndSavedWhenTheFileWorksAgain) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    auto s = KeyValueStore::open(file);
    s->setInt("coins", 1);

    // Another connection holds the write lock past the store's busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without changing anything, and holds it until
    // the ROLLBACK below.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    engine::Log::take();
    EXPECT_FALSE(s->setInt("coins", 2));
    EXPECT_FALSE(s->setString("name", "x"));
    EXPECT_EQ(s->getInt("coins"), 2);
    EXPECT_EQ(s->getString("name"), "x");
    auto log = engine::Log::take();
    // Two sets failed but only the first is reported, so a long outage does not fill the log.
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(logHas(log, {file.string(), "cannot save"}));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The first write that succeeds also saves what is still pending: "name" was set only during
    // the lock and is never set again, yet the reopened store has to return "x".
    EXPECT_TRUE(s->setInt("coins", 3));
    EXPECT_TRUE(logHas(engine::Log::take(), {"works again"}));
    s.reset();
    s = KeyValueStore::open(file);
    EXPECT_EQ(s->getInt("coins"), 3);
    EXPECT_EQ(s->getString("name"), "x");
}

} // namespace

namespace {

// Directory order is unspecified, so the result is sorted. A shorter name comes before a longer
// one that begins with it, so a database copy precedes its own -wal, which the damage test relies
// on when it uses moved[0].
std::vector<fs::path> filesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Copies a database's WAL while its connection is still open, as a crash
// would leave it.
void leaveWal(const fs::path& db, const std::string& sql, const fs::path& walCopy) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.string().c_str(), &c), SQLITE_OK);
    // Without this setting, closing the last connection would write the WAL into the database and
    // delete it.
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* msg = nullptr;
    const int rc = sqlite3_exec(c, sql.c_str(), nullptr, nullptr, &msg);
    const std::string error = msg ? msg : "";
    sqlite3_free(msg);
    ASSERT_EQ(rc, SQLITE_OK) << error;
    fs::copy_file(fs::path(db.string() + "-wal"), walCopy, fs::copy_options::overwrite_existing);
    fs::copy_file(db, fs::path(walCopy.string() + ".db"), fs::copy_options::overwrite_existing);
    sqlite3_close(c);
}

// Overwrites 64 bytes at the start of one page of a long value's overflow
// chain: the integrity check fails, every other row still reads.
void breakOverflowPage(const fs::path& file) {
    std::string bytes = readFile(file);
    // Damages the third page from the end: with 40 pages that is index 37, at byte 151552. The
    // long value is stored last and fills about a dozen pages, so its chain lies there. The first
    // four bytes of an overflow page link to the next one, so the chain is broken too.
    const std::size_t page = 4096, pages = bytes.size() / page;
    ASSERT_GT(pages, 8u);
    // A fixed seed gives the same damage on each run; the arithmetic wraps at 32 bits and the top
    // byte of each result is used.
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < 64; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[(pages - 3) * page + i] = static_cast<char>(seed >> 24);
    }
    writeFile(file, bytes);
}

TEST(KeyValueStoreDamage, OneBadPageCostsOnlyItsRowAndTheCopyKeepsItsBytes) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto s = KeyValueStore::open(file);
        for (int i = 0; i < 300; ++i) s->setString("key" + std::to_string(i), std::string(200, 'v'));
        s->setInt("cointPlayer", 5000);
        s->setString("long", std::string(50000, 'L'));
    }
    // A crash left a journal with one more save in it.
    const fs::path snapshot = dir / "snapshot-wal";
    leaveWal(file, "INSERT INTO kv VALUES ('level', 1, 12)", snapshot);
    // Both snapshots are put back as a pair, and the -shm index is removed so that SQLite rebuilds
    // it from this WAL. The page is broken only afterwards, because copying the database back
    // would undo the damage.
    fs::copy_file(snapshot, fs::path(file.string() + "-wal"), fs::copy_options::overwrite_existing);
    fs::copy_file(fs::path(snapshot.string() + ".db"), file, fs::copy_options::overwrite_existing);
    fs::remove(fs::path(file.string() + "-shm"));
    breakOverflowPage(file);
    const std::string before = readFile(file), walBefore = readFile(snapshot);

    engine::Log::take();
    auto s = KeyValueStore::open(file);
    const auto log = engine::Log::take();
    ASSERT_TRUE(s->persistent());
    // 300 numbered keys, "cointPlayer", "long" and the journal's "level" make 303 rows; only
    // "long" is lost.
    EXPECT_EQ(s->size(), 302u);
    EXPECT_EQ(s->getInt("cointPlayer"), 5000);
    EXPECT_EQ(s->getInt("level"), 12) << "the journal's save is carried over";
    EXPECT_EQ(s->getString("key299"), std::string(200, 'v'));
    EXPECT_FALSE(s->hasKey("long"));
    EXPECT_TRUE(logHas(log, {"damaged", "kept the 302", "lost 1"})) << (log.empty() ? "" : log.front());

    const auto moved = filesStartingWith(dir.path(), "progress.db.damaged-");
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(readFile(moved[0]), before) << "the moved copy is what was on disk";
    EXPECT_EQ(readFile(moved[0].string() + "-wal"), walBefore);

    s.reset();
    EXPECT_EQ(KeyValueStore::open(file)->size(), 302u) << "the kept values are in the fresh file";
}

// A WAL does not say which database it belongs to, so SQLite alone would replay it over the good
// file. OtherPageSize shows the harm: its table has the right columns, so a replay could turn 5000
// coins into its own 0, and only the page size gives it away.
struct ForeignWalCase {
    const char* name;
    const char* sql;      // run on another database in WAL mode
    const char* message;  // in the log
};

class ForeignWalTest : public ::testing::TestWithParam<ForeignWalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ForeignWalTest,
    ::testing::Values(
        ForeignWalCase{"OtherDatabase",
                       "PRAGMA journal_mode=WAL; CREATE TABLE photos (id INTEGER, data BLOB);"
                       "INSERT INTO photos VALUES (1, zeroblob(9000));",
                       "no table 'kv'"},
        ForeignWalCase{"OtherPageSize",
                       "PRAGMA page_size=1024; PRAGMA journal_mode=WAL;"
                       "CREATE TABLE kv (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                       "INSERT INTO kv VALUES ('cointPlayer', 1, 0);",
                       "pages of 1024 bytes"},
        ForeignWalCase{"OtherSchema",
                       "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT PRIMARY KEY, value TEXT);"
                       "INSERT INTO kv VALUES ('cointPlayer', '0');",
                       "wrong columns"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(ForeignWalTest, IsMovedAsideAndTheProgressOpensAsItWas) {
    TempDir dir;
    const fs::path file = dir / "progress.db";
    {
        auto s = KeyValueStore::open(file);
        s->setInt("cointPlayer", 5000);
        s->setString("name", "Sir Banner");
    }
    const fs::path other = dir / "other.db";
    leaveWal(other, GetParam().sql, dir / "other-wal");
    // No overwrite option is given, so this throws if closing the store had left a WAL of its own.
    fs::copy_file(dir / "other-wal", fs::path(file.string() + "-wal"));
    const std::string before = readFile(file), walBefore = readFile(dir / "other-wal");

    engine::Log::take();
    auto s = KeyValueStore::open(file);
    const auto log = engine::Log::take();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("cointPlayer"), 5000);
    EXPECT_EQ(s->getString("name"), "Sir Banner");
    EXPECT_TRUE(logHas(log, {"progress.db-wal", "not the journal", GetParam().message}))
        << (log.empty() ? "(no log)" : log.front());
    // The database itself must not be treated as damaged; only the journal is set aside.
    EXPECT_TRUE(filesStartingWith(dir.path(), "progress.db.damaged").empty());
    const auto aside = filesStartingWith(dir.path(), "progress.db-wal.foreign-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), walBefore);
    s.reset();
    // Compared after closing, so any frame replayed or written back at close would show up here.
    EXPECT_EQ(readFile(file), before);
}

} // namespace
