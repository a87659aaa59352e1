// The slow-drip benchmark: holders that each send one byte of a request every few seconds,
// and a player beside them who asks for the time over and over, a new connection each time,
// from another loopback address (127.0.0.2: everyone else, whom the holders must not hold up).
// A holder the server cuts off connects again at once, so the holders stay at their number.
//
//   bench_slow_drip --port N [--holders 64] [--seconds 20] [--drip-ms 4000]
//                   [--interval-ms 20] [--timeout-ms 2000]
//
// Prints the player's latencies (p50, p99, max), the requests over 100 ms, the failures
// (no answer within the time-out, or not 200) and how often the holders were cut off.
#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

int Connect(int port, const char* from)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (from != nullptr)
    {
        sockaddr_in source{};
        source.sin_family = AF_INET;
        inet_pton(AF_INET, from, &source.sin_addr);
        ::bind(fd, reinterpret_cast<sockaddr*>(&source), sizeof(source));
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0)
    {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool SendAll(int fd, const std::string& bytes)
{
    size_t done = 0;
    while (done < bytes.size())
    {
        const ssize_t sent = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (sent <= 0)
        {
            return false;
        }
        done += static_cast<size_t>(sent);
    }
    return true;
}

// One request on a new connection; its latency in ms, or a negative number on failure.
double AskTheTime(int port, int timeoutMs)
{
    const auto start = Clock::now();
    const int fd = Connect(port, "127.0.0.2");
    if (fd < 0)
    {
        return -1;
    }
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
    std::string answer;
    bool ok = SendAll(fd, "GET /timetimetime.php HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                          "Connection: close\r\n\r\n");
    while (ok)
    {
        const auto left =
            timeoutMs -
            std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
        pollfd poll{.fd = fd, .events = POLLIN, .revents = 0};
        if (left <= 0 || ::poll(&poll, 1, static_cast<int>(left)) <= 0)
        {
            ok = false;
            break;
        }
        char buffer[1024];
        const ssize_t read = ::recv(fd, buffer, sizeof(buffer), 0);
        if (read <= 0)
        {
            break;
        }
        answer.append(buffer, static_cast<size_t>(read));
    }
    ::close(fd);
    if (!ok || !answer.starts_with("HTTP/1.1 200"))
    {
        return -1;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    CLI::App app{"Slow-drip holders beside a player, against a server on 127.0.0.1"};
    int port = 0;
    int holders = 64;
    int seconds = 20;
    int dripMs = 4000;
    int intervalMs = 20;
    int timeoutMs = 2000;
    app.add_option("--port", port)->required()->check(CLI::Range(1, 65535));
    app.add_option("--holders", holders)->capture_default_str();
    app.add_option("--seconds", seconds)->capture_default_str();
    app.add_option("--drip-ms", dripMs)->capture_default_str();
    app.add_option("--interval-ms", intervalMs)->capture_default_str();
    app.add_option("--timeout-ms", timeoutMs)->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    std::atomic<bool> stop = false;
    std::atomic<int> cutOff = 0;
    std::atomic<int> held = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < holders; ++i)
    {
        threads.emplace_back(
            [&]
            {
                while (!stop)
                {
                    const int fd = Connect(port, nullptr);
                    if (fd < 0)
                    {
                        std::this_thread::sleep_for(std::chrono::milliseconds(100));
                        continue;
                    }
                    ++held;
                    bool open =
                        SendAll(fd, "GET /timetimetime.php HTTP/1.1\r\nHost: x\r\nX-Slow: ");
                    while (open && !stop)
                    {
                        // Wait a drip's time for the server to close us, then send one byte.
                        pollfd poll{.fd = fd, .events = POLLIN, .revents = 0};
                        const auto until = Clock::now() + std::chrono::milliseconds(dripMs);
                        while (open && !stop && Clock::now() < until)
                        {
                            if (::poll(&poll, 1, 100) > 0)
                            {
                                char buffer[512];
                                open = ::recv(fd, buffer, sizeof(buffer), 0) > 0;
                            }
                        }
                        open = open && SendAll(fd, "a");
                    }
                    --held;
                    ::close(fd);
                    if (!stop)
                    {
                        ++cutOff;
                    }
                }
            });
    }
    // Let the holders take their places first.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<double> latencies;
    int failures = 0;
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (Clock::now() < end)
    {
        const double ms = AskTheTime(port, timeoutMs);
        if (ms < 0)
        {
            ++failures;
        }
        else
        {
            latencies.push_back(ms);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
    }
    const int heldAtEnd = held;
    stop = true;
    for (std::thread& thread : threads)
    {
        thread.join();
    }

    std::sort(latencies.begin(), latencies.end());
    const auto percentile = [&](double p)
    {
        if (latencies.empty())
        {
            return 0.0;
        }
        const auto at = static_cast<size_t>(p * static_cast<double>(latencies.size() - 1));
        return latencies[at];
    };
    const auto slow =
        std::count_if(latencies.begin(), latencies.end(), [](double ms) { return ms >= 100; });
    std::printf("slow drip: %d holders, a byte each %d ms, %d s; the player every %d ms from "
                "127.0.0.2, time-out %d ms\n",
                holders, dripMs, seconds, intervalMs, timeoutMs);
    std::printf("player requests %zu answered, %d failed; p50 %.2f ms, p99 %.2f ms, max %.2f ms; "
                "%ld at 100 ms or more\n",
                latencies.size(), failures, percentile(0.5), percentile(0.99),
                latencies.empty() ? 0.0 : latencies.back(), static_cast<long>(slow));
    std::printf("holders cut off by the server: %d; connected at the end: %d\n", cutOff.load(),
                heldAtEnd);
    const bool met = failures == 0 && slow == 0 && !latencies.empty();
    std::printf("goal (every player request answered in under 100 ms): %s\n",
                met ? "met" : "MISSED");
    return 0;
}
