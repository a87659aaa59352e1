/*
 * Answers questions about the machine and the running game, and carries out requests such as
 * opening an address, filling the clipboard, vibrating or quitting. Nearly everything lives in one
 * process-wide DeviceState reached through State(); only the version override stands apart.
 * Addresses and clipboard text go to an explicitly set handler first, then to the platform's, then
 * to a built-in fallback. The identifier is loaded or made on first request and then cached, so
 * the data folder should be set before anyone asks for it. Quit and frame rate are plain values
 * that the caller has to poll.
 */
#include "engine/Device.h"

#include "engine/Backend.h"
#include "engine/Crypto.h"
#include "engine/Log.h"

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <utility>
#include <vector>

#ifndef BV_VERSION
// Used when the build does not define a version itself.
#define BV_VERSION "0"
#endif

// Handed to the spawned process, so that xdg-open sees the same environment as the game, including
// its desktop session.
extern char** environ;

namespace bv
{

namespace
{

constexpr int kDefaultFrameRate = 60;
constexpr size_t kMaxKeptUrls = 100;

// Handlers come in pairs: opener and clipboardWriter win over platformOpener and platformClipboard
// whenever they are set. An empty id means not loaded yet, and empty locales mean no override,
// which differs from an override with an empty list.
struct DeviceState
{
    std::filesystem::path dataDir;
    std::optional<std::string> id;
    int vibrations = 0;
    bool quit = false;
    int frameRate = kDefaultFrameRate;
    Device::UrlOpener opener;
    Device::UrlOpener platformOpener;
    Device::ClipboardWriter clipboardWriter;
    Device::ClipboardWriter platformClipboard;
    std::string clipboard; // the clipboard of a run without a window
    Device::RumbleHandler rumble;
    std::vector<std::string> openedUrls;
    std::vector<pid_t> openers; // started handlers not yet reaped
    std::optional<std::vector<std::string>> locales;
};

DeviceState& State()
{
    // Built on the first call, so it is ready even when another file's static initialisation uses
    // it.
    static DeviceState state;
    return state;
}

// Checks the shape only: 36 characters, dashes at 8, 13, 18 and 23, hex digits of either case
// elsewhere. The version and variant digits are not looked at.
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

// A missing or unreadable file gives an empty string, which callers treat as no value. Trailing
// blanks go too, such as the carriage return of a file with Windows line ends.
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
    // The error is not examined here: if the folder could not be made, opening the temporary file
    // fails and the function returns false.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        // The inner scope closes the stream before the rename, and the flush makes a failed write,
        // such as on a full disk, visible to the check.
        std::ofstream out(temporary, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out)
        {
            return false;
        }
    }
    // Both names are in the same folder, so the rename replaces the old file in one step.
    std::filesystem::rename(temporary, file, error);
    return !error;
}

// Without a data folder the identifier exists in memory only. With one, a valid stored identifier
// is reused, and a missing or malformed one is replaced. A failed write still returns the new
// identifier, so callers get one in each case.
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
            // Twelve is the length of "PRETTY_NAME=". A quoted value loses its first and last
            // character, so "Some Linux" in quotes comes back without them.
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
        // When no colon is left, find gives npos: substr then takes the whole remainder, and the
        // next line empties rest to end the loop.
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

