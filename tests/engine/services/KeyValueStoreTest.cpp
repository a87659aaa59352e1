/*
 * Runs the key-value stores through one shared contract, then tests the SQLite file and the
 * process-wide current store on their own. The file tests write through a store, let it close,
 * damage, copy or kill at a chosen point, then open the file again and compare values, set-aside
 * copies and log lines. Several of them read or edit the file directly, so they rely on the table
 * name kv, 4096-byte pages and the layout of SQLite's write-ahead log. Where a log line is
 * counted, the log is cleared just before the call under test.
 */
#include "engine/KeyValueStore.h"
#include "TempDir.h"
#include "engine/Engine.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>

namespace bv
{
namespace
{

// ---- the contract, over both stores ----------------------------------------------------------

struct StoreKind
{
    // Becomes the last part of the test's name, as in
    // Stores/StoreContractTest.ValuesRoundTrip/Sqlite.
    const char* name;
    std::function<std::unique_ptr<KeyValueStore>(const std::filesystem::path& dir)> make;
};

class StoreContractTest : public ::testing::TestWithParam<StoreKind>
{
protected:
    // Builds a new store for every test, so no test sees another's keys. A factory may return
    // null, which ValuesRoundTrip checks before using the store.
    void SetUp() override { m_store = GetParam().make(m_dir.Path()); }

