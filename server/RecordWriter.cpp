/*
 * Groups submissions into batches. Submit adds a row to the open batch and sleeps on that batch,
 * while the writer thread swaps in an empty one, puts the taken rows into the memory, commits them
 * and wakes the waiters. Three running counts of rows (queued, applied, done) let other callers
 * wait for a commit without knowing its batch.
 */
#include "RecordWriter.h"

#include <utility>

namespace bv::server
{

RecordWriter::RecordWriter(Target& target, WriterFirstMutex& memoryMutex)
    : m_target(target), m_memoryMutex(memoryMutex)
{
    m_thread = std::thread([this] { Run(); });
}

RecordWriter::~RecordWriter()
{
    {
        const std::lock_guard lock(m_queueMutex);
        // Set under the mutex, so that the thread cannot miss it between testing its condition and
        // going to sleep.
        m_stopping = true;
    }
    m_queueFilled.notify_one();
    m_thread.join();
}

int64_t RecordWriter::Submit(const RecordEntry& entry)
{
    std::shared_ptr<Batch> batch;
    size_t index = 0;
    {
        PendingRecord row{.entry = entry};
        const std::lock_guard lock(m_queueMutex);
        m_queue->rows.push_back(std::move(row));
        ++m_queuedTickets;
        // The shared pointer keeps the batch alive after the writer has let go of it, and the
        // index still finds the row if the vector has moved its storage.
        batch = m_queue;
        index = m_queue->rows.size() - 1;
    }
    m_queueFilled.notify_one();

    std::unique_lock lock(m_queueMutex);
    batch->committed.wait(lock, [&] { return batch->done; });
    if (batch->failed)
    {
        throw StorageError("the record could not be written");
    }
    return batch->rows[index].place;
}

void RecordWriter::WaitWritten(uint64_t ticket)
{
    if (m_doneTickets >= ticket)
    {
        return;
    }
    std::unique_lock lock(m_queueMutex);
    m_batchDone.wait(lock, [&] { return m_doneTickets >= ticket; });
}

void RecordWriter::WaitAppliedWritten()
{
    std::unique_lock lock(m_queueMutex);
    // The applied count is ahead only between Apply and the end of the commit, so equal counts
    // mean no batch is in the memory but unwritten.
    m_batchDone.wait(lock, [&] { return m_doneTickets == m_appliedTickets; });
}

void RecordWriter::DropQueued(const std::string& userId)
{
    const std::lock_guard lock(m_queueMutex);
    // A waiting row is either in the open batch or in the one taken but not yet applied; rows
    // already in the memory are not reached from here.
    for (Batch* batch : {m_queue.get(), m_applying.get()})
    {
        if (batch == nullptr)
        {
            continue;
        }
        for (PendingRecord& row : batch->rows)
        {
            row.dropped = row.dropped || row.entry.userId == userId;
        }
    }
}

void RecordWriter::Run()
{
    for (;;)
    {
        // Made before the lock is taken, so that requests do not wait for the allocation.
        auto next = std::make_shared<Batch>();
        std::shared_ptr<Batch> batch;
        uint64_t last = 0;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueFilled.wait(lock, [&] { return !m_queue->rows.empty() || m_stopping; });
            // Queued rows win over stopping, so the thread leaves only once the queue is empty.
            if (m_queue->rows.empty())
            {
                return; // stopping, and everything written
            }
            batch = std::exchange(m_queue, std::move(next));
            m_applying = batch;
            // Read under the same lock as the swap, so it is the number of this batch's last row:
            // batches of 3 and then 2 rows give 3 and 5.
            last = m_queuedTickets;
        }
        Apply(*batch, last);
        const bool written = m_target.CommitRecords(batch->rows);
        {
            const std::lock_guard lock(m_queueMutex);
            batch->done = true;
            batch->failed = !written;
            // Moves on after a failed commit as well, or those waiting for these tickets would
            // never wake.
            m_doneTickets = last;
        }
        batch->committed.notify_all();
        m_batchDone.notify_all();
    }
}

void RecordWriter::Apply(Batch& batch, uint64_t lastTicket)
{
    const std::unique_lock memory(m_memoryMutex);
    m_target.ApplyRecords(batch.rows);
    m_applying.reset();
    m_appliedTickets = lastTicket;
}

} // namespace bv::server
