#pragma once
// The advert platform the game talks to: initialise with a key and a user id, load and show
// interstitials and rewarded adverts by ad-unit id, mute their sound, and hear back through
// per-kind callbacks; plus the privacy-consent region query and the consent form. It asks no
// network: every advert is one of our own, put on the screen by the presenter the game
// registers, and the provider only keeps the time a load takes, rolls whether it fails (at
// the rates it was initialised with, on its own generator so that the game's dealing never
// depends on adverts) and routes the presenter's reports to the callbacks.
//
// Timing: Initialize, loads and the "initialised" callback advance in the frame's Update of
// a hidden provider object kept across scene loads, on unscaled time. Every callback is
// raised on the main loop, inside that Update or inside the call that caused it (a show).
#include "engine/Event.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

enum class AdKind
{
    Interstitial,
    Rewarded,
};

/// How the stand-in behaves; read by the game from its settings file.
struct AdProviderSettings
{
    /// Seconds from Initialize to the "initialised" callback.
    float initSeconds = 0.3f;
    /// Seconds a load takes before it reports loaded or failed.
    float loadSeconds = 1.5f;
    /// Share of loads that fail, 0 (never) to 1 (always); the rewarded kind may have its own
    /// (networks fill fewer of them).
    float loadFailRate = 0.0f;
    std::optional<float> rewardedLoadFailRate;
    /// Share of shows that fail to display, 0 to 1.
    float showFailRate = 0.0f;
    /// Seed of the provider's generator; 0 picks one at random.
    uint64_t seed = 0;
    /// The player's region (upper-case country code) and the regions where advertising needs
    /// the player's privacy consent.
    std::string region;
    std::vector<std::string> consentRegions;
};

/// The callbacks of one advert kind; each carries the ad-unit id it is about.
struct AdCallbacks
{
    Event<const std::string&> OnAdLoaded;
    Event<const std::string&, const std::string&> OnAdLoadFailed;    // id, error
    Event<const std::string&, const std::string&> OnAdDisplayFailed; // id, error
    Event<const std::string&> OnAdDisplayed;
    Event<const std::string&> OnAdHidden;
    Event<const std::string&> OnAdClicked;
    /// Rewarded kind only: the viewer earned the reward.
    Event<const std::string&> OnAdReceivedReward;
};

/// Puts adverts and the consent form on the screen. `present` returns false when it cannot
/// (the show then fails to display); while an advert is up it reports through
/// AdProvider::ReportClicked / ReportRewardEarned / ReportClosed.
struct AdPresenter
{
    std::function<bool(AdKind kind, bool muted)> present;
    /// Shows the consent form; the form calls back once with the player's answer (true:
    /// personalised adverts allowed), or returns false when it cannot be shown.
    std::function<bool(std::function<void(bool consented)> onAnswer)> presentConsent;
};

class AdProvider
{
public:
    AdProvider() = delete;

    static void SetSdkKey(const std::string& key);
    static void SetUserId(const std::string& userId);
    [[nodiscard]] static const std::string& UserId();
    /// Starts the platform; OnSdkInitialized fires initSeconds later (once per Initialize).
    static void Initialize(const AdProviderSettings& settings);
    [[nodiscard]] static bool IsInitialized();
    static Event<>& OnSdkInitialized();

    [[nodiscard]] static AdCallbacks& Callbacks(AdKind kind);
    /// Asks for an advert; a request while one of the kind is on its way is ignored, one
    /// while an advert is loaded replaces it. Before Initialize it fails at once.
    static void Load(AdKind kind, const std::string& adUnitId);
    /// Shows the loaded advert; without one, or when the roll or the presenter says so, it
    /// reports a display failure instead.
    static void Show(AdKind kind, const std::string& adUnitId);
    [[nodiscard]] static bool IsLoaded(AdKind kind);
    [[nodiscard]] static bool IsShowing(AdKind kind);
    /// Adverts of both kinds play without sound while muted.
    static void SetMuted(bool muted);
    [[nodiscard]] static bool IsMuted();

    /// Whether the player's region needs privacy consent.
    [[nodiscard]] static bool IsConsentRegion();
    /// The player's last answer on the consent form; none until answered.
    [[nodiscard]] static std::optional<bool> HasUserConsent();
    /// The consent flow for an existing user: shows the form and calls back once, with an
    /// error text or none. Errors: not initialised, not a consent region, a form or advert
    /// already up, no form to show.
    static void ShowConsentFlow(std::function<void(std::optional<std::string> error)> onDone);

    static void SetPresenter(AdPresenter presenter);
    // What the presenter reports about the advert on screen.
    static void ReportClicked(AdKind kind);
    static void ReportRewardEarned();
    static void ReportClosed(AdKind kind);

    /// Forgets everything: settings, loads, the presenter, every callback's listeners (tests,
    /// and the engine's shutdown).
    static void Shutdown();

    /// Runs the clock of pending loads; called by the provider object every frame.
    static void Tick(double now);
};

} // namespace bv