    // Declared before the store so that it is destroyed after it: the store closes its file while
    // the folder object still exists.
    test::TempDir m_dir;
    std::unique_ptr<KeyValueStore> m_store;
};

TEST_P(StoreContractTest, ValuesRoundTrip)
{
    ASSERT_NE(m_store, nullptr);
    KeyValueStore& s = *m_store;
    // Quotes, a semicolon and SQL words would break a store that pasted values into its statements
    // instead of binding them.
    const std::string unicode = "Привет, \"мир\" ' ; DROP TABLE kv; --";
    // The length is given because a plain literal would end at the zero byte; all three bytes must
    // come back.
    const std::string withNul("a\0b", 3);
    s.SetInt("Gold", 150);
    s.SetInt("Negative", -7);
    s.SetInt("Max", std::numeric_limits<int>::max());
    s.SetInt("Min", std::numeric_limits<int>::min());
    s.SetString("UserName", unicode);
    s.SetString("Empty", "");
    s.SetString("Nul", withNul);
    s.SetString("", "empty key");

    EXPECT_EQ(s.GetInt("Gold"), 150);
    EXPECT_EQ(s.GetInt("Negative"), -7);
    EXPECT_EQ(s.GetInt("Max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.GetInt("Min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.GetString("UserName"), unicode);
    // The default differs from the stored value, so this tells an empty string that is present
    // from a key that is missing.
    EXPECT_EQ(s.GetString("Empty", "default"), "");
    EXPECT_TRUE(s.HasKey("Empty"));
    EXPECT_EQ(s.GetString("Nul"), withNul);
    EXPECT_EQ(s.GetString(""), "empty key");

    s.SetInt("Gold", 151);
    EXPECT_EQ(s.GetInt("Gold"), 151);
}

TEST_P(StoreContractTest, MissingKeysGiveTheDefault)
{
    KeyValueStore& s = *m_store;
    EXPECT_FALSE(s.HasKey("Gems"));
    EXPECT_EQ(s.GetInt("Gems"), 0);
    EXPECT_EQ(s.GetInt("Gems", 42), 42);
    EXPECT_EQ(s.GetString("Gems"), "");
    EXPECT_EQ(s.GetString("Gems", "none"), "none");
    // Reading does not create the key.
    EXPECT_FALSE(s.HasKey("Gems"));
}

TEST_P(StoreContractTest, AKeyHoldsOneKindAndTheOtherKindReadsAsDefault)
{
    KeyValueStore& s = *m_store;
    // The last write decides the kind: a key never holds a number and a text at once. "12" is not
    // converted either, so GetInt gives the default of -1.
    s.SetInt("Key", 5);
    EXPECT_EQ(s.GetString("Key", "d"), "d");
    s.SetString("Key", "12");
    EXPECT_EQ(s.GetInt("Key", -1), -1);
    EXPECT_EQ(s.GetString("Key"), "12");
    s.SetInt("Key", 9);
    EXPECT_EQ(s.GetString("Key", "d"), "d");
    EXPECT_EQ(s.GetInt("Key"), 9);
}

TEST_P(StoreContractTest, DeleteRemovesOneKeyAndDeleteAllRemovesEvery)
{
    KeyValueStore& s = *m_store;
    s.SetInt("a", 1);
    s.SetString("b", "two");
    s.SetInt("c", 3);
    s.DeleteKey("b");
    // Deleting a key that is not there changes nothing and is not an error.
    s.DeleteKey("never-there");
    EXPECT_FALSE(s.HasKey("b"));
    EXPECT_EQ(s.GetString("b", "gone"), "gone");
    EXPECT_TRUE(s.HasKey("a"));
    EXPECT_TRUE(s.HasKey("c"));

    s.DeleteAll();
    EXPECT_FALSE(s.HasKey("a"));
    EXPECT_FALSE(s.HasKey("c"));
    // The store must stay usable after being emptied, not only report its keys as gone.
    s.SetInt("a", 4);
    s.Save();
    EXPECT_EQ(s.GetInt("a"), 4);
}

// Runs every contract test once per store kind. The memory factory ignores the folder; the SQLite
// one puts its file there.
INSTANTIATE_TEST_SUITE_P(
    Stores, StoreContractTest,
    ::testing::Values(StoreKind{"Memory",
                                [](const std::filesystem::path&) -> std::unique_ptr<KeyValueStore>
                                { return std::make_unique<MemoryKeyValueStore>(); }},
                      StoreKind{
                          "Sqlite",
                          [](const std::filesystem::path& dir) -> std::unique_ptr<KeyValueStore>
                          { return SqliteKeyValueStore::Open(dir / "store.sqlite"); }}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the SQLite file -------------------------------------------------------------------------

std::vector<std::filesystem::path> DamagedCopies(const std::filesystem::path& dir)
{
    // Collects the main files that were set aside, one per damaged store. Their -wal and -shm
    // companions are skipped so that the number of entries equals the number of damaged stores.
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
    {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("store.sqlite.damaged-") && !name.ends_with("-wal") &&
            !name.ends_with("-shm"))
        {
            out.push_back(entry.path());
        }
    }
    return out;
}

std::string ReadAll(const std::filesystem::path& file)
{
    // Binary mode keeps the bytes exact for comparison. A file that cannot be opened reads as an
    // empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(SqliteStoreTest, ValuesSurviveReopening)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    {
        // The inner block closes this store before the second one opens, so the values below come
        // from the file.
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        store->SetInt("UserLevel", 12);
        store->SetString("Games", R"([{"id":1,"name":"Korvid"}])");
        store->SetInt("Deleted", 1);
        store->DeleteKey("Deleted");
    }
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserLevel"), 12);
    EXPECT_EQ(store->GetString("Games"), R"([{"id":1,"name":"Korvid"}])");
    EXPECT_FALSE(store->HasKey("Deleted"));
    EXPECT_TRUE(DamagedCopies(dir.Path()).empty());

    // The journal mode belongs to the file: a second reader sees it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// Makes a real store file, then overwrites one of its inner pages.
void WriteStoreWithBrokenPage(const std::filesystem::path& file)
{
    {
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        // 2000 values of 100 bytes make about 200,000 bytes, some 49 pages or more, so plenty of
        // rows lie outside the pages overwritten below.
        for (int i = 0; i < 2000; ++i)
        {
            store->SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    // Fold the journal into the file so that the damage below is what a reader sees.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    // Opening for both reading and writing keeps the existing contents; an output stream alone
    // would empty the file.
    std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
    // Skips pages 1 to 3, the first of which holds the database header, and then overwrites 4 *
    // 4096 = 16384 bytes, pages 4 to 7. The file still looks like a database until those pages are
    // read.
    io.seekp(4096 * 3);
    const std::string garbage(4096 * 4, '\x5a');
    io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
}

void WriteNotADatabase(const std::filesystem::path& file)
{
    // A SQLite file starts with a fixed header string; this text lacks it, so there are no rows to
    // save.
    std::ofstream(file, std::ios::binary) << "this is not a database, just some text........\n";
}

TEST(SqliteStoreTest, TheFilesAreReadableByTheirOwnerOnly)
{
    // The store keeps the player's secret for the game's services.
    test::TempDir dir;
    // With this mask a file created in the usual way would be readable by group and others, so the
    // check depends on what the store does and not on the caller's own mask.
    const mode_t umaskBefore = umask(022);
    {
        auto store = SqliteKeyValueStore::Open(dir.Path() / "store.sqlite");
        ASSERT_NE(store, nullptr);
        store->SetString("PlayerSecret", "s3cret");
    }
    umask(umaskBefore);
    using std::filesystem::perms;
    // Counted so that an empty folder cannot pass the loop without a single check. The loop takes
    // in whatever companion files are left, not just the database.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
    {
        ++files;
        EXPECT_EQ(entry.status().permissions() & (perms::group_all | perms::others_all),
                  perms::none)
            << entry.path();
    }
    EXPECT_GE(files, 1);
}

TEST(SqliteStoreTest, ADamagedFileIsKeptAsideAndAFreshStoreMade)
{
    struct Case
    {
        const char* name;
        void (*damage)(const std::filesystem::path&);
        bool rowsLeft; // rows away from the broken pages are saved into the fresh store
    };
    for (const Case& c : {Case{"not a database", WriteNotADatabase, false},
                          Case{"broken page", WriteStoreWithBrokenPage, true}})
    {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const auto file = dir.Path() / "store.sqlite";
        c.damage(file);
        // Read before Open touches the file, so the set-aside copy can be compared with the damage
        // byte for byte.
        const std::string damagedBytes = ReadAll(file);
        Log::Clear();

        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        // The last key written: expected back after the broken pages, and absent when the file was
        // plain text.
        EXPECT_EQ(store->HasKey("key1999"), c.rowsLeft);
        store->SetInt("Fresh", 1);
        EXPECT_EQ(store->GetInt("Fresh"), 1);

        const auto copies = DamagedCopies(dir.Path());
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadAll(copies[0]), damagedBytes);
        const auto lines = Log::TakeRecent();
        // One line for the whole recovery, and it must name the copy so that the player's data can
        // be found.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(copies[0].filename().string()), std::string::npos) << lines[0];
        // Closes the store so that the next Open works from the file alone. The count of copies
        // must then still be one, which shows that the second Open found nothing damaged.
        store.reset();

        // The fresh store is a sound file of its own.
        auto again = SqliteKeyValueStore::Open(file);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->GetInt("Fresh"), 1);
        EXPECT_EQ(DamagedCopies(dir.Path()).size(), 1u);
    }
}

// 200 rows of a profile, then one page of the table overwritten.
TEST(SqliteStoreTest, EveryRowThatReadsIsSavedFromADamagedPage)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    // Each row's value follows from its number, so a saved row can be checked without a list: row
    // 100 gives 100 % 26 = 22, hence 150 times 'w'.
    auto valueOf = [](int i) { return std::string(150, static_cast<char>('a' + i % 26)); };
    {
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        for (int i = 0; i < 200; ++i)
            store->SetString("row" + std::to_string(i), valueOf(i));
        store->SetInt("Level", 12);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr), SQLITE_OK);
    // The page of the table that holds row 100.
    sqlite3_stmt* stmt = nullptr;
    // dbstat is SQLite's table of page usage and has to be compiled into the library. Only leaf
    // pages are asked for, since those hold rows; losing an interior page would cut off many
    // leaves at once.
    ASSERT_EQ(
        sqlite3_prepare_v2(db,
                           "SELECT pageno FROM dbstat WHERE name = 'kv' AND pagetype = 'leaf' "
                           "ORDER BY pageno",
                           -1, &stmt, nullptr),
        SQLITE_OK);
    std::vector<int> leaves;
    while (sqlite3_step(stmt) == SQLITE_ROW)
        leaves.push_back(sqlite3_column_int(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // Enough leaves that the one broken in the middle has intact ones on both sides.
    ASSERT_GE(leaves.size(), 4u);
    {
        std::fstream io(file, std::ios::in | std::ios::out | std::ios::binary);
        // Pages are numbered from 1, so page 6 would start at 4096 * 5 = 20480.
        io.seekp(static_cast<std::streamoff>(4096) * (leaves[leaves.size() / 2] - 1));
        const std::string garbage(4096, '\x5a');
        io.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    Log::Clear();

    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    // A row may be missing, but one that is present must hold its exact value.
    int saved = 0;
    for (int i = 0; i < 200; ++i)
    {
        const std::string key = "row" + std::to_string(i);
        if (!store->HasKey(key))
            continue;
        ++saved;
        EXPECT_EQ(store->GetString(key), valueOf(i)) << key;
    }
    // 201 rows were written: 200 texts and Level. Between 151 and 200 must survive, so the damage
    // has to cost something but at most 50 rows, and the log line must give the very number
    // counted here.
    saved += store->HasKey("Level") ? 1 : 0;
    EXPECT_GT(saved, 150);
    EXPECT_LT(saved, 201);
    EXPECT_EQ(DamagedCopies(dir.Path()).size(), 1u);
    const auto lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(std::to_string(saved) + " rows saved"), std::string::npos) << lines[0];
}

// The store's files copied while it is open: the copy's write-ahead log still holds the
// latest values, and one byte of it is then changed.
TEST(SqliteStoreTest, ADamagedWriteAheadLogIsLogged)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    const auto copy = dir.Path() / "copy.sqlite";
    {
        auto store = SqliteKeyValueStore::Open(file);
        ASSERT_NE(store, nullptr);
        // Each set is a commit of its own and adds at least one frame to the log, which gives the
        // damage below enough frames to land among.
        for (int i = 0; i < 40; ++i)
            store->SetString("key" + std::to_string(i), std::string(300, 'w'));
        // Copied while the store is open because closing the last connection folds the log into
        // the database and removes it.
        std::filesystem::copy_file(file, copy);
        std::filesystem::copy_file(file.string() + "-wal", copy.string() + "-wal");
    }
    const auto walSize = std::filesystem::file_size(copy.string() + "-wal");
    // A log has a 32-byte header, then frames of a 24-byte header and a 4096-byte page. More than
    // 30 frames means more than 32 + 30 * 4120 = 123632 bytes, so frame 21 exists and others
    // follow it.
    ASSERT_GT(walSize, 32u + 30 * (24 + 4096));
    {
        std::fstream io(copy.string() + "-wal", std::ios::in | std::ios::out | std::ios::binary);
        // Twenty frames end at 32 + 20 * 4120 = 82432; the frame header and 100 more bytes lead to
        // 82556. Changing a byte there breaks the frame's checksum, and SQLite uses nothing from
        // the log from that frame on.
        io.seekp(32 + 20 * (24 + 4096) + 24 + 100); // inside the 21st frame's page
        io.put('\x01');
    }
    Log::Clear();
    auto store = SqliteKeyValueStore::Open(copy);
    ASSERT_NE(store, nullptr);
    const auto lines = Log::TakeRecent();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("write-ahead log"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("frame 21"), std::string::npos) << lines[0];
    EXPECT_TRUE(store->HasKey("key0")) << "what came before the damage is read";
    // The damaged log is set aside under its own name, so DamagedCopies, which looks for
    // store.sqlite copies, would not find it.
    bool keptCopy = false;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        keptCopy =
            keptCopy || entry.path().filename().string().starts_with("copy.sqlite-wal.damaged-");
    EXPECT_TRUE(keptCopy);

    // An intact log says nothing.
    store.reset();
    Log::Clear();
    // The original was closed normally and only its copy was damaged, so this Open must add no log
    // line.
    auto again = SqliteKeyValueStore::Open(file);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(Log::TakeRecent().empty());
}

TEST(SqliteStoreTest, AFileThatCannotBeOpenedGivesNone)
{
    test::TempDir dir;
    // A folder where the file should be: nothing to rename, nothing to open.
    std::filesystem::create_directories(dir.Path() / "store.sqlite");
    Log::Clear();
    // Open reports failure with a null pointer and a log line, and the folder must still be in
    // place afterwards.
    EXPECT_EQ(SqliteKeyValueStore::Open(dir.Path() / "store.sqlite"), nullptr);
    EXPECT_FALSE(Log::TakeRecent().empty());
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() / "store.sqlite"));
}

// A child writes values and reports each one after its set returned; the parent kills it
// mid-way. Everything reported must be in the file.
TEST(SqliteStoreTest, AKilledWriterLosesNothingItReported)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    // The store is opened after the fork, in the child alone, because a SQLite connection must not
    // be carried across a fork.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        auto store = SqliteKeyValueStore::Open(file);
        // The limit is far above what is written before the kill, so the child is still busy when
        // it comes. If the store did not open, the loop ends at once and the parent sees the pipe
        // close.
        for (int32_t i = 0; store && i < 1000000; ++i)
        {
            store->SetInt("int" + std::to_string(i), i);
            store->SetString("text" + std::to_string(i), "value " + std::to_string(i));
            // Sent only after both sets returned, so a report is a promise that the pair is
            // stored. Four bytes go into a pipe in one piece, so the parent cannot read half a
            // number.
            if (write(fds[1], &i, sizeof(i)) != sizeof(i))
            {
                break;
            }
        }
        // Leaves without running destructors or the rest of the test program, which the child also
        // holds a copy of.
        _exit(0);
    }
    // While the parent holds a write end the pipe never reports its end, and the reading loop
    // after the kill would wait forever.
    close(fds[1]);
    constexpr int kReportsBeforeKill = 150;
    int32_t last = -1;
    int32_t report = 0;
    // Numbers start at 0, so last + 1 is how many were reported: reading stops once 149 has
    // arrived. A closed pipe ends the loop too.
    while (last + 1 < kReportsBeforeKill && read(fds[0], &report, sizeof(report)) == sizeof(report))
    {
        last = report;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is really gone, so that its file locks are released before the store
    // is opened here.
    waitpid(child, &status, 0);
    // Reports already in the pipe were written before the kill.
    while (read(fds[0], &report, sizeof(report)) == sizeof(report))
    {
        last = report;
    }
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    ASSERT_GE(last + 1, kReportsBeforeKill);

    Log::Clear();
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    // A kill is not damage: the log is replayed on opening and nothing may be set aside.
    EXPECT_TRUE(DamagedCopies(dir.Path()).empty());
    // Checks up to the last report only; the pair being written at the kill may or may not be
    // there.
    for (int32_t i = 0; i <= last; ++i)
    {
        ASSERT_EQ(store->GetInt("int" + std::to_string(i), -1), i);
        ASSERT_EQ(store->GetString("text" + std::to_string(i)), "value " + std::to_string(i));
    }
}

