#pragma once
// The services start-up and the menu's entry call that the game does not have yet: the
// interface language, analytics, notifications, advertising, the audio controller, the menu
// tabs, the rate-us prompt and the menu tutorials. Each is a hook that does nothing until
// the service exists and installs itself; tests install their own to watch the calls.
// Translate is the one stand-in that does something: it gives the English texts of the
// start-up dialogs until the localization tables exist.
#include <functional>
#include <string>

namespace bv
{

struct StartUpServices
{
    /// Sets the interface language from the stored choice.
    std::function<void()> setLanguage;
    /// Creates and initialises the analytics listener.
    std::function<void()> initAnalytics;
    /// Creates and initialises the local notifications service.
    std::function<void()> initNotifications;
    /// Registers a notification channel: id, name, importance, description.
    std::function<void(const std::string&, const std::string&, int, const std::string&)>
        registerNotificationChannel;
    /// Creates the advertising manager.
    std::function<void()> createAdManager;
    /// Creates the audio controller.
    std::function<void()> createAudioController;

    /// Opens a menu tab at once, without sliding (the tab strip).
    std::function<void(int tabIndex)> openTabImmediately;
    /// Whether the tasks tab's box view is open (the menu's entry waits while it is).
    std::function<bool()> isTaskBoxViewOpen;
    /// Whether the rate-us prompt may be shown, and opening it.
    std::function<bool()> canShowRateUs;
    std::function<void()> openRateUs;
    /// Offers the menu tutorials when the menu's entry is done.
    std::function<void()> offerMenuTutorials;

    /// The hooks in use; all empty (doing nothing) until something installs them.
    [[nodiscard]] static StartUpServices& Current();
    /// Back to all empty.
    static void Reset();
};

/// The text of a localization key in English; the key itself for keys it does not know.
[[nodiscard]] std::string Translate(const std::string& key);
/// The same with its placeholder "{0}" filled in.
[[nodiscard]] std::string Translate(const std::string& key, const std::string& value);

} // namespace bv
