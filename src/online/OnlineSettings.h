#pragma once
// Where the game's web services live and the secrets shared with them: the three base
// addresses (each ending in "/"), the score salt, the server salt and the answer pass phrase.
// They come from content/settings.json ("ProfileUrl", "RecordsUrl", "BalanceUrl",
// "ScoreSalt", "ServerSalt", "AnswerPassPhrase"), each overridable from the environment:
//   BRICKVALE_SERVER_URL          all three base addresses at once
//   BRICKVALE_PROFILE_URL, BRICKVALE_RECORDS_URL, BRICKVALE_BALANCE_URL
//   BRICKVALE_SCORE_SALT, BRICKVALE_SERVER_SALT, BRICKVALE_ANSWER_PASS_PHRASE
// The secrets are never written to the log; a missing one is named there, without a value.
// Two more addresses serve start-up: the folder of the terms switch file ("TermsUrl",
// BRICKVALE_TERMS_URL, else the records address when BRICKVALE_SERVER_URL is set) and the
// game's page in the store ("StoreUrl", BRICKVALE_STORE_URL), opened when the game is too
// old to play on. The pages the settings and rating dialogs open and the support mail's
// address: "RateUsUrl", "PrivacyPolicyUrl", "TermsOfServiceUrl", "SupportEmail"
// (BRICKVALE_RATE_US_URL, BRICKVALE_PRIVACY_POLICY_URL, BRICKVALE_TERMS_OF_SERVICE_URL,
// BRICKVALE_SUPPORT_EMAIL). "DeveloperMode" (BRICKVALE_DEVELOPER_MODE, "1" or "true") shows
// the developer commands of the settings dialog in a release build too. "MetricsKey"
// (BRICKVALE_METRICS_KEY) is the key the second analytics service is activated with.
#include <string>

namespace bv
{

struct OnlineSettings
{
    std::string profileUrl;
    std::string recordsUrl;
    std::string balanceUrl;
    std::string scoreSalt;
    std::string serverSalt;
    std::string answerPassPhrase;
    std::string termsUrl;
    std::string storeUrl;
    std::string rateUsUrl;
    std::string privacyPolicyUrl;
    std::string termsOfServiceUrl;
    std::string supportEmail;
    std::string metricsKey;
    bool developerMode = false;
    /// Debug builds take the configuration from the "test/" folder of the configuration
    /// server.
#ifdef NDEBUG
    bool isDebugBuild = false;
#else
    bool isDebugBuild = true;
#endif

    /// Whether the settings dialog offers the developer commands.
    [[nodiscard]] bool IsDevelopmentBuild() const
    {
        return isDebugBuild || developerMode;
    }

    /// The signed time service.
    [[nodiscard]] std::string TimeUrl() const
    {
        return recordsUrl + "timetimetime.php";
    }
    /// The configuration file, "test/" added in debug builds.
    [[nodiscard]] std::string BalanceAddress() const
    {
        return isDebugBuild ? balanceUrl + "test/" : balanceUrl;
    }
    /// The minimum version file, always beside the release configuration.
    [[nodiscard]] std::string MinVersionUrl() const
    {
        return balanceUrl + "minappandroidversion.html";
    }

    /// The terms switch file: its text is 1 when players must accept changed terms.
    [[nodiscard]] std::string TermsSwitchUrl() const
    {
        return termsUrl + "switchgdpr/dlg2.txt";
    }

    /// The settings in use: read from the content folder and the environment on first use,
    /// or the ones given to Set.
    [[nodiscard]] static const OnlineSettings& Current();
    /// Replaces the settings in use (tests point them at a server of their own).
    static void Set(OnlineSettings settings);
    /// Forgets the settings in use; the next Current reads them again.
    static void Reset();
    /// Reads the settings file of the content folder, then the environment.
    [[nodiscard]] static OnlineSettings Load();
};

} // namespace bv