// A child bumps several counters and a record text in batches, one commit per round as a
// move does, and reports each round after its commit returned; the parent kills it mid-way.
// Every reported round must be in the file, and a batched value reads back before its commit.
// A game in progress is saved in odd rounds and deleted in even ones, in the same batches: a
// delete reported committed must stay a delete.
TEST(SqliteStoreTest, BatchedCountersSurviveAKillOnceTheirCommitReturned)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    constexpr int kCounters = 5;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        close(fds[0]);
        auto store = SqliteKeyValueStore::Open(file);
        // Rounds start at 1, so 0 can stand for "nothing reported yet" in the parent.
        for (int32_t round = 1; store && round < 1000000; ++round)
        {
            for (int c = 0; c < kCounters; ++c)
            {
                store->SetIntBatched("counter" + std::to_string(c), round);
                // A failed check in the child would not reach the parent's test result. Leaving
                // with code 2 does, because the parent then finds a process that ended by itself
                // and not by the signal.
                if (store->GetInt("counter" + std::to_string(c)) != round)
                    _exit(2); // a batched value must read back at once
            }
            store->SetStringBatched("record", std::to_string(round));
            if (store->GetString("record") != std::to_string(round))
                _exit(2);
            if (round % 2 != 0)
                store->SetStringBatched("inProgress", std::to_string(round));
            else
                store->DeleteKeyBatched("inProgress");
            if (store->HasKey("inProgress") != (round % 2 != 0))
                _exit(2); // a batched delete must read back at once too
            // Everything batched in this round becomes permanent together here, and only then is
            // the round reported.
            store->Commit();
            if (write(fds[1], &round, sizeof(round)) != sizeof(round))
                break;
        }
        _exit(0);
    }
    close(fds[1]);
    constexpr int kReportsBeforeKill = 150;
    int32_t last = 0;
    int32_t report = 0;
    while (last < kReportsBeforeKill && read(fds[0], &report, sizeof(report)) == sizeof(report))
        last = report;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    while (read(fds[0], &report, sizeof(report)) == sizeof(report))
        last = report;
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended before it was killed";
    ASSERT_GE(last, kReportsBeforeKill);

    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(DamagedCopies(dir.Path()).empty());
    for (int c = 0; c < kCounters; ++c)
    {
        // The round under way at the kill may or may not have been committed, never half of it
        // below the last reported one.
        const int value = store->GetInt("counter" + std::to_string(c), -1);
        EXPECT_GE(value, last) << c;
        EXPECT_LE(value, last + 1) << c;
    }
    // A missing record reads as an empty string, which atoi turns into 0, well below the 150
    // reported rounds, so the next check fails.
    const int record = std::atoi(store->GetString("record").c_str());
    EXPECT_GE(record, last);
    EXPECT_LE(record, last + 1);
    // Saved in the committed round when it was odd, gone when it was even.
    EXPECT_EQ(store->HasKey("inProgress"), record % 2 != 0) << record;
    // With 150 as the last report, the record is 150 and no game is in progress, or it is 151 and
    // the game's text is "151".
    if (record % 2 != 0)
        EXPECT_EQ(store->GetString("inProgress"), std::to_string(record));
}

