#pragma once
// What the whole-process benchmarks share: running a program with extra environment, reading
// its standard error line by line as it comes, a display of their own when none is set, a
// local game server, and medians. Header only: each benchmark is one program.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace bench
{

using Clock = std::chrono::steady_clock;

inline double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

inline double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(at, values.size() - 1)];
}

inline double Mean(const std::vector<double>& values)
{
    double sum = 0.0;
    for (double v : values)
        sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

/// The build folder: the benchmark runs from <build>/bench/.
inline std::filesystem::path BuildDir(const char* argv0)
{
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::canonical("/proc/self/exe", ec);
    (void)argv0;
    return self.parent_path().parent_path();
}

inline std::filesystem::path TempDir(const std::string& what)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("bv-bench-" + what + "-XXXXXX"));
    if (!mkdtemp(pattern.data()))
    {
        std::perror("mkdtemp");
        std::exit(1);
    }
    return pattern;
}

/// The environment of this process with `extra` set over it.
inline std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> out;
    for (char** e = environ; *e; ++e)
    {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('='));
        if (!extra.contains(name))
            out.push_back(entry);
    }
    for (const auto& [name, value] : extra)
        out.push_back(name + "=" + value);
    return out;
}

/// A child whose standard error comes through a pipe; its standard output goes to /dev/null,
/// or through the same pipe when `quietStdout` is false.
class Child
{
public:
    Child(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
          bool quietStdout = true)
    {
        int pipeFds[2];
        if (pipe2(pipeFds, O_CLOEXEC) != 0)
        {
            std::perror("pipe");
            std::exit(1);
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        if (quietStdout)
            posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        else
            posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        std::vector<char*> argv;
        for (const auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        const std::vector<std::string> environment = EnvironmentWith(env);
        std::vector<char*> envp;
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        started = Clock::now();
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        {
            std::fprintf(stderr, "cannot start %s\n", argv[0]);
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        m_fd = pipeFds[0];
    }
    ~Child()
    {
        Kill();
        if (m_fd >= 0)
            close(m_fd);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// Reads standard error until a line contains `text`; the seconds from the start, or none
    /// when the child ended or `timeout` went by first.
    std::optional<double> WaitForLine(const std::string& text, double timeout)
    {
        for (;;)
        {
            for (size_t end; (end = m_buffer.find('\n')) != std::string::npos;)
            {
                const std::string line = m_buffer.substr(0, end);
                m_buffer.erase(0, end + 1);
                lines.push_back(line);
                if (line.find(text) != std::string::npos)
                    return SecondsSince(started);
            }
            const double left = timeout - SecondsSince(started);
            if (left <= 0.0)
                return std::nullopt;
            pollfd p{m_fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left * 1000.0) + 1) <= 0)
                continue;
            char chunk[4096];
            const ssize_t n = read(m_fd, chunk, sizeof(chunk));
            if (n <= 0)
                return std::nullopt;
            m_buffer.append(chunk, static_cast<size_t>(n));
        }
    }

    /// Waits for the child to end; its exit code (-1 when killed).
    int Wait()
    {
        if (m_pid <= 0)
            return m_code;
        // Drain the pipe so that the child never blocks on a full one.
        char chunk[4096];
        for (ssize_t n; (n = read(m_fd, chunk, sizeof(chunk))) > 0;)
            m_buffer.append(chunk, static_cast<size_t>(n));
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        m_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_code;
    }

    void Kill()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
            m_pid = -1;
        }
    }

    [[nodiscard]] pid_t Pid() const { return m_pid; }

    Clock::time_point started;
    std::vector<std::string> lines;

private:
    pid_t m_pid = -1;
    int m_fd = -1;
    int m_code = -1;
    std::string m_buffer;
};

/// A free TCP port on the loopback address.
inline int FreePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    const int port = ntohs(address.sin_port);
    close(fd);
    return port;
}

inline bool CanConnect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(fd);
    return ok;
}

/// The game's server on a free local port with a database of its own, for one benchmark.
class LocalServer
{
public:
    explicit LocalServer(const std::filesystem::path& build)
        : port(FreePort()), m_data(TempDir("server")),
          m_child({(build / "brickvale-server").string(), "--port", std::to_string(port),
                   "--data-dir", m_data.string()},
                  {})
    {
        const auto start = Clock::now();
        while (!CanConnect(port) && SecondsSince(start) < 20.0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!CanConnect(port))
        {
            std::fprintf(stderr, "the local server did not start\n");
            std::exit(1);
        }
    }
    ~LocalServer()
    {
        m_child.Kill();
        std::error_code ec;
        std::filesystem::remove_all(m_data, ec);
    }
    [[nodiscard]] std::string Url() const
    {
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    const int port;

private:
    std::filesystem::path m_data;
    Child m_child;
};

/// A display for the window runs: $DISPLAY when set, else an Xvfb of the benchmark's own.
class Display
{
public:
    Display()
    {
        if (const char* set = std::getenv("DISPLAY"); set && *set)
        {
            name = set;
            return;
        }
        int fds[2];
        if (pipe(fds) != 0)
            std::exit(1);
        const std::string fd = std::to_string(fds[1]);
        std::vector<std::string> args = {"/usr/bin/Xvfb", "-displayfd", fd,   "-screen", "0",
                                         "1280x1024x24",  "-nolisten",  "tcp"};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        {
            std::fprintf(stderr, "no DISPLAY and no Xvfb to start\n");
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        char number[16] = {};
        const ssize_t n = read(fds[0], number, sizeof(number) - 1);
        close(fds[0]);
        if (n <= 0)
        {
            std::fprintf(stderr, "Xvfb did not start\n");
            std::exit(1);
        }
        name = ":" + std::to_string(std::atoi(number));
    }
    ~Display()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    std::string name;

private:
    pid_t m_pid = -1;
};

} // namespace bench
