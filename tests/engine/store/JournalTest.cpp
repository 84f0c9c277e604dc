// Journals beside a save that are not its own, and damaged saves: what the
// store keeps of each.
#include "engine/store/KeyValueStore.h"

#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>

namespace journal_test {

using engine::KeyValueStore;
namespace fs = std::filesystem;

// SQLite appends -wal to the whole file name, extension included: progress.db has its journal in
// progress.db-wal.
fs::path wal(const fs::path& db) { return fs::path(db.string() + "-wal"); }

// Binary mode keeps the bytes unchanged, and the temporary stream is closed by the end of the
// statement, so the file can be opened right after.
void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

void rawSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* msg = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &msg);
    const std::string error = msg ? msg : "";
    sqlite3_free(msg);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << error;
}

// All parts must occur in one and the same line; parts spread over several lines do not count.
bool logHas(const std::vector<std::string>& lines, std::initializer_list<std::string> parts) {
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::all_of(parts.begin(), parts.end(), [&](const std::string& p) { return line.find(p) != std::string::npos; });
    });
}

// rfind with position 0 can only match at the start, so a name that merely contains the prefix is
// left out.
std::vector<fs::path> startingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

// A store with the progress of `level`, killed while its journal still held
// its latest saves: the file and its -wal as a crash leaves them, copied to `to`.
void crashedAt(const fs::path& file, int level, const fs::path& to) {
    // The store stays open until the function returns. Closing it earlier would fold the journal
    // into the file and leave no -wal to copy.
    auto s = KeyValueStore::open(file);
    // Counts on from the stored level: a new file goes from 1, while a save at level 39 taken to
    // 45 writes 40 to 45.
    for (int l = s->getInt("level") + 1; l <= level; ++l) {
        s->setInt("level", l);
        s->setInt("cointPlayer", l * 100);
    }
    ASSERT_TRUE(fs::exists(wal(file)));
    // No write happens between the two copies, so file and journal belong to the same moment.
    fs::copy_file(file, to, fs::copy_options::overwrite_existing);
    fs::copy_file(wal(file), wal(to), fs::copy_options::overwrite_existing);
}

// Each case leaves a journal beside a save at level 39 (closed cleanly).
struct JournalCase {
    const char* name;
    void (*makeJournal)(const TempDir& dir, const fs::path& save);  // writes save-wal
    bool own;             // the journal is the save's own and is replayed
    int level;            // what the store then reads
    const char* message;  // in the log when it is moved aside
};

void olderCopy(const TempDir& dir, const fs::path& save) {
    // The same save, copied with its journal at level 27, then played on to
    // 39: the copy's journal is an older one of this save.
    fs::remove(save);
    auto s = KeyValueStore::open(save);
    for (int l = 1; l <= 39; ++l) {
        s->setInt("level", l);
        s->setInt("cointPlayer", l * 100);
        // Taken right after the coins of level 27 were set, while the store is still open and its
        // journal is there to copy.
        if (l == 27) fs::copy_file(wal(save), dir / "copy-wal");
    }
    s->setString("name", "Sir Banner");
    // The close removes the store's own journal. The copy below has no overwrite option and would
    // throw if a -wal were still there.
    s.reset();
    fs::copy_file(dir / "copy-wal", wal(save));
}

void anotherSave(const TempDir& dir, const fs::path& save) {
    // other.db is a separate store taken to level 5. Were its journal replayed over the save, the
    // level would no longer read 39.
    crashedAt(dir / "other.db", 5, dir / "crash.db");
    fs::copy_file(wal(dir / "crash.db"), wal(save));
}

