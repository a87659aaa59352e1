#pragma once
// Records reach the file through one thread that takes whatever has queued up, puts it into
// the memory under one lock and commits it in one transaction (a commit costs the same for
// one row or a hundred). Submit returns only once its row is committed, so an answered
// submission is on disk. The storage says what putting rows into its memory and committing
// them mean; this keeps the queue and who waits for which commit.
#include "Storage.h"
#include "WriterFirstMutex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

namespace bv::server
{

class RecordWriter
{
public:
    struct PendingRecord
    {
        RecordEntry entry;
        int64_t reached = 0;  ///< given when the row goes into the memory
        int64_t place = 0;    ///< the player's place once the row is in; given likewise
        bool dropped = false; ///< the player's data was cleared while the row waited
    };

    /// The two steps of a batch, both on the writer's thread; each leaves out the rows
    /// marked dropped.
    class Target
    {
    public:
        /// Puts the rows into the memory, each with its reached order and place. Runs with
        /// the memory lock held exclusively.
        virtual void ApplyRecords(std::span<PendingRecord> rows) = 0;
        /// Writes the rows to the file in one transaction; false when that failed and
        /// nothing was written.
        virtual bool CommitRecords(std::span<const PendingRecord> rows) = 0;

    protected:
        ~Target() = default;
    };

    /// Starts the thread. `memoryMutex` guards what ApplyRecords changes; both outlive this.
    RecordWriter(Target& target, WriterFirstMutex& memoryMutex);
    /// Writes out what has queued, then stops the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    /// Queues the row and waits until it is committed; gives the place ApplyRecords gave it
    /// (0 when it was dropped). Throws StorageError when the commit failed.
    int64_t Submit(const RecordEntry& entry);

    /// Rows are numbered as they queue: the number of the last one.
    [[nodiscard]] uint64_t LastTicket() const { return m_queuedTickets; }
    /// True while a queued row is not yet committed (or failed).
    [[nodiscard]] bool HasUnwritten() const { return m_doneTickets != m_queuedTickets; }
    /// Waits until the rows up to the ticket are committed (or failed).
    void WaitWritten(uint64_t ticket);
    /// Waits until every row put into the memory is committed (or failed).
    void WaitAppliedWritten();

    /// Drops the player's rows that wait to go into the memory; needs the memory lock held
    /// exclusively, so that the writer is not putting them in meanwhile.
    void DropQueued(const std::string& userId);

private:
    /// The rows one commit writes. Its requests wait on it alone, so that a commit wakes
    /// only the requests whose rows it wrote.
    struct Batch
    {
        std::vector<PendingRecord> rows;
        bool done = false;   // with m_queueMutex
        bool failed = false; // with m_queueMutex
        std::condition_variable committed;
    };

    void Run();
    /// Puts the batch's rows into the memory and counts them in.
    void Apply(Batch& batch, uint64_t lastTicket);

    Target& m_target;
    // Lock order: the memory lock before m_queueMutex. The thread holds the memory lock only
    // while it puts a batch in, never while it waits for anything else, so others may wait
    // for a commit while holding it.
    WriterFirstMutex& m_memoryMutex;

    std::mutex m_queueMutex;
    std::condition_variable m_queueFilled; // wakes the thread
    std::condition_variable m_batchDone;   // wakes WaitWritten and WaitAppliedWritten
    // The rows queued since the thread last took them.
    std::shared_ptr<Batch> m_queue = std::make_shared<Batch>();
    // The batch the thread took and has not yet put into the memory. Set with m_queueMutex,
    // cleared with the memory lock; its rows' dropped flags change with both held.
    std::shared_ptr<Batch> m_applying;
    // The counts change with m_queueMutex held (the applied one with the memory lock held
    // exclusively) and are read without it to skip waiting when nothing is due.
    std::atomic<uint64_t> m_queuedTickets = 0;
    std::atomic<uint64_t> m_appliedTickets = 0; // in the memory
    std::atomic<uint64_t> m_doneTickets = 0;    // committed, or failed
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace bv::server