// A write that is not batched is on disk when it returns, and takes the open batch with it.
TEST(SqliteStoreTest, AnUnbatchedWriteCommitsTheOpenBatchWithIt)
{
    test::TempDir dir;
    const auto file = dir.Path() / "store.sqlite";
    auto store = SqliteKeyValueStore::Open(file);
    ASSERT_NE(store, nullptr);
    // The batch and the direct write use different keys, so finding the counter committed shows
    // that the whole batch went along, not just the key written directly.
    store->SetIntBatched("counter", 7);
    store->SetString("Gold", "encoded");

    // A second connection sees only what was committed.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'counter'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7);
    // Finalizing ends this connection's read; a statement left open would go on seeing the old
    // state and miss the later commit.
    sqlite3_finalize(stmt);

    // Now nothing follows the batched write, so the other connection must still see 7 until Commit
    // is called.
    store->SetIntBatched("counter", 8);
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'counter'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 7) << "a batched value is not committed before Commit";
    sqlite3_finalize(stmt);
    store->Commit();
    ASSERT_EQ(
        sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = 'counter'", -1, &stmt, nullptr),
        SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(stmt, 0), 8);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

// The engine commits a batch nobody committed within kBatchFrames frames, and at a pause.
TEST(SqliteStoreTest, TheEngineCommitsABatchLeftOpenWithinItsFramesAndOnPause)
{
    test::TempDir dir;
    EngineConfig config;
    config.headless = true;
    config.dataDir = dir.Path();
    ASSERT_TRUE(Engine::Init(config));
    // Taken after Init, which opens the store in the configured folder; the file is read back from
    // there at the end.
    KeyValueStore& store = KeyValueStore::Current();

    store.SetIntBatched("counter", 1);
    int frames = 0;
    // The limit of ten times the allowed frames turns a batch that is never committed into a
    // failed check instead of an endless loop.
    while (store.HasOpenBatch() && frames < 10 * KeyValueStore::kBatchFrames)
    {
        Engine::Step();
        ++frames;
    }
    EXPECT_FALSE(store.HasOpenBatch());
    EXPECT_LE(frames, KeyValueStore::kBatchFrames + 1);

    store.SetIntBatched("counter", 2);
    // No frame is stepped after the write, so only the pause can have committed this batch.
    Engine::SendApplicationPause(true);
    EXPECT_FALSE(store.HasOpenBatch());
    Engine::SendApplicationPause(false);
    // The engine lets go of its store before the file is opened again, so the value read below
    // comes from disk.
    Engine::Shutdown();

    auto reopened = SqliteKeyValueStore::Open(dir.Path() / KeyValueStore::kFileName);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("counter"), 2);
}

