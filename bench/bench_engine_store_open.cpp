// Opening the store at a million keys: what every launch pays before its first frame. The
// anchor is SQLite's own least open of the same file (open, one prepared look-up, close), so
// the ratio shows what the store's open adds to it. Medians over the runs.
//
//   bench_engine_store_open [keys] [runs]     (defaults 1000000 and 15)
#include "BenchProcess.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <sqlite3.h>

namespace
{

/// A store file of `keys` keys in the store's own table, written in one transaction.
void Fill(const std::filesystem::path& file, int keys)
{
    {
        auto store = bv::SqliteKeyValueStore::Open(file);
        if (!store)
            std::exit(1);
        store->SetInt("seed", 1);
    }
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", -1, &insert,
                       nullptr);
    for (int i = 0; i < keys; ++i)
    {
        const std::string key = "T:" + std::to_string(i) + "Progress";
        sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (i % 3 == 0)
            sqlite3_bind_text(insert, 2, "{\"id\":12,\"value\":\"some text\"}", -1, SQLITE_STATIC);
        else
            sqlite3_bind_int(insert, 2, i);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

double TimeStoreOpen(const std::filesystem::path& file)
{
    const auto start = bench::Clock::now();
    auto store = bv::SqliteKeyValueStore::Open(file);
    const int value = store ? store->GetInt("T:7Progress", -1) : -1;
    store.reset();
    const double seconds = bench::SecondsSince(start);
    if (value != 7)
    {
        std::fprintf(stderr, "the store did not read back its key\n");
        std::exit(1);
    }
    return seconds;
}

double TimeBareOpen(const std::filesystem::path& file)
{
    const auto start = bench::Clock::now();
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &select, nullptr);
    sqlite3_bind_text(select, 1, "T:7Progress", -1, SQLITE_STATIC);
    const int value = sqlite3_step(select) == SQLITE_ROW ? sqlite3_column_int(select, 0) : -1;
    sqlite3_finalize(select);
    sqlite3_close(db);
    const double seconds = bench::SecondsSince(start);
    if (value != 7)
        std::exit(1);
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const int keys = argc > 1 ? std::max(10, std::atoi(argv[1])) : 1000000;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
    bv::Log::SetEcho(false);
    const std::filesystem::path dir = bench::TempDir("store");
    const std::filesystem::path file = dir / bv::KeyValueStore::kFileName;
    Fill(file, keys);
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(file, ec);

    std::vector<double> store;
    std::vector<double> bare;
    for (int i = 0; i < runs; ++i)
    {
        bare.push_back(TimeBareOpen(file));
        store.push_back(TimeStoreOpen(file));
    }
    const double storeMs = bench::Median(store) * 1000.0;
    const double bareMs = bench::Median(bare) * 1000.0;
    std::printf("store open at %d keys (%.0f MB file), %d paired runs, medians\n", keys,
                static_cast<double>(bytes) / 1e6, runs);
    std::printf("  anchor (SQLite's bare open and one look-up): %.2f ms\n", bareMs);
    std::printf("  store open and one look-up: %.2f ms, ratio to anchor %.1f\n", storeMs,
                storeMs / bareMs);
    std::filesystem::remove_all(dir, ec);
    return 0;
}
