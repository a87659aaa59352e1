/*
 * Builds the settings from a JSON file and environment variables and keeps one copy in s_current.
 * Load does the reading: a set variable goes before the file's value, and a text missing from both
 * is logged by its key. Current calls Load when nothing is held, Set puts a ready value in its
 * place and Reset drops it. A reference obtained from Current must not be used after Reset, which
 * destroys the object behind it.
 */
#include "online/OnlineSettings.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <cstdlib>
#include <optional>
#include <string_view>

namespace bv
{

namespace
{

std::optional<OnlineSettings> s_current;

std::optional<std::string> FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable set to an empty text counts as unset, so it cannot blank out a value from the
    // file.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

/// A base address gets its closing "/" so that paths can be appended to it.
std::string AsBaseAddress(std::string url)
{
    if (!url.empty() && url.back() != '/')
        url += '/';
    return url;
}

// Fills one field from the variable, else from the file. When neither has a value the field keeps
// what it held, and the warning appears only if that is empty.
void Take(std::string& field, const std::optional<Json>& file, std::string_view fileKey,
          const char* environmentName)
{
    if (std::optional<std::string> value = FromEnvironment(environmentName))
    {
        field = std::move(*value);
        return;
    }
    if (file)
    {
        if (std::optional<std::string> value = JsonGet<std::string>(*file, fileKey))
            field = std::move(*value);
    }
    if (field.empty())
        Log::Warning("Online settings: {} is not set", fileKey);
}

bool ReadFlag(const std::optional<Json>& file, std::string_view fileKey,
              const char* environmentName)
{
    // A set variable decides alone: any text other than "1" or "true", such as "0", turns the flag
    // off even when the file has it on.
    if (std::optional<std::string> value = FromEnvironment(environmentName))
        return *value == "1" || *value == "true";
    if (file)
        if (std::optional<bool> value = JsonGet<bool>(*file, fileKey))
            return *value;
    return false;
}

} // namespace

OnlineSettings OnlineSettings::Load()
{
    std::optional<Json> file;
    if (std::optional<std::string> text = Resources::LoadText("settings.json"))
        file = ParseJson(*text);
    // Loading goes on without the file, since the environment alone can supply the values.
    if (!file)
        Log::Warning("Online settings: the settings file is missing or not JSON");

    OnlineSettings settings;
    // With this variable set, the separate variables and file entries of the three base addresses
    // are not consulted.
    if (std::optional<std::string> all = FromEnvironment("BRICKVALE_SERVER_URL"))
    {
        settings.profileUrl = *all;
        settings.recordsUrl = *all;
        settings.balanceUrl = *all;
        settings.termsUrl = *all;
    }
    else
    {
        Take(settings.profileUrl, file, "ProfileUrl", "BRICKVALE_PROFILE_URL");
        Take(settings.recordsUrl, file, "RecordsUrl", "BRICKVALE_RECORDS_URL");
        Take(settings.balanceUrl, file, "BalanceUrl", "BRICKVALE_BALANCE_URL");
    }
    // The folder's own variable wins over the shared server address set above, and the file is
    // asked only when both are absent.
    if (std::optional<std::string> terms = FromEnvironment("BRICKVALE_TERMS_URL"))
        settings.termsUrl = *terms;
    else if (settings.termsUrl.empty())
        Take(settings.termsUrl, file, "TermsUrl", "BRICKVALE_TERMS_URL");
    Take(settings.storeUrl, file, "StoreUrl", "BRICKVALE_STORE_URL");
    Take(settings.rateUsUrl, file, "RateUsUrl", "BRICKVALE_RATE_US_URL");
    Take(settings.privacyPolicyUrl, file, "PrivacyPolicyUrl", "BRICKVALE_PRIVACY_POLICY_URL");
    Take(settings.termsOfServiceUrl, file, "TermsOfServiceUrl", "BRICKVALE_TERMS_OF_SERVICE_URL");
    Take(settings.supportEmail, file, "SupportEmail", "BRICKVALE_SUPPORT_EMAIL");
    Take(settings.metricsKey, file, "MetricsKey", "BRICKVALE_METRICS_KEY");
    settings.developerMode = ReadFlag(file, "DeveloperMode", "BRICKVALE_DEVELOPER_MODE");
    // The slashes are added after all sources were tried, so it does not matter where an address
    // came from: "host/api" becomes "host/api/". An empty address stays empty.
    settings.termsUrl = AsBaseAddress(settings.termsUrl);
    settings.profileUrl = AsBaseAddress(settings.profileUrl);
    settings.recordsUrl = AsBaseAddress(settings.recordsUrl);
    settings.balanceUrl = AsBaseAddress(settings.balanceUrl);
    Take(settings.scoreSalt, file, "ScoreSalt", "BRICKVALE_SCORE_SALT");
    Take(settings.serverSalt, file, "ServerSalt", "BRICKVALE_SERVER_SALT");
    Take(settings.answerPassPhrase, file, "AnswerPassPhrase", "BRICKVALE_ANSWER_PASS_PHRASE");
    return settings;
}

const OnlineSettings& OnlineSettings::Current()
{
    if (!s_current)
        s_current = Load();
    return *s_current;
}

void OnlineSettings::Set(OnlineSettings settings)
{
    s_current = std::move(settings);
}

void OnlineSettings::Reset()
{
    s_current.reset();
}

} // namespace bv