void ReapFinishedOpeners()
{
    auto& openers = State().openers;
    // With WNOHANG, waitpid gives 0 for a handler still running, which stays listed. It gives the
    // pid for one that has ended and -1 when there is nothing to wait for; both leave the list.
    // Without this, ended handlers would remain as zombies while the game runs.
    std::erase_if(openers, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

/// Starts "xdg-open <url>" directly: the address is one argument and never meets a shell.
bool SpawnXdgOpen(const std::string& url)
{
    ReapFinishedOpeners();
    std::string program = "xdg-open";
    // The spawn interface wants non-const pointers but leaves the strings unchanged, hence the
    // cast. The closing null marks the end of the arguments.
    std::vector<char*> argv = {program.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawnp returns the error number itself, so the message is made from result and not
    // from errno.
    const int result = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (result != 0)
    {
        Log::Warning("Device: cannot start xdg-open: {}", std::strerror(result));
        return false;
    }
    // Remembered so that the next spawn can reap it; nothing here waits for the handler to finish.
    State().openers.push_back(pid);
    return true;
}

} // namespace

void Device::SetDataDir(const std::filesystem::path& dataDir)
{
    State().dataDir = dataDir;
    // Forgets the cached identifier so that the next UniqueId reads it from the new folder.
    // References returned earlier by UniqueId are no longer valid after this.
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

// Prefers the product name the firmware reports, then the processor architecture from uname, such
// as "x86_64", then a fixed word, so the result is not empty.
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
    // The form is "distribution, kernel release", or the kernel part alone when no distribution
    // name was found.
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

std::vector<std::string> Device::PreferredLocales()
{
    // An override is returned as it is, even an empty list, so neither the system nor LANG is
    // consulted.
    if (State().locales)
        return *State().locales;
    std::vector<std::string> locales = SystemPreferredLocales();
    if (!locales.empty())
        return locales;
    // LANG reads "ru_RU.UTF-8" or "de_DE@euro"; the encoding and the variant say nothing of
    // the language.
    const char* lang = std::getenv("LANG");
    if (!lang)
        return locales;
    std::string locale = lang;
    // "ru_RU.UTF-8" becomes "ru_RU". "C.UTF-8" becomes "C", which the next check drops because it
    // names no language. With neither sign present the whole text is kept.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (!locale.empty() && locale != "C" && locale != "POSIX")
        locales.push_back(locale);
    return locales;
}

void Device::SetPreferredLocales(std::optional<std::vector<std::string>> locales)
{
    State().locales = std::move(locales);
}

void Device::Vibrate()
{
    // Counted before and apart from the handler, so requests are visible even when no rumble
    // handler is set.
    ++State().vibrations;
    if (State().rumble)
        State().rumble();
}

void Device::SetRumbleHandler(RumbleHandler rumble)
{
    State().rumble = std::move(rumble);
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
    // The address later travels as a C string, which would end at an embedded zero; the handler
    // would then get a different address from the one recorded.
    if (!HasAllowedScheme(url) || url.find('\0') != std::string_view::npos)
    {
        Log::Warning("Device: not opening \"{}\": only http, https and mailto addresses",
                     url.substr(0, 200));
        return false;
    }
    const std::string address(url);
    DeviceState& state = State();
    // Recorded before anything is tried, so the list also holds addresses that could not be
    // opened. Rejected ones are not in it.
    state.openedUrls.push_back(address);
    if (state.openedUrls.size() > kMaxKeptUrls)
    {
        // The 101st entry pushes out the oldest, which keeps the list at kMaxKeptUrls.
        state.openedUrls.erase(state.openedUrls.begin());
    }
    // A set opener decides the result alone and is asked before the search for xdg-open, so it
    // works on machines without it.
    if (state.opener)
        return state.opener(address);
    // SDL and a spawned handler both report success once xdg-open was started, so a missing
    // one, which neither can see, is looked for first.
    if (!IsOnPath("xdg-open"))
    {
        Log::Warning("Device: cannot open an address: xdg-open is not installed");
        return false;
    }
    if (state.platformOpener)
        return state.platformOpener(address);
    return SpawnXdgOpen(address);
}

void Device::SetUrlOpener(UrlOpener opener)
{
    State().opener = std::move(opener);
}

void Device::SetPlatformUrlOpener(UrlOpener opener)
{
    State().platformOpener = std::move(opener);
}

std::vector<std::string> Device::TakeOpenedUrls()
{
    // Hands the list over and leaves an empty one, so each address is reported once.
    return std::exchange(State().openedUrls, {});
}

bool Device::SetClipboardText(const std::string& text)
{
    DeviceState& state = State();
    if (state.clipboardWriter)
        return state.clipboardWriter(text);
    if (state.platformClipboard)
        return state.platformClipboard(text);
    // Reached only when neither writer is set, so HeadlessClipboardText does not show text that
    // went to one of them.
    state.clipboard = text;
    return true;
}

void Device::SetClipboardWriter(ClipboardWriter writer)
{
    State().clipboardWriter = std::move(writer);
}

void Device::SetPlatformClipboard(ClipboardWriter writer)
{
    State().platformClipboard = std::move(writer);
}

const std::string& Device::HeadlessClipboardText()
{
    // The reference is to the live string, so a later headless write changes what the caller sees.
    return State().clipboard;
}

void Device::Quit()
{
    // Only raises a flag; the game ends when its loop sees IsQuitRequested, and the flag stays up
    // until ResetQuitRequest.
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
    // The value is stored as given and only reported back by TargetFrameRate; no frame is paced
    // here.
    State().frameRate = framesPerSecond;
}

} // namespace bv
