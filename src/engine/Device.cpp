#include "engine/Device.h"

#include "engine/Crypto.h"
#include "engine/Log.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <utility>

#ifndef BV_VERSION
#define BV_VERSION "0"
#endif

namespace bv
{

namespace
{

constexpr int kDefaultFrameRate = 60;
constexpr size_t kMaxKeptUrls = 100;

struct DeviceState
{
    std::filesystem::path dataDir;
    std::optional<std::string> id;
    int vibrations = 0;
    bool quit = false;
    int frameRate = kDefaultFrameRate;
    Device::UrlOpener opener;
    std::vector<std::string> openedUrls;
};

DeviceState& State()
{
    static DeviceState state;
    return state;
}

bool IsGuid(std::string_view text)
{
    if (text.size() != 36)
    {
        return false;
    }
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = text[i];
        if (dash ? c != '-' : !std::isxdigit(static_cast<unsigned char>(c)))
        {
            return false;
        }
    }
    return true;
}

std::string ReadFirstLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
    {
        line.pop_back();
    }
    return line;
}

/// Written beside and renamed over, so a crash never leaves half an identifier.
bool WriteIdFile(const std::filesystem::path& file, const std::string& id)
{
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out)
        {
            return false;
        }
    }
    std::filesystem::rename(temporary, file, error);
    return !error;
}

std::string LoadOrMakeId(const std::filesystem::path& dataDir)
{
    if (dataDir.empty())
    {
        return Crypto::NewGuid();
    }
    const std::filesystem::path file = dataDir / Device::kIdFileName;
    std::error_code error;
    if (std::filesystem::exists(file, error))
    {
        const std::string stored = ReadFirstLine(file);
        if (IsGuid(stored))
        {
            return stored;
        }
        Log::Warning("Device: {} does not hold an identifier; making a new one", file.string());
    }
    const std::string id = Crypto::NewGuid();
    if (!WriteIdFile(file, id))
    {
        Log::Warning("Device: cannot write {}; the identifier lasts this run only", file.string());
    }
    return id;
}

std::string OsReleaseName()
{
    std::ifstream in("/etc/os-release");
    for (std::string line; std::getline(in, line);)
    {
        if (line.starts_with("PRETTY_NAME="))
        {
            std::string value = line.substr(12);
            if (value.size() >= 2 && (value.front() == '"' || value.front() == '\''))
            {
                value = value.substr(1, value.size() - 2);
            }
            return value;
        }
    }
    return {};
}

bool HasAllowedScheme(std::string_view url)
{
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.starts_with("http://") || lower.starts_with("https://") ||
           lower.starts_with("mailto:");
}

bool IsOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::string_view rest = path ? path : "";
    while (!rest.empty())
    {
        const size_t colon = rest.find(':');
        const std::string_view dir = rest.substr(0, colon);
        rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        const std::filesystem::path candidate =
            std::filesystem::path(dir.empty() ? "." : std::string(dir)) / program;
        if (access(candidate.c_str(), X_OK) == 0)
        {
            return true;
        }
    }
    return false;
}

/// Hands the address to the desktop (SDL_OpenURL: the address is one argument of xdg-open
/// and never meets a shell). SDL reports success as soon as the handler was started, so a
/// missing xdg-open, which it cannot see, is looked for first.
bool OpenThroughDesktop(const std::string& url)
{
    if (!IsOnPath("xdg-open"))
    {
        Log::Warning("Device: cannot open an address: xdg-open is not installed");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0)
    {
        Log::Warning("Device: the desktop cannot open the address: {}", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace

void Device::SetDataDir(const std::filesystem::path& dataDir)
{
    State().dataDir = dataDir;
    State().id.reset();
}

const std::string& Device::UniqueId()
{
    DeviceState& state = State();
    if (!state.id)
    {
        state.id = LoadOrMakeId(state.dataDir);
    }
    return *state.id;
}

std::string Device::Model()
{
    const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
    if (!product.empty())
    {
        return product;
    }
    utsname names{};
    if (uname(&names) == 0)
    {
        return names.machine;
    }
    return "PC";
}

std::string Device::OperatingSystem()
{
    utsname names{};
    std::string kernel = "Linux";
    if (uname(&names) == 0)
    {
        kernel = std::string(names.sysname) + " " + names.release;
    }
    const std::string distribution = OsReleaseName();
    return distribution.empty() ? kernel : distribution + ", " + kernel;
}

namespace
{
std::optional<std::string> s_appVersionOverride;
} // namespace

std::string Device::AppVersion()
{
    return s_appVersionOverride ? *s_appVersionOverride : std::string(BV_VERSION);
}

void Device::SetAppVersion(std::optional<std::string> version)
{
    s_appVersionOverride = std::move(version);
}

void Device::Vibrate()
{
    ++State().vibrations;
}

int Device::VibrateCount()
{
    return State().vibrations;
}

void Device::ResetVibrateCount()
{
    State().vibrations = 0;
}

bool Device::OpenUrl(std::string_view url)
{
    if (!HasAllowedScheme(url) || url.find('\0') != std::string_view::npos)
    {
        Log::Warning("Device: not opening \"{}\": only http, https and mailto addresses",
                     url.substr(0, 200));
        return false;
    }
    const std::string address(url);
    DeviceState& state = State();
    state.openedUrls.push_back(address);
    if (state.openedUrls.size() > kMaxKeptUrls)
    {
        state.openedUrls.erase(state.openedUrls.begin());
    }
    return state.opener ? state.opener(address) : OpenThroughDesktop(address);
}

void Device::SetUrlOpener(UrlOpener opener)
{
    State().opener = std::move(opener);
}

std::vector<std::string> Device::TakeOpenedUrls()
{
    return std::exchange(State().openedUrls, {});
}

void Device::Quit()
{
    State().quit = true;
}

bool Device::IsQuitRequested()
{
    return State().quit;
}

void Device::ResetQuitRequest()
{
    State().quit = false;
}

int Device::TargetFrameRate()
{
    return State().frameRate;
}

void Device::SetTargetFrameRate(int framesPerSecond)
{
    State().frameRate = framesPerSecond;
}

} // namespace bv
