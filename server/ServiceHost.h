#pragma once
// Serves GameServices over HTTP on one address and port.
#include "GameServices.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace httplib
{
class Server;
}

namespace bv::server
{

struct HostOptions
{
    std::string host = "127.0.0.1";
    int port = 8787; ///< 0 lets the system choose a free port
    /// Each open keep-alive connection holds a worker while it waits, so this is also the
    /// number of clients served side by side.
    size_t threads = 64;
    size_t maxBodyBytes = GameServices::kDefaultMaxBodyBytes;
};

class ServiceHost
{
public:
    ServiceHost(GameServices& services, HostOptions options);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    /// Opens the listening socket; false when the address cannot be bound.
    [[nodiscard]] bool Bind();
    /// The bound port (the chosen one when the options asked for 0).
    [[nodiscard]] int Port() const { return m_port; }

    /// Serves on this thread until Stop.
    void Run();
    /// Serves on a thread of its own; returns once requests are being accepted.
    void Start();
    /// Stops serving and waits for the serving thread. Safe to call more than once.
    void Stop();

private:
    GameServices& m_services;
    HostOptions m_options;
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::atomic<bool> m_finished = false;
};

} // namespace bv::server
