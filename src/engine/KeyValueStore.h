#pragma once
// The device key-value store: string keys holding either an integer or a text. Every set is
// on disk when the call returns (the SQLite store), so killing the process at any moment loses
// nothing already written. A batched set (counters the game writes many times a move, the
// game in progress) is in the file once the next Commit returns, or with the next set that is
// not batched: the game commits at the end of each move, the engine at the end of a frame when
// the batch has been open for kBatchFrames frames, at a scene load, on pause and when the
// store closes. A batch's commit survives a kill of the process; it waits for the device only
// at the next set that is not batched or the next Save, so a power cut may take back the
// batches since then (never more, and never a half of one). A bot makes a move every few
// frames, and a device wait per move (about 0.6 ms here) would be most of its frame budget.
// The in-memory store serves tests and runs without a data folder.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace bv
{

class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    /// The stored integer; `defaultValue` when the key is missing or holds a text.
    [[nodiscard]] virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    /// Stores an integer, replacing whatever the key held.
    virtual void SetInt(const std::string& key, int value) = 0;
    /// Stores an integer in the open batch: read back at once, on disk once Commit returns.
    virtual void SetIntBatched(const std::string& key, int value) { SetInt(key, value); }
    /// Stores a text in the open batch, as SetIntBatched.
    virtual void SetStringBatched(const std::string& key, const std::string& value)
    {
        SetString(key, value);
    }
    /// Removes a key in the open batch, as SetIntBatched: gone at once, on disk once Commit
    /// returns.
    virtual void DeleteKeyBatched(const std::string& key) { DeleteKey(key); }
    /// Makes every batched set durable in one commit; nothing happens when there is none.
    virtual void Commit() {}
    /// Whether batched sets wait for their commit.
    [[nodiscard]] virtual bool HasOpenBatch() const { return false; }
    /// The most frames a batch stays open before the engine commits it.
    static constexpr int kBatchFrames = 30;
    /// The stored text; `defaultValue` when the key is missing or holds an integer.
    [[nodiscard]] virtual std::string GetString(const std::string& key,
                                                const std::string& defaultValue = {}) const = 0;
    /// Stores a text, replacing whatever the key held.
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    [[nodiscard]] virtual bool HasKey(const std::string& key) const = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Flushes to the device. Sets are already durable; this only tidies the journal.
    virtual void Save() = 0;

    /// Sets and deletes of this store that did not reach the disk, counted from its opening;
    /// a caller compares it around its own write.
    [[nodiscard]] uint64_t FailedWrites() const { return m_failedWrites; }
    /// Whether what is set lasts only for the run: the store's folder or file cannot be
    /// written, so the values were read from it into memory.
    [[nodiscard]] bool IsReadOnly() const { return m_readOnly; }
    /// Whether the player's progress is being lost: read-only, or a write that failed.
    [[nodiscard]] bool IsLosingProgress() const { return m_readOnly || m_failedWrites > 0; }

    /// The store of the run: in-memory until Open, and again after Close.
    [[nodiscard]] static KeyValueStore& Current();
    /// Empty `dataDir`: a fresh in-memory store. Otherwise the file dataDir/"store.sqlite"
    /// (folders created). Falls back to memory, with a log line, when the file cannot be used:
    /// one that reads but cannot be written is read into memory and IsReadOnly says so.
    static void Open(const std::filesystem::path& dataDir);
    static void Close();
    /// Makes `store` the current one (tests with a store of their own).
    static void Install(std::unique_ptr<KeyValueStore> store);

    static constexpr const char* kFileName = "store.sqlite";

protected:
    void CountFailedWrite() { ++m_failedWrites; }

    bool m_readOnly = false;

private:
    uint64_t m_failedWrites = 0;
};

class MemoryKeyValueStore final : public KeyValueStore
{
public:
    /// `readOnly`: stands for a store on disk that cannot be written (IsReadOnly).
    explicit MemoryKeyValueStore(bool readOnly = false) { m_readOnly = readOnly; }

    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}

private:
    std::map<std::string, std::variant<int, std::string>, std::less<>> m_values;
};

/// One SQLite file in WAL mode; each set is its own committed transaction, synchronous FULL,
/// batched sets share one, synchronous NORMAL (see the top of this file). Failures of the disk
/// are logged and never thrown.
class SqliteKeyValueStore final : public KeyValueStore
{
public:
    /// Opens or creates `file`. A file that is not a database or fails its integrity check is
    /// kept beside it as "<name>.damaged-<UTC time>" and a fresh store is made holding every
    /// row that still reads from it (one log line with the count). A write-ahead log with a
    /// damaged frame is logged (SQLite drops that frame and every later one) and a copy of it
    /// kept beside. The whole-file check runs only when the file is not exactly as this store
    /// left it on its last clean close, or when the quick open fails. None (logged) when no
    /// usable store can be opened.
    [[nodiscard]] static std::unique_ptr<SqliteKeyValueStore>
    Open(const std::filesystem::path& file);
    /// Every row that reads from `file`, opened read-only (a store that cannot be written).
    /// None when it cannot be read at all.
    [[nodiscard]] static std::optional<std::map<std::string, std::variant<int, std::string>>>
    ReadRows(const std::filesystem::path& file);
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    [[nodiscard]] int GetInt(const std::string& key, int defaultValue = 0) const override;
    void SetInt(const std::string& key, int value) override;
    void SetIntBatched(const std::string& key, int value) override;
    void SetStringBatched(const std::string& key, const std::string& value) override;
    void DeleteKeyBatched(const std::string& key) override;
    void Commit() override;
    [[nodiscard]] bool HasOpenBatch() const override;
    [[nodiscard]] std::string GetString(const std::string& key,
                                        const std::string& defaultValue = {}) const override;
    void SetString(const std::string& key, const std::string& value) override;
    [[nodiscard]] bool HasKey(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override;

    [[nodiscard]] const std::filesystem::path& File() const;
    /// The file beside the store that vouches for it after a clean close.
    [[nodiscard]] static std::filesystem::path CleanCloseFile(const std::filesystem::path& file);

private:
    struct Impl;
    explicit SqliteKeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace bv
