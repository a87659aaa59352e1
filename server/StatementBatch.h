#pragma once
// Statements of many request threads joined into one: the first thread to come writes what
// has queued meanwhile, its own among it, and then wakes the requests it served and the one
// that writes next, no other. One statement (and one commit) then serves many requests: a
// commit is what a request costs the database most, and a round trip what it costs us.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <set>
#include <vector>

namespace bv::server
{

template <class Item> class StatementBatch
{
public:
    explicit StatementBatch(size_t maxItems) : m_maxItems(maxItems) {}

    /// Returns once a batch holding `item` has been written by `write`, which takes a
    /// std::vector<Item*> and throws when the statement failed (then every item of that
    /// batch throws the same). `rowOf` names the row an item changes: one statement cannot
    /// change a row twice, so an item whose row is in the batch already waits for the next.
    template <class RowOf, class Write> void Run(Item& item, RowOf rowOf, Write write)
    {
        Waiting mine;
        mine.item = &item;
        std::unique_lock lock(m_mutex);
        m_queue.push_back(&mine);
        if (!m_writing)
        {
            m_writing = true;
            mine.lead = true;
        }
        for (;;)
        {
            mine.wake.wait(lock, [&mine] { return mine.done || mine.lead; });
            if (mine.done)
            {
                break;
            }
            mine.lead = false;
            std::vector<Waiting*> taken;
            std::vector<Item*> batch;
            std::set<decltype(rowOf(item))> rows;
            for (auto it = m_queue.begin(); it != m_queue.end() && batch.size() < m_maxItems;)
            {
                if (rows.insert(rowOf(*(*it)->item)).second)
                {
                    taken.push_back(*it);
                    batch.push_back((*it)->item);
                    it = m_queue.erase(it);
                }
                else
                {
                    ++it;
                }
            }
            lock.unlock();
            std::exception_ptr failure;
            try
            {
                write(batch);
            }
            catch (...)
            {
                failure = std::current_exception();
            }
            lock.lock();
            for (Waiting* waiting : taken)
            {
                waiting->error = failure;
                waiting->done = true;
                if (waiting != &mine)
                {
                    waiting->wake.notify_one();
                }
            }
            if (m_queue.empty())
            {
                m_writing = false;
            }
            else
            {
                m_queue.front()->lead = true;
                if (m_queue.front() != &mine)
                {
                    m_queue.front()->wake.notify_one();
                }
            }
        }
        if (mine.error)
        {
            std::rethrow_exception(mine.error);
        }
    }

private:
    struct Waiting
    {
        Item* item = nullptr;
        std::exception_ptr error;
        bool done = false;
        bool lead = false; ///< this one's thread writes the next batch
        std::condition_variable wake;
    };

    size_t m_maxItems;
    std::mutex m_mutex; // m_queue, m_writing and the waiting ones' flags
    std::deque<Waiting*> m_queue;
    bool m_writing = false;
};

} // namespace bv::server
