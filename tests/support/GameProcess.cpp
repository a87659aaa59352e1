/*
 * Runs the game as a child process with its standard input and output tied to two pipes. When the
 * binary is missing, or a pipe or the spawn fails, the object stays in the not-running state and
 * SendLine returns empty text.
 */
#include "support/GameProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

extern char** environ;

namespace bv::test
{

std::string GameProcess::BinaryPath()
{
    return std::string(BV_BINARY_DIR) + "/brickvale";
}

GameProcess::GameProcess(const std::filesystem::path& dataDir)
{
    const std::string binary = BinaryPath();
    if (!std::filesystem::exists(binary))
        return;
    // In each pair, index 0 is the reading end and index 1 the writing end.
    int toChild[2];
    int fromChild[2];
    if (pipe(toChild) != 0)
        return;
    if (pipe(fromChild) != 0)
    {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // A copy of this writing end left in the child would keep its input from ever reaching end of
    // file when the destructor closes m_in.
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::vector<std::string> args{binary, "--automation", "--headless",    "--seed",
                                  "1",    "--data-dir",   dataDir.string()};
    // argv only points into the strings of args, so args must stay unchanged until the spawn; the
    // list ends with a null pointer.
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&m_pid, binary.c_str(), &actions, nullptr, argv.data(), environ) != 0)
        m_pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held the child's writing end, reading answers from a dead game would block
    // instead of reaching end of file.
    close(toChild[0]);
    close(fromChild[1]);
    m_in = fdopen(toChild[1], "w");
    m_out = fdopen(fromChild[0], "r");
}

GameProcess::~GameProcess()
{
    if (m_in)
        fclose(m_in);
    if (m_pid > 0)
    {
        int status = 0;
        // Up to 100 polls of 50 ms, about 5 s. Once a poll has reaped the child, the next waitpid
        // returns -1 and not 0, so the kill is skipped.
        for (int i = 0; i < 100 && waitpid(m_pid, &status, WNOHANG) == 0; ++i)
            usleep(50'000);
        if (waitpid(m_pid, &status, WNOHANG) == 0)
        {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, &status, 0);
        }
    }
    if (m_out)
        fclose(m_out);
}

void GameProcess::Kill()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    int status = 0;
    waitpid(m_pid, &status, 0);
    // The reaped id may be given to another process, so the destructor must not wait for it or
    // signal it.
    m_pid = -1;
}

std::string GameProcess::SendLine(const std::string& line)
{
    if (!IsRunning())
        return {};
    fputs(line.c_str(), m_in);
    fputc('\n', m_in);
    // Without the flush the line could sit in the buffer while the read below blocks for its
    // answer.
    fflush(m_in);
    std::string answer;
    for (int c = fgetc(m_out); c != EOF && c != '\n'; c = fgetc(m_out))
        answer += static_cast<char>(c);
    return answer;
}

Json GameProcess::Send(const Json& command)
{
    return ParseJson(SendLine(DumpJson(command))).value_or(Json{});
}

} // namespace bv::test
