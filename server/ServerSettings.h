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
    /// The server's own key, never shared: each player's secret is derived from it and the
    /// player's id, so no player's secret is stored anywhere on the server.
    std::string playerKey;
};

/// Environment variables that override the file's values.
inline constexpr const char* kScoreSaltEnv = "BRICKVALE_SCORE_SALT";
inline constexpr const char* kServerSaltEnv = "BRICKVALE_SERVER_SALT";
inline constexpr const char* kAnswerPassPhraseEnv = "BRICKVALE_ANSWER_PASS_PHRASE";
/// The player key, when it is not to be kept in the data folder.
inline constexpr const char* kPlayerKeyEnv = "BRICKVALE_PLAYER_KEY";

/// $XDG_DATA_HOME/brickvale-server, or ~/.local/share/brickvale-server.
[[nodiscard]] std::filesystem::path DefaultDataDir();
/// The SQLite file inside a data folder.
[[nodiscard]] std::filesystem::path DatabaseFile(const std::filesystem::path& dataDir);

/// The file of the player key inside a data folder (readable by its owner only).
[[nodiscard]] std::filesystem::path PlayerKeyFile(const std::filesystem::path& dataDir);
/// The player key: from the environment, else from the data folder's key file, which is made
/// with a new random key on the first start. None (and the reason in `error`) when the file
/// cannot be read or made.
[[nodiscard]] std::optional<std::string> LoadPlayerKey(const std::filesystem::path& dataDir,
                                                       std::string& error);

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
