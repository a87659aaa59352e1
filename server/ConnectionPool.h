#pragma once
// Connections to a database shared by the request threads: each request borrows one for as
// long as it needs it. Connections are made when first wanted, up to the pool's size; one
// found lost is reconnected when it is next lent, so that the pool heals by itself once the
// database is back. A lost database turns into StorageError for the request, never a wait
// without end.
#include "engine/Log.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace bv::server
{

template <class Connection> class ConnectionPool
{
public:
    using Open = std::function<std::unique_ptr<Connection>()>;

    class Lease
    {
    public:
        Lease(ConnectionPool& pool, std::unique_ptr<Connection> connection)
            : m_pool(&pool), m_connection(std::move(connection))
        {
        }
        ~Lease()
        {
            if (m_pool != nullptr)
            {
                m_pool->GiveBack(std::move(m_connection));
            }
        }
        Lease(Lease&& other) noexcept
            : m_pool(other.m_pool), m_connection(std::move(other.m_connection))
        {
            other.m_pool = nullptr;
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;

        Connection* operator->() { return m_connection.get(); }
        Connection& operator*() { return *m_connection; }

    private:
        ConnectionPool* m_pool;
        std::unique_ptr<Connection> m_connection;
    };

    /// `name` is what the log lines call the database ("PostgreSQL", "Redis").
    ConnectionPool(std::string name, size_t size, Open open)
        : m_name(std::move(name)), m_size(size), m_open(std::move(open))
    {
    }

    /// Adds a connection made elsewhere (the first one, made to check the address at start).
    void Add(std::unique_ptr<Connection> connection)
    {
        const std::lock_guard lock(m_mutex);
        ++m_made;
        m_idle.push_back(std::move(connection));
    }

    /// A connection for the caller alone; throws StorageError when none can be made.
    Lease Take()
    {
        std::unique_ptr<Connection> connection;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return !m_idle.empty() || m_made < m_size; });
            if (!m_idle.empty())
            {
                connection = std::move(m_idle.back());
                m_idle.pop_back();
            }
            else
            {
                ++m_made;
            }
        }
        if (!connection)
        {
            try
            {
                connection = m_open();
            }
            catch (...)
            {
                Forget();
                throw;
            }
            return Lease(*this, std::move(connection));
        }
        if (connection->IsBroken())
        {
            try
            {
                connection->Reconnect();
                if (m_down.exchange(false))
                {
                    Log::Info("{}: connected again to {}", m_name, connection->Where());
                }
            }
            catch (...)
            {
                GiveBack(std::move(connection));
                throw;
            }
        }
        return Lease(*this, std::move(connection));
    }

private:
    void GiveBack(std::unique_ptr<Connection> connection)
    {
        // One line when the database goes away, not one per request while it is away.
        if (connection->IsBroken() && !m_down.exchange(true))
        {
            Log::Warning("{}: lost the connection to {}; answering errors until it is back", m_name,
                         connection->Where());
        }
        {
            const std::lock_guard lock(m_mutex);
            m_idle.push_back(std::move(connection));
        }
        m_wake.notify_one();
    }

    void Forget()
    {
        {
            const std::lock_guard lock(m_mutex);
            --m_made;
        }
        m_wake.notify_one();
    }

    std::string m_name;
    size_t m_size;
    Open m_open;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::vector<std::unique_ptr<Connection>> m_idle;
    size_t m_made = 0;
    std::atomic<bool> m_down = false;
};

} // namespace bv::server
