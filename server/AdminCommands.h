#pragma once
// The administrator's commands on the services' database. They work on the same file the
// server uses, also while it runs.
#include "Storage.h"

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string_view>

namespace bv::server
{

class AdminCommands
{
public:
    static constexpr size_t kMaxConfigurationBytes = 16 << 20;

    /// Messages go to `out`, refusals to `error`. Each command gives the process exit code.
    AdminCommands(Storage& storage, std::ostream& out, std::ostream& error);

    int Block(std::string_view userId);
    int Unblock(std::string_view userId);
    /// Publishes a JSON configuration file as the one the game downloads (or, with `test`,
    /// the one debug builds download). The text is kept byte for byte.
    int PublishConfiguration(const std::filesystem::path& file, bool test);
    int SetMinimumVersion(std::string_view version);
    /// Prints the first `count` rows of a game's ranking, one a line, tab-separated:
    /// place, name, score, level, user id.
    int PrintLeaders(std::string_view gameName, int64_t count);

private:
    int Refuse(std::string_view reason);

    Storage& m_storage;
    std::ostream& m_out;
    std::ostream& m_error;
};

} // namespace bv::server
