#pragma once
// The real game binary in automation mode, started on a data folder: one command line in,
// one answer line out, its log thrown away. Tests that must see the shipped program, not the
// library, talk to it like any outside client would.
#include "engine/Json.h"

#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace bv::test
{

class GameProcess
{
public:
    explicit GameProcess(const std::filesystem::path& dataDir);
    /// Closing its input ends the session; a game that does not quit in time is killed.
    ~GameProcess();
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    [[nodiscard]] bool IsRunning() const { return m_pid > 0 && m_in && m_out; }
    [[nodiscard]] static std::string BinaryPath();

    /// Ends the game as a crash would (SIGKILL): nothing of its own runs on the way out.
    void Kill();

    /// One line out, one line back (empty when the game has gone).
    std::string SendLine(const std::string& line);
    /// A command as JSON; the answer parsed, or null when it is not JSON.
    Json Send(const Json& command);

private:
    pid_t m_pid = -1;
    FILE* m_in = nullptr;
    FILE* m_out = nullptr;
};

} // namespace bv::test
