#pragma once
// The player's on/off switches. Each lives in the device store as 1 or 0 under its own key;
// there is no cache, so every read asks the store. A missing key reads as on and is written
// as 1 by that first read. Every setter stores the value and then announces it.
#include <string>

namespace bv
{

class Settings
{
public:
    Settings() = delete;

    static constexpr const char* kSoundsKey = "Sounds";
    static constexpr const char* kMusicKey = "Music";
    static constexpr const char* kHintKey = "Hint";
    static constexpr const char* kNotificationsKey = "Notifications";
    static constexpr const char* kAssistantKey = "Assistant";
    static constexpr const char* kAnalyticsKey = "Analytics";

    /// Short sounds of the menus and the boards (ChangeSoundsStateEvent).
    [[nodiscard]] static bool SoundsOn();
    static void SetSoundsOn(bool on);
    /// The two music tracks (ChangeMusicStateEvent).
    [[nodiscard]] static bool MusicOn();
    static void SetMusicOn(bool on);
    /// The in-game hint (ChangeHintStateEvent).
    [[nodiscard]] static bool ShowHint();
    static void SetShowHint(bool on);
    /// Local notifications (ChangeNotificationsStateEvent).
    [[nodiscard]] static bool NotificationsOn();
    static void SetNotificationsOn(bool on);
    /// The menu's assistant button (ChangeAssistantStateEvent).
    [[nodiscard]] static bool Assistant();
    static void SetAssistant(bool on);
    /// The milestones written to the analytics files of the state directory.
    [[nodiscard]] static bool AnalyticsOn();
    static void SetAnalyticsOn(bool on);

private:
    static bool Read(const std::string& key);
    static void Write(const std::string& key, bool on);
};

} // namespace bv
