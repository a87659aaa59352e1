// The main menu in the window, driven through --automation with a fresh data folder:
//   1. main-thread CPU per frame while the four tabs are swiped through (drags and the arrow
//      keys), against the empty placeholder scene of bench_frames run beside it;
//   2. the same while the records dialog scrolls a leader list of 1,000 rows, answered by a
//      stand-in records service on a local port;
//   3. peak memory of the game in the menu (VmHWM) against the minimal SDL2 program.
//
//   bench_menu [rounds]     (default 6: each round swipes 0 -> 3 -> 0 and scrolls 5 strokes)
#include "BenchProcess.h"

#include <sys/resource.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace
{

constexpr double kGoalP99Ms = 1.0;
constexpr double kGoalMemoryRatio = 2.0;
constexpr int kRecords = 1000;
// The screen in points, origin bottom left (the window's default size).
constexpr int kWidth = 540;
constexpr int kHeight = 960;

struct Frames
{
    std::vector<double> whole;         // milliseconds
    std::vector<double> beforeDrawing; // milliseconds
};

/// The frames of a --frame-stats file from frame `from` on (1-based frame counts).
Frames ReadMillis(const std::filesystem::path& file, int64_t from)
{
    Frames out;
    std::ifstream in(file);
    int64_t frame = 0;
    for (double whole, before; in >> whole >> before;)
    {
        if (++frame < from)
            continue;
        out.whole.push_back(whole / 1000.0);
        out.beforeDrawing.push_back(before / 1000.0);
    }
    return out;
}

/// The leader list the records service answers: kRecords rows, the player's own in the middle.
std::string LeaderList()
{
    std::string text = "[";
    for (int i = 1; i <= kRecords; ++i)
    {
        text += i > 1 ? "," : "";
        text += "{\"n\":\"Player number " + std::to_string(i) + "\",\"p\":" + std::to_string(i) +
                ",\"s\":" + std::to_string(1'000'000 - i * 37) +
                ",\"sl\":" + std::to_string(i == 500 ? 1 : 0) +
                ",\"l\":" + std::to_string(1 + i % 40) + "}";
    }
    return text + "]";
}

/// A stand-in for the records service: registering gets a player's secret, storing the record
/// gets the leader list, anything else (start-up's checks) is not found. One connection at a
/// time.
class StandInServer
{
public:
    StandInServer() : port(bench::FreePort()), m_list(LeaderList())
    {
        m_fd = socket(AF_INET, SOCK_STREAM, 0);
        const int yes = 1;
        setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            listen(m_fd, 16) != 0)
        {
            std::perror("stand-in server");
            std::exit(1);
        }
        m_thread = std::thread([this] { Serve(); });
    }
    ~StandInServer()
    {
        m_stop = true;
        shutdown(m_fd, SHUT_RDWR);
        close(m_fd);
        m_thread.join();
    }
    StandInServer(const StandInServer&) = delete;
    StandInServer& operator=(const StandInServer&) = delete;

    [[nodiscard]] std::string Url() const
    {
        return "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    const int port;
    std::atomic<int> listsServed{0};

private:
    void Serve()
    {
        while (!m_stop)
        {
            const int client = accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            std::string request;
            char chunk[4096];
            while (request.find("\r\n\r\n") == std::string::npos)
            {
                const ssize_t n = read(client, chunk, sizeof(chunk));
                if (n <= 0)
                    break;
                request.append(chunk, static_cast<size_t>(n));
            }
            const std::string line = request.substr(0, request.find('\r'));
            const bool registering = line.find("register") != std::string::npos;
            const bool storing = line.find("storerecord") != std::string::npos;
            const std::string body = registering ? std::string(64, 'a') : storing ? m_list : "";
            if (storing)
                ++listsServed;
            const std::string answer =
                std::string(registering || storing ? "HTTP/1.1 200 OK\r\n"
                                                   : "HTTP/1.1 404 Not Found\r\n") +
                "Content-Type: text/plain\r\n"
                "Content-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            for (size_t sent = 0; sent < answer.size();)
            {
                const ssize_t n = write(client, answer.data() + sent, answer.size() - sent);
                if (n <= 0)
                    break;
                sent += static_cast<size_t>(n);
            }
            close(client);
        }
    }

    int m_fd = -1;
    std::string m_list;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/// The game under --automation in the window: commands go to its standard input, answers come
/// from its standard output; its log goes to a file in its data folder.
class Game
{
public:
    Game(const std::filesystem::path& build, const std::string& display,
         const std::string& serverUrl)
        : data(bench::TempDir("menu-data")), stats(data / "frames.txt")
    {
        int in[2];
        int out[2];
        if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0)
            std::exit(1);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        const std::string log = (data / "stderr.txt").string();
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> args = {(build / "brickvale").string(),
                                         "--automation",
                                         "--data-dir",
                                         data.string(),
                                         "--seed",
                                         "1",
                                         "--frame-stats",
                                         stats.string()};
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const std::vector<std::string> environment =
            bench::EnvironmentWith({{"DISPLAY", display},
                                    {"BRICKVALE_SERVER_URL", serverUrl},
                                    {"BRICKVALE_TERMS_URL", serverUrl},
                                    {"XDG_CACHE_HOME", (data / "cache").string()},
                                    {"XDG_STATE_HOME", (data / "state").string()}});
        std::vector<char*> envp;
        for (const auto& e : environment)
            envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        {
            std::fprintf(stderr, "cannot start %s\n", argv[0]);
            std::exit(1);
        }
        posix_spawn_file_actions_destroy(&actions);
        close(in[0]);
        close(out[1]);
        m_in = fdopen(in[1], "w");
        m_out = fdopen(out[0], "r");
    }
    ~Game()
    {
        if (m_pid > 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_in)
            fclose(m_in);
        if (m_out)
            fclose(m_out);
        std::error_code ec;
        std::filesystem::remove_all(data, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Sends one command and gives its answer line; a failed command stops the benchmark.
    std::string Send(const std::string& command)
    {
        std::fprintf(m_in, "%s\n", command.c_str());
        std::fflush(m_in);
        char* line = nullptr;
        size_t size = 0;
        const ssize_t n = getline(&line, &size, m_out);
        std::string answer = n > 0 ? std::string(line, static_cast<size_t>(n)) : std::string{};
        std::free(line);
        if (answer.find("\"ok\":true") == std::string::npos)
        {
            std::fprintf(stderr, "command %s failed: %s\n", command.c_str(), answer.c_str());
            std::exit(1);
        }
        return answer;
    }

    /// Start-up as a player's launch runs it (it makes the records service's connection),
    /// until the menu is on screen and takes input.
    void StartUp()
    {
        Send(R"({"cmd":"store","op":"set","key":"UserName","value":"Bench"})");
        // Past the first visits' tutorials, which hold the tabs still.
        Send(R"({"cmd":"store","op":"set","key":"AddGame","value":1})");
        Send(R"({"cmd":"store","op":"set","key":"KeepPlaying","value":1})");
        Send(R"({"cmd":"load","scene":"DownloadBalance"})");
        for (int i = 0; i < 1200; ++i)
        {
            const std::string state = Send(R"({"cmd":"state"})");
            if (state.find(R"("scene":"MainMenu","loading":false)") != std::string::npos)
            {
                Step(60);
                return;
            }
            Step(5);
        }
        std::fprintf(stderr, "start-up did not reach the menu\n");
        std::exit(1);
    }

    void Step(int frames) { Send(R"({"cmd":"step","frames":)" + std::to_string(frames) + "}"); }

    /// The frame count the game has reached.
    int64_t Frame()
    {
        const std::string answer = Send(R"({"cmd":"step","frames":0})");
        const size_t at = answer.find("\"frame\":");
        return at == std::string::npos ? 0 : std::atoll(answer.c_str() + at + 8);
    }

    /// A drag of `steps` frames from one point to another, then one frame after letting go.
    void Drag(int x0, int y0, int x1, int y1, int steps)
    {
        Send(R"({"cmd":"press","screen":[)" + std::to_string(x0) + "," + std::to_string(y0) + "]}");
        Step(1);
        for (int i = 1; i <= steps; ++i)
        {
            const int x = x0 + (x1 - x0) * i / steps;
            const int y = y0 + (y1 - y0) * i / steps;
            Send(R"({"cmd":"move","screen":[)" + std::to_string(x) + "," + std::to_string(y) +
                 "]}");
            Step(1);
        }
        Send(R"({"cmd":"release"})");
        Step(1);
    }

    /// VmHWM of the running game, in kB.
    [[nodiscard]] long PeakKb() const
    {
        std::ifstream status("/proc/" + std::to_string(m_pid) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmHWM:", 0) == 0)
                return std::atol(line.c_str() + 6);
        return 0;
    }

    /// Quits the game and gives its exit code.
    int Quit()
    {
        std::fprintf(m_in, "{\"cmd\":\"quit\"}\n");
        std::fflush(m_in);
        int status = 0;
        waitpid(m_pid, &status, 0);
        m_pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::filesystem::path data;
    std::filesystem::path stats;

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
};

struct Figures
{
    double median = 0.0;
    double p99 = 0.0;
    double bareMedian = 0.0; // without the drawing
    double bareP99 = 0.0;
    size_t frames = 0;
};

Figures Summarise(const Frames& f)
{
    return {bench::Median(f.whole), bench::Percentile(f.whole, 0.99),
            bench::Median(f.beforeDrawing), bench::Percentile(f.beforeDrawing, 0.99),
            f.whole.size()};
}

/// The first "txt_place" text of a state answer: the place of the list's first pooled row.
std::string FirstPlace(const std::string& state)
{
    const std::string key = "\"txt_place\":\"";
    const size_t at = state.find(key);
    return at == std::string::npos
               ? std::string("none")
               : state.substr(at + key.size(), state.find('"', at + key.size()) - at - key.size());
}

void Print(const char* what, const Figures& f, const Figures* anchor)
{
    std::printf("  %-22s median %.3f ms, p99 %.3f ms", what, f.median, f.p99);
    if (anchor)
        std::printf(" (%.2fx the anchor's p99, %.2fx the %.1f ms goal)", f.p99 / anchor->p99,
                    f.p99 / kGoalP99Ms, kGoalP99Ms);
    std::printf("; without drawing median %.3f ms, p99 %.3f ms; %zu frames\n", f.bareMedian,
                f.bareP99, f.frames);
}

/// Peak memory of the minimal SDL2 program (it quits after its first frame): its maximum
/// resident size as the kernel reports it at exit, the same high-water mark as VmHWM.
long AnchorPeakKb(const std::filesystem::path& build, const std::string& display)
{
    const std::string program = (build / "bench" / "startup" / "bench_minimal_sdl").string();
    std::vector<std::string> args = {program};
    std::vector<char*> argv = {args[0].data(), nullptr};
    const std::vector<std::string> environment = bench::EnvironmentWith({{"DISPLAY", display}});
    std::vector<char*> envp;
    for (const auto& e : environment)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 6;
    const std::filesystem::path build = bench::BuildDir(argv[0]);
    const bench::Display display;
    const StandInServer server;

    // The anchor beside the menu runs, as bench_frames runs it.
    const std::filesystem::path anchorData = bench::TempDir("menu-anchor");
    const std::filesystem::path anchorStats = anchorData / "frames.txt";
    bench::Child anchorRun({(build / "brickvale").string(), "--data-dir", anchorData.string(),
                            "--seed", "1", "--frame-stats", anchorStats.string(), "--game",
                            "Placeholder", "--frames", "1200"},
                           {{"DISPLAY", display.name},
                            {"BRICKVALE_SERVER_URL", "http://127.0.0.1:9/"},
                            {"XDG_CACHE_HOME", (anchorData / "cache").string()},
                            {"XDG_STATE_HOME", (anchorData / "state").string()}});

    // 1. Swiping: a drag to the next tab (a third of the screen in 8 frames), the slide's
    // frames, on to the profile tab and back to the shop, every other round by the arrow keys.
    Game swiping(build, display.name, server.Url());
    swiping.StartUp();
    const int64_t swipeFrom = swiping.Frame() + 1;
    const int y = kHeight / 2;
    int tab = 1; // the games tab opens first
    int swipes = 0;
    int changes = 0;
    for (int round = 0; round < rounds; ++round)
    {
        const bool keys = round % 2 == 1;
        for (int direction : {+1, -1})
            for (int i = 0; i < 3; ++i)
            {
                if (keys)
                    swiping.Send(std::string(R"({"cmd":"key","key":")") +
                                 (direction > 0 ? "right" : "left") + "\"}");
                else if (direction > 0)
                    swiping.Drag(kWidth * 2 / 3, y, kWidth / 3, y, 8);
                else
                    swiping.Drag(kWidth / 3, y, kWidth * 2 / 3, y, 8);
                swiping.Step(30);
                const std::string state = swiping.Send(R"({"cmd":"state"})");
                const size_t at = state.find("\"tab\":");
                const int now = at == std::string::npos ? -1 : std::atoi(state.c_str() + at + 6);
                changes += now != tab ? 1 : 0;
                tab = now;
                ++swipes;
            }
    }
    const int64_t swipeTo = swiping.Frame();
    const long menuPeakKb = swiping.PeakKb();
    if (swiping.Quit() != 0)
    {
        std::fprintf(stderr, "the menu run failed\n");
        return 1;
    }
    const Frames swipeFrames = ReadMillis(swiping.stats, swipeFrom);

    // 2. Scrolling the records of the first card's game: long strokes up the list, let go (it
    // glides on), every fifth stroke back down.
    Game scrolling(build, display.name, server.Url());
    scrolling.StartUp();
    scrolling.Send(R"({"cmd":"tap","widget":"btn_records_Korvid"})");
    for (int i = 0; i < 300 && server.listsServed < 1; ++i)
        scrolling.Step(1);
    scrolling.Step(30);
    const std::string shown = scrolling.Send(R"({"cmd":"state"})");
    const bool listed = shown.find("Player number") != std::string::npos;
    const int64_t scrollFrom = scrolling.Frame() + 1;
    const int x = kWidth / 2;
    const int low = kHeight * 35 / 100;
    const int high = kHeight * 65 / 100;
    for (int stroke = 0; stroke < rounds * 5; ++stroke)
    {
        const bool down = stroke % 5 == 4;
        scrolling.Drag(x, down ? high : low, x, down ? low : high, 20);
        scrolling.Step(20);
    }
    const int64_t scrollTo = scrolling.Frame();
    const long recordsPeakKb = scrolling.PeakKb();
    const std::string after = scrolling.Send(R"({"cmd":"state"})");
    if (scrolling.Quit() != 0)
    {
        std::fprintf(stderr, "the records run failed\n");
        return 1;
    }
    const Frames scrollFrames = ReadMillis(scrolling.stats, scrollFrom);

    const int anchorCode = anchorRun.Wait();
    constexpr int64_t kSetUpFrames = 10;
    const Frames anchorFrames = ReadMillis(anchorStats, kSetUpFrames + 1);
    std::error_code ec;
    std::filesystem::remove_all(anchorData, ec);
    if (anchorCode != 0 || anchorFrames.whole.empty())
        std::fprintf(stderr, "the anchor run failed (exit %d)\n", anchorCode);

    const long anchorPeakKb = AnchorPeakKb(build, display.name);

    std::printf("the main menu in the window (%d rounds), main-thread CPU per frame\n", rounds);
    const Figures anchor = Summarise(anchorFrames);
    const bool haveAnchor = !anchorFrames.whole.empty();
    if (haveAnchor)
        Print("anchor (empty scene)", anchor, nullptr);
    const Figures swipe = Summarise(swipeFrames);
    const Figures scroll = Summarise(scrollFrames);
    Print("swiping the four tabs", swipe, haveAnchor ? &anchor : nullptr);
    std::printf("    frames %lld to %lld; %d of %d swipes changed the tab (the first round starts "
                "on the games tab: its third swipe right finds no tab)\n",
                static_cast<long long>(swipeFrom), static_cast<long long>(swipeTo), changes,
                swipes);
    Print("scrolling 1000 records", scroll, haveAnchor ? &anchor : nullptr);
    std::printf("    frames %lld to %lld; the list %s shown (%d leader lists served), first pooled "
                "row's place %s before scrolling, %s after%s\n",
                static_cast<long long>(scrollFrom), static_cast<long long>(scrollTo),
                listed ? "was" : "was NOT", server.listsServed.load(), FirstPlace(shown).c_str(),
                FirstPlace(after).c_str(),
                after.find("DlgRecords") != std::string::npos ? "" : "; the dialog had closed");
    const auto verdict = [](double p99) { return p99 <= kGoalP99Ms ? "met" : "missed"; };
    std::printf("  goal: p99 at most %.1f ms: whole frame: swiping %s, scrolling %s (the anchor "
                "%s); without drawing: swiping %s, scrolling %s\n",
                kGoalP99Ms, verdict(swipe.p99), verdict(scroll.p99),
                haveAnchor ? verdict(anchor.p99) : "not run", verdict(swipe.bareP99),
                verdict(scroll.bareP99));
    std::printf("peak memory (VmHWM)\n");
    std::printf("  minimal SDL2 program: %ld kB (its maximum resident size at exit)\n",
                anchorPeakKb);
    const double ratio = anchorPeakKb > 0 ? static_cast<double>(menuPeakKb) / anchorPeakKb : 0.0;
    const double recordsRatio =
        anchorPeakKb > 0 ? static_cast<double>(recordsPeakKb) / anchorPeakKb : 0.0;
    std::printf("  menu after swiping:   %ld kB, %.2fx the anchor\n", menuPeakKb, ratio);
    std::printf("  menu with 1000 records scrolled: %ld kB, %.2fx the anchor\n", recordsPeakKb,
                recordsRatio);
    std::printf("  goal: at most %.1fx: %s\n", kGoalMemoryRatio,
                std::max(ratio, recordsRatio) <= kGoalMemoryRatio ? "met" : "missed");
    return 0;
}