// ---- the store of the run --------------------------------------------------------------------

class CurrentStoreTest : public ::testing::Test
{
protected:
    // The current store is shared by the whole process; closing it puts an empty memory store back
    // for the next test.
    void TearDown() override { KeyValueStore::Close(); }
};

TEST_F(CurrentStoreTest, OpenWithAFolderUsesItsFileAndCloseGoesBackToMemory)
{
    test::TempDir dir;
    // Neither folder exists yet, so Open has to create both levels.
    const auto dataDir = dir.Path() / "share" / "brickvale";
    KeyValueStore::Open(dataDir);
    KeyValueStore::Current().SetString("UserID", "abc");
    EXPECT_TRUE(std::filesystem::exists(dataDir / "store.sqlite"));

    KeyValueStore::Close();
    EXPECT_FALSE(KeyValueStore::Current().HasKey("UserID"));
    // Written to the memory store between two openings; it must not turn up in the file's store,
    // as the last check confirms.
    KeyValueStore::Current().SetInt("memory only", 1);

    KeyValueStore::Open(dataDir);
    EXPECT_EQ(KeyValueStore::Current().GetString("UserID"), "abc");
    EXPECT_FALSE(KeyValueStore::Current().HasKey("memory only"));
}

TEST_F(CurrentStoreTest, OpenWithoutAFolderGivesAFreshMemoryStore)
{
    KeyValueStore::Current().SetInt("old", 1);
    // Even going from one memory store to another, Open starts empty and does not keep the old
    // keys.
    KeyValueStore::Open({});
    EXPECT_FALSE(KeyValueStore::Current().HasKey("old"));
    KeyValueStore::Current().SetInt("new", 2);
    EXPECT_EQ(KeyValueStore::Current().GetInt("new"), 2);
}

