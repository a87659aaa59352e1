#pragma once
// What the game asks of the device: a stable identifier, descriptions of the machine, the
// application's version, vibration, opening addresses, quitting and the frame rate.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

class Device
{
public:
    /// Where the identifier file "device-id" lives; empty keeps the identifier in memory only.
    /// Forgets the identifier read so far.
    static void SetDataDir(const std::filesystem::path& dataDir);

    /// A GUID text made on first use and kept in the data folder, the same on every run.
    [[nodiscard]] static const std::string& UniqueId();
    /// The machine, e.g. its product name or "x86_64".
    [[nodiscard]] static std::string Model();
    /// The operating system with its version, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1".
    [[nodiscard]] static std::string OperatingSystem();
    /// The application's version, a decimal number such as "0.1" (see SetAppVersion).
    [[nodiscard]] static std::string AppVersion();
    /// Replaces the version AppVersion gives (tests of updates); none restores the built one.
    static void SetAppVersion(std::optional<std::string> version);

    /// Counts the call and hands it to the rumble handler: on the desktop a plugged-in game
    /// controller's rumble (the window backend installs it); without a handler (headless, or
    /// no pad) nothing shakes.
    static void Vibrate();
    /// What Vibrate shakes; none: nothing. The window backend installs one while it runs.
    using RumbleHandler = std::function<void()>;
    static void SetRumbleHandler(RumbleHandler rumble);
    [[nodiscard]] static int VibrateCount();
    static void ResetVibrateCount();

    /// Opens an http, https or mailto address with the desktop's handler; false (and a log
    /// line) for any other address or when no handler could be started.
    static bool OpenUrl(std::string_view url);
    /// Replaces the handler OpenUrl hands accepted addresses to (bots and tests open no
    /// browser); none restores the platform's opener, else the desktop's "xdg-open".
    using UrlOpener = std::function<bool(const std::string& url)>;
    static void SetUrlOpener(UrlOpener opener);
    /// The platform's own opener (the window backend's), used when no replacement is set.
    static void SetPlatformUrlOpener(UrlOpener opener);
    /// Addresses accepted by OpenUrl since the last call, oldest first.
    [[nodiscard]] static std::vector<std::string> TakeOpenedUrls();

    /// Puts a text on the clipboard; false (logged by the platform's writer) when the
    /// clipboard refused it. Without a window the text stays in the run's own clipboard.
    static bool SetClipboardText(const std::string& text);
    /// Replaces the clipboard writer (tests); none restores the platform's.
    using ClipboardWriter = std::function<bool(const std::string& text)>;
    static void SetClipboardWriter(ClipboardWriter writer);
    /// The window backend's clipboard, used when no replacement is set.
    static void SetPlatformClipboard(ClipboardWriter writer);
    /// What the last SetClipboardText left in a run without a window.
    [[nodiscard]] static const std::string& HeadlessClipboardText();

    /// The player's preferred locales, most preferred first, as "ll" or "ll_RR" ("ru_RU"):
    /// the platform's list, else the LANG variable; empty when neither names one.
    [[nodiscard]] static std::vector<std::string> PreferredLocales();
    /// Replaces what PreferredLocales gives (tests of the device language); none restores the
    /// platform's.
    static void SetPreferredLocales(std::optional<std::vector<std::string>> locales);

    /// Asks the main loop to end after the current frame.
    static void Quit();
    [[nodiscard]] static bool IsQuitRequested();
    static void ResetQuitRequest();

    /// Frames per second the main loop aims at; 0 or less: as fast as the display allows.
    [[nodiscard]] static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static constexpr const char* kIdFileName = "device-id";
};

} // namespace bv
