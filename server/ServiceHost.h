#pragma once
// Serves GameServices over HTTP (or HTTPS, given a certificate and a key) on one address and
// port, on Boost.Beast. Reading is asynchronous, so a peer that sends slowly holds no worker:
// it holds a connection, and every connection has a deadline for each whole request, a cap on
// its header's size and line count, and a share of the connections its address may open.
// Workers only run the services' handlers.
#include "GameServices.h"
#include "RateLimiter.h"
#include "RefusalLog.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace bv::server
{

struct HostOptions
{
    std::string host = "127.0.0.1";
    int port = 8787; ///< 0 lets the system choose a free port
    /// Workers running the handlers; a handler that waits for the database holds one.
    size_t threads = 64;
    /// Threads moving the bytes of every connection; 0: half the cores, 2 to 8.
    size_t ioThreads = 0;
    size_t maxBodyBytes = GameServices::kDefaultMaxBodyBytes;
    /// Time for one whole request, from its first byte (or, on a kept-alive connection, from
    /// the end of the previous answer) to its last; the connection is closed when it runs out.
    int64_t requestDeadlineMs = 10'000;
    /// Time for the TLS handshake and for writing one answer.
    int64_t writeDeadlineMs = 10'000;
    size_t maxHeaderBytes = 16 * 1024; ///< the request line and every header line together
    size_t maxHeaderLines = 64;
    size_t maxConnectionsPerAddress = 64;
    /// Queue of connections the kernel has accepted and we have not yet taken.
    int backlog = 1024;
    size_t maxRequestsPerConnection = 1000;
    /// Requests a second per address, and the burst allowed above it; a rate of 0 lets
    /// every request through.
    double addressRate = 50;
    double addressBurst = 200;
    /// Certificate chain and private key (PEM); both empty: plain HTTP.
    std::filesystem::path tlsCertificate;
    std::filesystem::path tlsKey;
};

class ServiceHost
{
public:
    /// Throws std::runtime_error when the certificate or the key cannot be loaded.
    ServiceHost(GameServices& services, HostOptions options, RefusalLog& refusals);
    ~ServiceHost();
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    /// Opens the listening socket; false (with the reason in `error`) when the address cannot
    /// be bound, for instance because another server listens on the port.
    [[nodiscard]] bool Bind(std::string& error);
    [[nodiscard]] bool Bind()
    {
        std::string ignored;
        return Bind(ignored);
    }
    /// The bound port (the chosen one when the options asked for 0).
    [[nodiscard]] int Port() const { return m_port; }
    [[nodiscard]] bool IsTls() const { return !m_options.tlsCertificate.empty(); }

    /// Serves on this thread (and the workers) until Stop.
    void Run();
    /// Serves on threads of their own; returns once requests are being accepted.
    void Start();
    /// Stops serving and waits for the serving threads. Safe to call more than once.
    void Stop();

    struct Impl;

private:
    HostOptions m_options;
    std::unique_ptr<Impl> m_impl;
    std::vector<std::thread> m_threads;
    int m_port = 0;
};

} // namespace bv::server
