#pragma once
// The secrets the services share with the game client: the two signature salts and the pass
// phrase of the encrypted answers. They come from the same settings file the client reads
// (content/settings.json), and environment variables can override each of them so that a
// deployment never has to keep them in a file it ships.
#include <filesystem>
#include <optional>
#include <string>

namespace bv::server
{

struct ServerSecrets
{
    std::string scoreSalt;        ///< signs record submissions (40 lower-case hex digits)
    std::string serverSalt;       ///< signs the time answer and the clearing request
    std::string answerPassPhrase; ///< makes the key of the encrypted yes/no answers
};

/// Environment variables that override the file's values.
inline constexpr const char* kScoreSaltEnv = "BRICKVALE_SCORE_SALT";
inline constexpr const char* kServerSaltEnv = "BRICKVALE_SERVER_SALT";
inline constexpr const char* kAnswerPassPhraseEnv = "BRICKVALE_ANSWER_PASS_PHRASE";

/// $XDG_DATA_HOME/brickvale-server, or ~/.local/share/brickvale-server.
[[nodiscard]] std::filesystem::path DefaultDataDir();
/// The SQLite file inside a data folder.
[[nodiscard]] std::filesystem::path DatabaseFile(const std::filesystem::path& dataDir);

/// The settings file shipped with the game.
[[nodiscard]] std::filesystem::path DefaultSettingsFile();

/// Reads the secrets from `file`, then applies the environment overrides, then checks them.
/// On failure gives none and puts the reason in `error`; the reason names the setting, never
/// its value.
[[nodiscard]] std::optional<ServerSecrets> LoadSecrets(const std::filesystem::path& file,
                                                       std::string& error);

/// Empty when the secrets are usable, otherwise the reason (naming the setting only).
[[nodiscard]] std::string ValidateSecrets(const ServerSecrets& secrets);

} // namespace bv::server
