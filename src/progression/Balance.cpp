/*
 * Chooses the configuration document for the run, parses it and manages the stored download.
 * InitData tries the stored copy first and falls back to the shipped text. TryUpdateBalance
 * changes the stored copy alone; the records follow when Reinitialise runs, either directly or,
 * after ReinitialiseAtSafePoint, once a scene has been unloaded. The data directory decides
 * whether the copy is a file or a string in memory. These settings are static, so they outlive the
 * instance.
 */
#include "progression/Balance.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "progression/BalanceCheck.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace bv
{

namespace
{

std::optional<std::filesystem::path> s_dataDirectory; // none: the engine's data folder
std::optional<std::string> s_memoryCopy; // the stored download without a data directory
std::optional<std::string> s_shippedOverride;
std::string s_currentText;
// Set by ReinitialiseAtSafePoint and cleared by the next read or by Shutdown, so several requests
// before a safe point lead to one read.
bool s_reinitialisePending = false;

constexpr const char* kStoredFileName = "Balance.json";
constexpr const char* kShippedResource = "balance"; // content/balance.json

std::optional<std::string> ReadFile(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as stored, with no line-end translation.
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    if (file.bad())
    {
        return std::nullopt;
    }
    return std::move(text).str();
}

std::optional<std::string> ReadStoredCopy()
{
    if (Balance::DataDirectory().empty())
    {
        return s_memoryCopy;
    }
    // The error_code overloads turn file system trouble into a plain "no copy" instead of an
    // exception, so InitData can go on to the shipped text.
    std::error_code error;
    const std::filesystem::path path = Balance::PathToBalance();
    if (!std::filesystem::exists(path, error))
    {
        return std::nullopt;
    }
    // A copy kept by an older game may be of any size; one past what a download may be is
    // not read at each start.
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxBalanceBytes)
    {
        Log::Info("Balance: the stored configuration {} is unusable (larger than {} bytes)",
                  path.string(), kMaxBalanceBytes);
        return std::nullopt;
    }
    return ReadFile(path);
}

/// Replaces the stored copy through a temporary file, so that a crash while writing leaves
/// the earlier copy whole.
bool WriteStoredCopy(std::string_view text)
{
    const std::filesystem::path directory = Balance::DataDirectory();
    if (directory.empty())
    {
        s_memoryCopy = std::string(text);
        return true;
    }
    const std::filesystem::path path = Balance::PathToBalance();
    std::filesystem::path temporary = path;
    // The temporary file sits beside the target, so the rename stays within one directory and
    // needs no copying between volumes.
    temporary += ".part";
    std::error_code error;
    // The result is not tested here: if the folder cannot be made, opening the file fails and the
    // stream check below reports it.
    std::filesystem::create_directories(directory, error);
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        file.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes the buffered bytes, so a write that fails late, on a full disk for
        // instance, still shows in the check that follows.
        file.close();
        if (!file)
        {
            Log::Info("Balance: could not write {}", temporary.string());
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error)
    {
        Log::Info("Balance: could not store {}: {}", path.string(), error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

} // namespace

void Balance::Reinitialise()
{
    // Cleared before reading, so the request is spent even if ForcedInit throws.
    s_reinitialisePending = false;
    ForcedInit();
}

void Balance::ReinitialiseAtSafePoint()
{
    if (!HasInstance())
    {
        // Nothing was read yet, so nothing can point into it; the first Instance() reads
        // the stored copy.
        s_reinitialisePending = false;
        return;
    }
    s_reinitialisePending = true;
}

void Balance::ReinitialiseIfPending()
{
    if (s_reinitialisePending)
    {
        Reinitialise();
    }
}

bool Balance::IsReinitialisePending()
{
    return s_reinitialisePending;
}

void Balance::OnEnable()
{
    SceneManager::SceneUnloadedEvent.Subscribe(this, &Balance::OnSceneUnloaded);
}

void Balance::OnDisable()
{
    SceneManager::SceneUnloadedEvent.Unsubscribe(this, &Balance::OnSceneUnloaded);
}

void Balance::OnSceneUnloaded()
{
    // The unloaded scene's objects are gone by now, so replacing the records leaves none of them
    // with a stale pointer.
    ReinitialiseIfPending();
}

void Balance::Shutdown()
{
    s_reinitialisePending = false; // the next instance reads the current document anyway
    if (HasInstance())
    {
        DestroyImmediate(s_instance.Get()->gameObject());
    }
}

// Each document is parsed into separate records and moved over in one step after it proves usable.
// If both documents fail, the exception leaves before any assignment and the earlier records stay
// in place.
void Balance::InitData()
{
    std::string error;
    if (std::optional<std::string> stored = ReadStoredCopy())
    {
        if (std::optional<BalanceRecords> records = FromText(*stored, &error))
        {
            // The cast limits the assignment to the BalanceRecords part; the component part of
            // this object is left alone.
            static_cast<BalanceRecords&>(*this) = std::move(*records);
            m_fromStoredCopy = true;
            s_currentText = std::move(*stored);
            SingletonComponent::InitData();
            return;
        }
        Log::Info("Balance: the stored configuration {} is unusable ({}); using the shipped one",
                  PathToBalance().string(), error);
    }
    std::string shipped = LoadShippedText();
    std::optional<BalanceRecords> records = FromText(shipped, &error);
    if (!records)
    {
        Log::Info("Balance: the shipped configuration is unusable ({})", error);
        throw ConfigurationError("the shipped configuration is unusable: " + error);
    }
    static_cast<BalanceRecords&>(*this) = std::move(*records);
    m_fromStoredCopy = false;
    s_currentText = std::move(shipped);
    SingletonComponent::InitData();
}

void Balance::SetDataDirectory(std::filesystem::path directory)
{
    // An empty path is still a set value and means memory, whereas no value means the engine's
    // folder. The memory copy is dropped so that one kept under the earlier setting cannot come
    // back.
    s_dataDirectory = std::move(directory);
    s_memoryCopy.reset();
}

void Balance::FollowEngineDataDirectory()
{
    s_dataDirectory.reset();
    s_memoryCopy.reset();
}

std::filesystem::path Balance::DataDirectory()
{
    return s_dataDirectory ? *s_dataDirectory : Engine::Config().dataDir;
}

std::filesystem::path Balance::PathToBalance()
{
    const std::filesystem::path directory = DataDirectory();
    // Without this test the result would be a bare file name, resolved against the working
    // directory.
    if (directory.empty())
    {
        return {};
    }
    return directory / kStoredFileName;
}

std::string Balance::LoadShippedText()
{
    if (s_shippedOverride)
    {
        return *s_shippedOverride;
    }
    std::optional<std::string> text = Resources::LoadText(kShippedResource);
    if (!text)
    {
        throw ConfigurationError("cannot read the shipped configuration");
    }
    return std::move(*text);
}

void Balance::SetShippedTextOverride(std::optional<std::string> text)
{
    s_shippedOverride = std::move(text);
}

std::string Balance::GetJsonString()
{
    // The size limit of ReadStoredCopy applies here, but the text is not parsed.
    std::optional<std::string> stored = ReadStoredCopy();
    s_currentText = stored ? std::move(*stored) : LoadShippedText();
    return s_currentText;
}

std::optional<double> Balance::GetVersionFromJson(std::string_view text)
{
    const std::optional<Json> document = ParseJson(text);
    return document ? ReadVersion(*document) : std::nullopt;
}

double Balance::GetCurrVersion()
{
    return Instance().Version;
}

bool Balance::TryUpdateBalance(std::string_view text)
{
    std::string error;
    // The whole document is parsed before its version is compared, and the parsed records are then
    // discarded: only the text is kept, for a later read.
    const std::optional<BalanceRecords> records = FromText(text, &error);
    if (!records)
    {
        Log::Info("Balance download: refused - {}", error);
        return false;
    }
    // An equal version is accepted. With 1.4 current, 1.3 is turned away and 1.4 is stored again.
    if (records->Version < GetCurrVersion())
    {
        return false;
    }
    return WriteStoredCopy(text);
}

void Balance::DeleteStoredCopy()
{
    s_memoryCopy.reset();
    if (!DataDirectory().empty())
    {
        std::error_code error;
        // A file that is already absent is no error. The records in use stay until the next read.
        std::filesystem::remove(PathToBalance(), error);
    }
}

bool Balance::HasStoredCopy()
{
    if (DataDirectory().empty())
    {
        return s_memoryCopy.has_value();
    }
    std::error_code error;
    return std::filesystem::exists(PathToBalance(), error);
}

} // namespace bv
