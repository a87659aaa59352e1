/*
 * Carries out administrator commands by checking the input, writing to or reading from Storage,
 * and returning a process exit code. Each command does its checks first and leaves through Refuse,
 * so a refused command has changed nothing in the database. Confirmations and listings go to one
 * stream and refusals to the other, so the output can be piped without error text in it. What is
 * published here under the shared keys is what GameServices later hands to clients.
 */
#include "AdminCommands.h"

#include "RequestChecks.h"

#include "engine/Json.h"
#include "progression/BalanceCheck.h"

#include <fstream>
#include <sstream>

namespace bv::server
{

AdminCommands::AdminCommands(Storage& storage, std::ostream& out, std::ostream& error)
    : m_storage(storage), m_out(out), m_error(error)
{
}

// Returns 1 so that a command can print its reason and fail in one statement; success is 0.
int AdminCommands::Refuse(std::string_view reason)
{
    m_error << reason << '\n';
    return 1;
}

int AdminCommands::Block(std::string_view userId)
{
    if (!RequestChecks::IsUserId(userId))
    {
        return Refuse("not a user id");
    }
    m_storage.SetBlocked(userId, true);
    m_out << "blocked " << userId << '\n';
    return 0;
}

int AdminCommands::Unblock(std::string_view userId)
{
    if (!RequestChecks::IsUserId(userId))
    {
        return Refuse("not a user id");
    }
    m_storage.SetBlocked(userId, false);
    m_out << "unblocked " << userId << '\n';
    return 0;
}

int AdminCommands::PublishConfiguration(const std::filesystem::path& file, bool test)
{
    std::error_code failure;
    // The error_code overload reports a missing file through `failure` instead of throwing.
    const auto size = std::filesystem::file_size(file, failure);
    if (failure)
    {
        return Refuse("cannot read " + file.string());
    }
    // Tested before the file is read, so an oversized file is never loaded into memory.
    if (size > kMaxConfigurationBytes)
    {
        return Refuse("the configuration is larger than 16 MiB");
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Json> json = ParseJson(text.str());
    // `!in` catches a file that could not be opened; the other two tests catch text that does not
    // parse and JSON whose top level is, say, an array.
    if (!in || !json || !json->is_object())
    {
        return Refuse(file.string() + " is not a JSON object");
    }
    // The game refuses a document past these; publishing one would only make every client
    // log its refusal.
    if (size > kMaxBalanceBytes)
    {
        return Refuse("the configuration is larger than the game reads (2 MiB)");
    }
    if (const std::optional<std::string> refusal = CheckBalanceValues(*json))
    {
        return Refuse("the configuration is refused: " + *refusal);
    }
    // Stores the text as read, not a re-dump of the parsed JSON, which served only for the checks.
    m_storage.SetPublished(test ? kTestConfigurationKey : kConfigurationKey, text.str());
    m_out << "published " << file.string() << (test ? " as the test configuration" : "") << '\n';
    return 0;
}

int AdminCommands::SetMinimumVersion(std::string_view version)
{
    bool printable = !version.empty() && version.size() <= RequestChecks::kMaxVersionTextBytes;
    for (const char c : version)
    {
        // Both bounds matter: a space fails the first, and a byte outside ASCII fails one or the
        // other whether char is signed or not. "1.4" passes, "1 4" does not.
        printable = printable && c > ' ' && c <= '~';
    }
    if (!printable)
    {
        return Refuse("a version is 1 to 32 printable characters, for example 1.4");
    }
    m_storage.SetPublished(kMinVersionKey, version);
    m_out << "minimum version " << version << '\n';
    return 0;
}

int AdminCommands::PrintLeaders(std::string_view gameName, int64_t count)
{
    if (!RequestChecks::IsGameName(gameName))
    {
        return Refuse("unknown game; the games are Korvid, Zibba, Dravik, Lantoro, Ostrel, Murrel");
    }
    // Places count from 1. A ranking without rows prints nothing and still succeeds.
    for (const LeaderRow& row : m_storage.LoadLeaders(gameName, 1, count))
    {
        m_out << row.place << '\t' << row.userName << '\t' << row.score << '\t' << row.level << '\t'
              << row.userId << '\n';
    }
    return 0;
}

} // namespace bv::server