void emptyDatabase(const TempDir& dir, const fs::path& save) {
    // An empty store as an older version made it: the table, no rows.
    const fs::path other = dir / "empty.db";
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(other.string().c_str(), &c), SQLITE_OK);
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    ASSERT_EQ(sqlite3_exec(c,
                           "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT "
                           "NULL, value) WITHOUT ROWID; PRAGMA user_version=1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Copied before the connection is closed, while the journal is sure to exist beside the
    // database.
    fs::copy_file(wal(other), wal(save));
    sqlite3_close(c);
}

void otherPageSize(const TempDir& dir, const fs::path& save) {
    const fs::path other = dir / "small.db";
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(other.string().c_str(), &c), SQLITE_OK);
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The page size comes first because SQLite cannot change it once the database is in WAL mode.
    // The journal then describes pages of 1024 bytes, while the save has pages of 4096.
    ASSERT_EQ(sqlite3_exec(c,
                           "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT NOT NULL PRIMARY "
                           "KEY, type INTEGER NOT NULL, value) WITHOUT ROWID; INSERT INTO kv VALUES ('level', 1, 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    fs::copy_file(wal(other), wal(save));
    sqlite3_close(c);
}

void ownAfterACrash(const TempDir& dir, const fs::path& save) {
    // The save itself goes on to level 45 and is killed: its own journal.
    crashedAt(save, 45, dir / "crash.db");
    // crashedAt closed the store on its way out, which folded levels 40 to 45 into the save.
    // Putting back the copied pair restores the state before that close, with the journal still
    // waiting to be replayed.
    fs::copy_file(dir / "crash.db", save, fs::copy_options::overwrite_existing);
    fs::copy_file(wal(dir / "crash.db"), wal(save), fs::copy_options::overwrite_existing);
}

// GoogleTest finds this by the argument's namespace and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const JournalCase& c, std::ostream* os) { *os << c.name; }

class JournalTest : public ::testing::TestWithParam<JournalCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, JournalTest,
    ::testing::Values(JournalCase{"OlderCopyOfTheSameSave", olderCopy, false, 39, "older copy of this save"},
                      JournalCase{"AnotherSave", anotherSave, false, 39, "another save"},
                      JournalCase{"EmptyDatabase", emptyDatabase, false, 39, "shows no save"},
                      JournalCase{"OtherPageSize", otherPageSize, false, 39, "pages of 1024 bytes"},
                      JournalCase{"OwnJournalAfterACrash", ownAfterACrash, true, 45, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds a save at level 39, lets the case put a journal beside it, then opens the store and
// compares. A foreign journal must leave level 39 and 3900 coins, be renamed with its bytes intact
// and leave the save unchanged; the save's own must bring level 45 and 4500 coins.
TEST_P(JournalTest, OnlyTheSavesOwnJournalIsReplayed) {
    TempDir dir;
    const fs::path save = dir / "progress.db";
    {
        auto s = KeyValueStore::open(save);
        for (int l = 1; l <= 39; ++l) {
            s->setInt("level", l);
            s->setInt("cointPlayer", l * 100);
        }
        s->setString("name", "Sir Banner");
    }
    ASSERT_FALSE(fs::exists(wal(save))) << "a clean close folds the journal in";
    GetParam().makeJournal(dir, save);
    // A failed ASSERT in a helper only leaves that helper, so the test has to stop itself here.
    if (HasFatalFailure()) return;
    // Both files are read before the store opens, since opening may rename the journal or replay
    // it.
    const std::string fileBefore = readFile(save), walBefore = readFile(wal(save));

    // Drops the lines logged while the files were prepared, so that log holds only what this open
    // reports.
    engine::Log::take();
    auto s = KeyValueStore::open(save);
    const auto log = engine::Log::take();
    ASSERT_TRUE(s->persistent());
    EXPECT_EQ(s->getInt("level"), GetParam().level);
    EXPECT_EQ(s->getInt("cointPlayer"), GetParam().level * 100);
    EXPECT_EQ(s->getString("name"), "Sir Banner");
    // A foreign journal is not damage to the save, so the save itself must not be moved aside.
    EXPECT_TRUE(startingWith(dir.path(), "progress.db.damaged").empty());
    const auto aside = startingWith(dir.path(), "progress.db-wal.foreign-");
    if (GetParam().own) {
        EXPECT_TRUE(aside.empty());
    } else {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readFile(aside[0]), walBefore) << "moved aside byte for byte";
        EXPECT_TRUE(logHas(log, {"progress.db-wal", "not the journal", GetParam().message}))
            << (log.empty() ? "(no log)" : log.front());
        // The store is closed first, so the comparison also covers anything that closing would
        // write to the file.
        s.reset();
        EXPECT_EQ(readFile(save), fileBefore) << "the file is opened as it was";
    }
}

// The store tool's read-only view makes the same choice and changes nothing.
TEST(Journal, TheReadOnlyViewIgnoresAJournalOfAnotherSave) {
    TempDir dir;
    const fs::path save = dir / "progress.db";
    // The temporary store closes at the end of this statement and its journal goes with it, which
    // leaves the -wal name free for anotherSave.
    KeyValueStore::open(save)->setInt("level", 39);
    anotherSave(dir, save);
    const std::string walBefore = readFile(wal(save));
    std::string problem;
    auto view = KeyValueStore::openReadOnly(save, problem);
    ASSERT_TRUE(view) << problem;
    EXPECT_EQ(view->getInt("level"), 39);
    // Unlike open, the read-only view must leave the foreign journal under its own name.
    EXPECT_EQ(readFile(wal(save)), walBefore);
}

// A save written before saves had an identity opens as before, its own
// journal replayed, and gains one in the file itself.
TEST(Journal, AnOlderSaveWithoutIdentityOpensAsBeforeAndGainsOne) {
    TempDir dir;
    const fs::path save = dir / "progress.db";
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(save.string().c_str(), &c), SQLITE_OK);
    // Without this the close below would fold the journal into the file and delete it, and the
    // test would have nothing to replay.
    sqlite3_db_config(c, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The checkpoint moves the table into the file and empties the journal, and only then is the
    // row inserted. Level 12 therefore exists in the journal alone and reads back only if that
    // journal is replayed.
    ASSERT_EQ(sqlite3_exec(c,
                           "PRAGMA journal_mode=WAL; CREATE TABLE kv (key TEXT NOT NULL PRIMARY KEY, type INTEGER NOT "
                           "NULL, value) WITHOUT ROWID; PRAGMA user_version=1; PRAGMA wal_checkpoint(TRUNCATE);"
                           "INSERT INTO kv VALUES ('level', 1, 12);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(c);
    ASSERT_GT(fs::file_size(wal(save)), 0u);

    auto s = KeyValueStore::open(save);
    EXPECT_EQ(s->getInt("level"), 12);
    s.reset();
    std::string id;
    {
        sqlite3* r = nullptr;
        // With immutable=1 SQLite ignores any -wal file, so the id is found only if it is in the
        // main file.
        ASSERT_EQ(sqlite3_open_v2(("file:" + save.string() + "?immutable=1").c_str(), &r,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(r, "SELECT id, commits FROM store_info", -1, &st, nullptr), SQLITE_OK);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        // Copied into the string now, because SQLite frees the column text when the statement is
        // finalized.
        id = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        sqlite3_finalize(st);
        sqlite3_close(r);
    }
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(KeyValueStore::open(save)->getInt("level"), 12);
}

// A save of 446 values on 28 pages, as a player's grows, then damaged.
constexpr int kRows = 446;
// Three digits with leading zeros make the keys sort in number order and let the test turn them
// back: 7 gives "key007", and stoi on "007" gives 7 again.
std::string keyOf(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "key%03d", i);
    return buf;
}
// Each value is 170 bytes long, and its last letter follows the index: row 27 ends in 'b', since
// 27 % 26 is 1. Neighbouring rows differ, so a value returned for the next key is noticed. The
// length also sets the page count that the damage test relies on.
std::string valueOf(int i) { return std::string(169, 'v') + static_cast<char>('a' + i % 26); }

struct Page {
    std::size_t index;  // from 0
    int cells;
};

// The file's index leaf pages (the kv table's), in file order.
std::vector<Page> leafPages(const std::string& bytes) {
    std::vector<Page> out;
    const std::size_t size = 4096;
    for (std::size_t p = 0; p * size < bytes.size(); ++p) {
        // The first page starts with the 100-byte database header, so its b-tree header begins
        // after that; on other pages it is at offset 0.
        const std::size_t at = p * size + (p == 0 ? 100 : 0);
        // 0x0A marks a leaf of an index b-tree, the form SQLite uses for a WITHOUT ROWID table.
        // The cell count is big-endian at offset 3: bytes 0x01 0x02 mean 258. The casts keep bytes
        // above 127 from turning negative.
        if (static_cast<unsigned char>(bytes[at]) == 0x0A)
            out.push_back({p, (static_cast<unsigned char>(bytes[at + 3]) << 8) | static_cast<unsigned char>(bytes[at + 4])});
    }
    return out;
}

// The schema row of kv starts with its type, the text "table", then its name twice.
void breakSchemaTypeText(std::string& bytes) {
    const std::size_t at = bytes.find("tablekvkv");
    ASSERT_NE(at, std::string::npos);
    bytes[at] = 'T';
}
void breakSchemaTypeSerial(std::string& bytes) {
    // The record header's byte for the type column: text of 5 bytes (23) becomes a blob (22).
    const std::size_t at = bytes.find("tablekvkv");
    ASSERT_NE(at, std::string::npos);
    // Walks back from the text to the nearest byte 23 in the row's header. SQLite codes a text of
    // n bytes as 13 + 2n and a blob as 12 + 2n, so 23 and 22 both mean 5 bytes and the rest of the
    // row stays in place.
    std::size_t h = at;
    while (h > 0 && bytes[h] != '\x17') --h;
    // The byte must lie 1 to 7 places before the text; farther back it would belong to something
    // other than this row's header.
    ASSERT_GT(at - h, 0u);
    ASSERT_LT(at - h, 8u);
    bytes[h] = '\x16';
}
void breakMiddleLeaf(std::string& bytes) {
    const auto leaves = leafPages(bytes);
    ASSERT_GT(leaves.size(), 4u);
    const Page& p = leaves[leaves.size() / 2];
    // A fixed seed gives the same noise on every run. The arithmetic wraps at 32 bits, and the top
    // byte of each step overwrites one byte of the page, its header included.
    std::uint32_t seed = 11;
    for (std::size_t i = 0; i < 4096; ++i) {
        seed = seed * 1664525u + 1013904223u;
        bytes[p.index * 4096 + i] = static_cast<char>(seed >> 24);
    }
}
void breakTwoLeaves(std::string& bytes) {
    const auto leaves = leafPages(bytes);
    // More than 6 leaves keeps the two chosen ones apart: with 7 leaves they are numbers 2 and 4.
    ASSERT_GT(leaves.size(), 6u);
    for (std::size_t k : {leaves.size() / 3, 2 * leaves.size() / 3})
        std::fill_n(bytes.begin() + static_cast<std::ptrdiff_t>(leaves[k].index * 4096), 4096, '\x5a');
}
// 28 pages become 14, so the cut falls exactly between two pages.
void cutToHalf(std::string& bytes) { bytes.resize(bytes.size() / 2); }
void cutLastPage(std::string& bytes) { bytes.resize(bytes.size() - 4096); }
// From 114688 bytes this leaves 39229, which is 9 whole pages and 2365 bytes of a tenth.
void cutInsideAPage(std::string& bytes) { bytes.resize(bytes.size() / 3 + 1000); }

struct DamageCase {
    const char* name;
    void (*damage)(std::string& bytes);
    bool movedAside;  // damage; otherwise the file is used as it is
};
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class DamagedSaveTest : public ::testing::TestWithParam<DamageCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveTest,
                         ::testing::Values(DamageCase{"SchemaTypeText", breakSchemaTypeText, false},
                                           DamageCase{"SchemaTypeSerial", breakSchemaTypeSerial, false},
                                           DamageCase{"BadLeafPage", breakMiddleLeaf, true},
                                           DamageCase{"TwoBadLeafPages", breakTwoLeaves, true},
                                           DamageCase{"CutToHalf", cutToHalf, true},
                                           DamageCase{"LastPageCut", cutLastPage, true},
                                           DamageCase{"CutInsideAPage", cutInsideAPage, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Every value that still reads by key in the damaged file is kept, and
// nothing that does not is made up.
TEST_P(DamagedSaveTest, KeepsEveryRowThatStillReads) {
    TempDir dir;
    const fs::path save = dir / "progress.db";
    {
        auto s = KeyValueStore::open(save);
        for (int i = 0; i < kRows; ++i) s->setString(keyOf(i), valueOf(i));
    }
    std::string bytes = readFile(save);
    // The damage functions and the padding below count on this layout, so a change in how the
    // store lays out its file stops the test here instead of giving a misleading result.
    ASSERT_EQ(bytes.size(), 28u * 4096) << "the fixture is a 28-page save";
    GetParam().damage(bytes);
    if (HasFatalFailure()) return;
    writeBytes(save, bytes);

    // What still reads by key, with plain SQLite on a copy (a file cut short
    // made up to its length again: SQLite reads none of it otherwise).
    const fs::path copy = dir / "copy.db";
    // For the file cut to half this adds 57344 zero bytes, and for one of full length none. The
    // min keeps the unsigned subtraction from wrapping.
    writeBytes(copy, bytes + std::string(28u * 4096 - std::min<std::size_t>(bytes.size(), 28u * 4096), '\0'));
    std::set<std::string> readable;
    {
        sqlite3* c = nullptr;
        ASSERT_EQ(sqlite3_open_v2(("file:" + copy.string() + "?immutable=1").c_str(), &c,
                                  SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr),
                  SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // If the damage stops even the prepare, the set stays empty, and the store is then
        // expected to hold no values and to log that nothing could be read.
        if (sqlite3_prepare_v2(c, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr) == SQLITE_OK) {
            for (int i = 0; i < kRows; ++i) {
                const std::string k = keyOf(i);
                sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
                // An error on one key only leaves that key out; the loop goes on, because rows on
                // other pages may still read.
                if (sqlite3_step(st) == SQLITE_ROW) {
                    const auto* t = sqlite3_column_text(st, 0);
                    // The value must match as well, so a row that reads back with wrong content
                    // does not count as readable.
                    if (t && reinterpret_cast<const char*>(t) == valueOf(i)) readable.insert(k);
                }
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        sqlite3_close(c);
    }

    engine::Log::take();
    auto s = KeyValueStore::open(save);
    const auto log = engine::Log::take();
    ASSERT_TRUE(s->persistent());
    // Equal sizes together with the two loops below show that the store holds exactly the readable
    // keys, each with its right value.
    EXPECT_EQ(s->size(), readable.size()) << (log.empty() ? "(no log)" : log.back());
    for (const std::string& k : s->keys()) EXPECT_TRUE(readable.count(k)) << k;
    for (const std::string& k : readable) EXPECT_EQ(s->getString(k), valueOf(std::stoi(k.substr(3)))) << k;
    auto moved = startingWith(dir.path(), "progress.db.damaged-");
    // Journal files moved along with the save carry its new name too; they are dropped so that the
    // count covers database files only.
    std::erase_if(moved, [](const fs::path& p) {
        const std::string n = p.filename().string();
        return n.ends_with("-wal") || n.ends_with("-shm");
    });
    if (GetParam().movedAside) {
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(readFile(moved[0]), bytes) << "moved aside byte for byte";
        EXPECT_TRUE(logHas(log, {"damaged", readable.empty() ? std::string("nothing in it could be read")
                                                             : "kept the " + std::to_string(readable.size())}))
            << (log.empty() ? "(no log)" : log.back());
    } else {
        EXPECT_TRUE(moved.empty());
    }
    s.reset();
    // Opened anew after the close, so the count comes from the file and not from the memory of the
    // first store.
    EXPECT_EQ(KeyValueStore::open(save)->size(), readable.size()) << "what was kept is in the file";
}

} // namespace journal_test

#ifndef __EMSCRIPTEN__
#include <sys/mount.h>
#endif
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace full_disk_test {

using engine::KeyValueStore;
namespace fs = std::filesystem;

// A real small disk: a 1 MB tmpfs mounted for the test (root only).
class SmallDisk {
public:
    // A failed mount does not throw. It is kept in m_error, and the tests ask mounted() and skip
    // with that text.
    explicit SmallDisk(const fs::path& at) : m_at(at) {
        fs::create_directories(at);
#ifdef __EMSCRIPTEN__
        m_error = "the web build mounts nothing";
#else
        if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=1m") == 0) m_mounted = true;
        else m_error = std::strerror(errno);
#endif
    }
    ~SmallDisk() {
#ifndef __EMSCRIPTEN__
        // Declared after the TempDir in each test, the disk is destroyed first, so the folder is
        // unmounted before it is removed. MNT_DETACH lets this work even while a file on it is
        // still open.
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
#endif
    }
    bool mounted() const { return m_mounted; }
    const std::string& error() const { return m_error; }
    std::uint64_t freeBytes() const {
        struct statvfs v {};
        ::statvfs(m_at.c_str(), &v);
        // Counts the blocks an ordinary user may take: 75 free blocks of 4096 bytes give 307200.
        // The cast comes first so that the product is computed in 64 bits.
        return static_cast<std::uint64_t>(v.f_bavail) * v.f_frsize;
    }
    // Fills the disk with a file until `leave` bytes are free (0: full).
    void fillLeaving(std::uint64_t leave, const std::string& name = "filler") {
        std::ofstream out(m_at / name, std::ios::binary | std::ios::app);
        // Whole blocks are written while more than leave + 4096 bytes are free, so up to one block
        // above leave can remain. Each flush hands the block to the file system, where freeBytes
        // can see it.
        const std::string block(4096, 'f');
        while (freeBytes() > leave + 4096 && out.write(block.data(), block.size())) out.flush();
        // For a full disk the last stretch is filled byte by byte, until a write fails and the
        // stream refuses the next one.
        if (leave == 0)
            for (int i = 0; i < 4096 && out.put('f'); ++i) out.flush();
    }

private:
    fs::path m_at;
    // True only after this object's own mount succeeded, so the destructor never unmounts anything
    // else.
    bool m_mounted = false;
    std::string m_error;
};

bool logHas(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& l : lines)
        if (l.find(part) != std::string::npos) return true;
    return false;
}

// One level's worth of saves, as the game makes them.
bool playLevel(KeyValueStore& s, int level) {
    bool all = true;
    // The call stands before && all, so every value is still set after an earlier one failed; the
    // other way round, the first failure would skip the rest.
    all = s.setInt("level", level) && all;
    all = s.setInt("cointPlayer", level * 37) && all;
    // With the two above this makes 10 keys, the same ones at every level, so the store does not
    // gain keys as levels pass.
    for (int k = 0; k < 8; ++k) all = s.setString("counter" + std::to_string(k), std::string(60, 'a' + k) + std::to_string(level)) && all;
    return all;
}

TEST(NearlyFullDisk, TheJournalStaysSmallAndNoSaveIsLost) {
    TempDir dir;
    SmallDisk disk(dir / "disk");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 1 MB tmpfs here (" << disk.error() << "); it needs root";
    // 150 levels of 10 writes are 1500 writes. At even one 4096-byte page each, a journal never
    // folded in would need about 6 MB, far more than the 300 KB left here.
    disk.fillLeaving(300 * 1024);
    const fs::path file = dir / "disk/progress.db";
    int failed = 0;
    {
        auto s = KeyValueStore::open(file);
        ASSERT_TRUE(s->persistent());
        for (int level = 1; level <= 150; ++level) {
            // Counts levels, not values: one failed write or ten in a level add 1.
            failed += playLevel(*s, level) ? 0 : 1;
            if (level % 10 == 0) s->saveNow();
        }
        EXPECT_EQ(s->unsaved(), 0u);
    }
    EXPECT_EQ(failed, 0) << "every save found room once the journal was folded in";
    EXPECT_EQ(KeyValueStore::open(file)->getInt("level"), 150);
}

TEST(NearlyFullDisk, ValuesThatMissedTheFileAreSavedWhenSpaceReturnsOrSaidToBeLost) {
    for (bool spaceReturns : {true, false}) {
        SCOPED_TRACE(spaceReturns ? "space returns" : "the disk stays full");
        TempDir dir;
        SmallDisk disk(dir / "disk");
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 1 MB tmpfs here (" << disk.error() << "); it needs root";
        const fs::path file = dir / "disk/progress.db";
        {
            auto s = KeyValueStore::open(file);
            ASSERT_TRUE(playLevel(*s, 1));
            s->saveNow();
            disk.fillLeaving(0);
            engine::Log::take();
            bool all = true;
            for (int level = 2; level <= 40; ++level) all = playLevel(*s, level) && all;
            EXPECT_FALSE(all) << "a full disk takes no saves";
            EXPECT_GT(s->unsaved(), 0u);
            EXPECT_EQ(s->getInt("level"), 40) << "the values stay readable";
            // The store is still open here, so its closing at the end of this block is the first
            // chance to save with room again.
            if (spaceReturns) fs::remove(dir / "disk/filler");
            // Drops the messages of the failed writes; what is taken after the block is then only
            // what closing the store logged.
            engine::Log::take();
        }
        const auto log = engine::Log::take();
        if (spaceReturns) {
            EXPECT_FALSE(logHas(log, "could not be saved")) << "the last try on closing saved them";
            EXPECT_EQ(KeyValueStore::open(file)->getInt("level"), 40);
        } else {
            EXPECT_TRUE(logHas(log, "could not be saved")) << (log.empty() ? "(no log)" : log.back());
            // 39 levels of 10 writes missed their chance, yet the count is 10: each key is counted
            // once, however often it was set.
            EXPECT_TRUE(logHas(log, "10 value(s) could not be saved"));
        }
    }
}

} // namespace full_disk_test