// Root writes anywhere, so the folder is read-only for a child that runs as nobody.
TEST_F(CurrentStoreTest, AStoreInAReadOnlyFolderKeepsTheProfileForTheRun)
{
    test::TempDir dir;
    {
        // Made and closed while the folder is still writable, so the child finds an ordinary
        // finished store.
        auto store = SqliteKeyValueStore::Open(dir.Path() / KeyValueStore::kFileName);
        ASSERT_NE(store, nullptr);
        store->SetInt("UserLevel", 7);
        store->SetString("UserName", "Ann");
    }
    using std::filesystem::perms;
    std::filesystem::permissions(dir.Path(), perms::owner_all | perms::group_read |
                                                 perms::group_exec | perms::others_read |
                                                 perms::others_exec);
    // The file loses its write permission too, so a child that is not root, and so still owns a
    // writable folder, also cannot write to it.
    std::filesystem::permissions(dir.Path() / KeyValueStore::kFileName,
                                 perms::owner_read | perms::group_read | perms::others_read);
    // The block runs in a child process, so the change of user and the opened store do not affect
    // this one. Only the exit code comes back, so each check has its own: 10 for the change of
    // user, 11 for the read-only state, 12 for the stored values, 13 for a value set during the
    // run and 14 for the log line.
    EXPECT_EXIT(
        {
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(10);
            Log::Clear();
            KeyValueStore::Open(dir.Path());
            KeyValueStore& store = KeyValueStore::Current();
            if (!store.IsReadOnly() || !store.IsLosingProgress())
                _exit(11);
            if (store.GetInt("UserLevel") != 7 || store.GetString("UserName") != "Ann")
                _exit(12);
            store.SetInt("UserLevel", 8); // the run goes on with it
            if (store.GetInt("UserLevel") != 8)
                _exit(13);
            const auto lines = Log::TakeRecent();
            if (lines.empty() || lines.back().find("will not be saved") == std::string::npos)
                _exit(14);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Nothing was written to the file.
    auto store = SqliteKeyValueStore::Open(dir.Path() / KeyValueStore::kFileName);
    // The child's 8 lived only as long as its run; the file must still say 7.
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("UserLevel"), 7);
}

TEST_F(CurrentStoreTest, AnUnusableFolderFallsBackToMemoryWithALogLine)
{
    test::TempDir dir;
    // A plain file stands where a parent folder is needed, so "file/sub" cannot be created,
    // whatever the user's rights, even for root.
    std::ofstream(dir.Path() / "file") << "x";
    Log::Clear();
    KeyValueStore::Open(dir.Path() / "file" / "sub");
    EXPECT_FALSE(Log::TakeRecent().empty());
    // After the failed opening the caller needs no special handling: the current store still takes
    // values and gives them back.
    KeyValueStore::Current().SetInt("still works", 3);
    EXPECT_EQ(KeyValueStore::Current().GetInt("still works"), 3);
}

} // namespace
} // namespace bv
