/*
 * Works out where the server keeps its data and gathers the secrets it runs with. LoadSecrets
 * parses the JSON settings file, lets environment variables replace single values and hands the
 * result out only once ValidateSecrets accepts it. The player key takes its own path through
 * LoadPlayerKey, so LoadSecrets leaves that field of ServerSecrets empty. Failures come back as an
 * empty optional with the reason in `error`.
 */
#include "ServerSettings.h"

#include "engine/Crypto.h"
#include "engine/Json.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace bv::server
{

namespace
{

constexpr size_t kSaltLength = 40;
constexpr size_t kMaxPassPhraseBytes = 32; // the AES-256 key it becomes

// An empty text passes, so the length has to be checked separately.
bool IsLowerHex(const std::string& text)
{
    for (const char c : text)
    {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
        {
            return false;
        }
    }
    return true;
}

void ApplyOverride(const char* variable, std::string& value)
{
    // A variable that is set but empty counts as unset, so it cannot blank out a value from the
    // file.
    if (const char* text = std::getenv(variable); text != nullptr && *text != '\0')
    {
        value = text;
    }
}

} // namespace

std::filesystem::path DefaultDataDir()
{
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0')
    {
        return std::filesystem::path(xdg) / "brickvale-server";
    }
    // Without HOME the folder is relative to the working directory:
    // ./.local/share/brickvale-server.
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home != nullptr ? home : ".") / ".local/share/brickvale-server";
}

std::filesystem::path DatabaseFile(const std::filesystem::path& dataDir)
{
    return dataDir / "brickvale-server.sqlite3";
}

std::filesystem::path PlayerKeyFile(const std::filesystem::path& dataDir)
{
    return dataDir / "player-key";
}

std::optional<std::string> LoadPlayerKey(const std::filesystem::path& dataDir, std::string& error)
{
    // The environment is asked before the data folder is touched, so no folder or key file is made
    // when the variable is set.
    if (const char* text = std::getenv(kPlayerKeyEnv); text != nullptr && *text != '\0')
    {
        return std::string(text);
    }
    const std::filesystem::path file = PlayerKeyFile(dataDir);
    // A failure to make the folder needs no report here: the open and the read below then fail
    // too, and the read gives the reason.
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    // O_EXCL: of two servers starting at once, one makes the key and the other reads it.
    const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Any failed open, an existing file included, falls through to reading the file.
    if (made >= 0)
    {
        const std::string key = Crypto::ToHex(Crypto::RandomBytes(32));
        const bool written =
            ::write(made, key.data(), key.size()) == static_cast<ssize_t>(key.size());
        ::close(made);
        // A partly written file must not stay behind, or the next start would find it and read it
        // as the key.
        if (!written)
        {
            std::filesystem::remove(file, ignored);
            error = "cannot write the player key " + file.string();
            return std::nullopt;
        }
        return key;
    }
    std::ifstream in(file, std::ios::binary);
    std::string key;
    std::getline(in, key);
    // Reading an empty file sets the fail and end-of-file flags together; it is let through here
    // and refused by the length check below.
    if (!in && !in.eof())
    {
        error = "cannot read the player key " + file.string();
        return std::nullopt;
    }
    if (key.size() < 32)
    {
        error = "the player key " + file.string() + " is shorter than 32 characters";
        return std::nullopt;
    }
    return key;
}

std::filesystem::path DefaultSettingsFile()
{
    return std::filesystem::path(BV_CONTENT_DIR) / "settings.json";
}

std::optional<ServerSecrets> LoadSecrets(const std::filesystem::path& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
    {
        error = "cannot read the settings file " + file.string();
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    const std::optional<Json> json = ParseJson(text.str());
    if (!json || !json->is_object())
    {
        error = "the settings file " + file.string() + " is not a JSON object";
        return std::nullopt;
    }

    // A setting that is not found becomes an empty string instead of an error, because an override
    // may still supply it. If none does, the validation refuses the empty value.
    ServerSecrets secrets{
        .scoreSalt = JsonGet<std::string>(*json, "ScoreSalt").value_or(""),
        .serverSalt = JsonGet<std::string>(*json, "ServerSalt").value_or(""),
        .answerPassPhrase = JsonGet<std::string>(*json, "AnswerPassPhrase").value_or(""),
    };
    ApplyOverride(kScoreSaltEnv, secrets.scoreSalt);
    ApplyOverride(kServerSaltEnv, secrets.serverSalt);
    ApplyOverride(kAnswerPassPhraseEnv, secrets.answerPassPhrase);

    error = ValidateSecrets(secrets);
    if (!error.empty())
    {
        return std::nullopt;
    }
    return secrets;
}

std::string ValidateSecrets(const ServerSecrets& secrets)
{
    if (secrets.scoreSalt.size() != kSaltLength || !IsLowerHex(secrets.scoreSalt))
    {
        return "ScoreSalt must be 40 lower-case hexadecimal digits";
    }
    if (secrets.serverSalt.size() != kSaltLength || !IsLowerHex(secrets.serverSalt))
    {
        return "ServerSalt must be 40 lower-case hexadecimal digits";
    }
    // The limit counts bytes, not characters: 20 characters of two bytes each make 40 and are
    // refused.
    if (secrets.answerPassPhrase.empty() || secrets.answerPassPhrase.size() > kMaxPassPhraseBytes)
    {
        return "AnswerPassPhrase must be 1 to 32 bytes long";
    }
    return {};
}

} // namespace bv::server
