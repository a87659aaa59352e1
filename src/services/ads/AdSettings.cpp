/*
 * Builds the advert settings in layers: the defaults of the structs, then settings.json, then
 * environment variables, and last the locale for a region that is still empty. Rates are clamped
 * after all layers have been applied. The result is read once, on first use, and shared through
 * Current until Set replaces it or Reset drops it.
 */
#include "services/ads/AdSettings.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

namespace bv
{

namespace
{

std::optional<AdSettings> s_current;

std::optional<std::string> FromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    // A variable that is set but empty counts as not set, so it cannot wipe out a value from the
    // file.
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::string(value);
}

// Leaves the field untouched when there is no file or JsonGet yields nothing, which is how the
// struct's defaults survive.
template <class T> void Take(T& field, const std::optional<Json>& file, std::string_view key)
{
    if (!file)
        return;
    if (std::optional<T> value = JsonGet<T>(*file, key))
        field = *value;
}

float Rate(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

/// "de_DE.UTF-8" -> "DE"; no territory -> "".
std::string RegionOfLocale(const std::string& locale)
{
    // A locale such as "C" has no underscore and gives an empty region. Letters are taken up to
    // the first other character, so the encoding is cut off.
    const size_t underscore = locale.find('_');
    if (underscore == std::string::npos)
        return {};
    std::string region;
    for (size_t i = underscore + 1;
         i < locale.size() && std::isalpha(static_cast<unsigned char>(locale[i])); ++i)
        region += static_cast<char>(std::toupper(static_cast<unsigned char>(locale[i])));
    return region;
}

} // namespace

AdSettings AdSettings::Load()
{
    std::optional<Json> file;
    if (std::optional<std::string> text = Resources::LoadText("settings.json"))
        file = ParseJson(*text);
    AdSettings settings;
    AdProviderSettings& provider = settings.provider;
    Take(settings.sdkKey, file, "AdSdkKey");
    Take(settings.interstitialAdUnitId, file, "InterstitialAdUnitId");
    Take(settings.rewardedAdUnitId, file, "RewardedAdUnitId");
    Take(provider.initSeconds, file, "AdInitSeconds");
    Take(provider.loadSeconds, file, "AdLoadSeconds");
    Take(provider.loadFailRate, file, "AdLoadFailRate");
    // Assigned directly, not through Take: an absent key must leave the optional empty, which
    // differs from a rate of 0.
    if (file)
        provider.rewardedLoadFailRate = JsonGet<float>(*file, "AdRewardedLoadFailRate");
    Take(provider.showFailRate, file, "AdShowFailRate");
    Take(provider.seed, file, "AdSeed");
    Take(provider.region, file, "AdRegion");
    Take(provider.consentRegions, file, "AdConsentRegions");
    Take(settings.closeDelaySeconds, file, "AdCloseDelaySeconds");
    Take(settings.rewardSeconds, file, "AdRewardSeconds");
    // Applied after the file, so the environment wins. Text that is not a number makes strtof
    // return 0.
    if (std::optional<std::string> rate = FromEnvironment("BRICKVALE_AD_LOAD_FAIL_RATE"))
        provider.loadFailRate = std::strtof(rate->c_str(), nullptr);
    if (std::optional<std::string> region = FromEnvironment("BRICKVALE_AD_REGION"))
        provider.region = *region;
    if (provider.region.empty())
        provider.region = RegionOfLocale(FromEnvironment("LANG").value_or(""));
    // Clamped here so that file and environment values are both covered: 1.5 becomes 1 and -0.2
    // becomes 0.
    provider.loadFailRate = Rate(provider.loadFailRate);
    provider.showFailRate = Rate(provider.showFailRate);
    if (provider.rewardedLoadFailRate)
        provider.rewardedLoadFailRate = Rate(*provider.rewardedLoadFailRate);
    if (settings.sdkKey.empty())
        Log::Info("Ad settings: AdSdkKey is not set");
    return settings;
}

const AdSettings& AdSettings::Current()
{
    // The returned reference points into s_current, so it must not be used after a Reset.
    if (!s_current)
        s_current = Load();
    return *s_current;
}

void AdSettings::Set(AdSettings settings)
{
    s_current = std::move(settings);
}

void AdSettings::Reset()
{
    s_current.reset();
}

} // namespace bv
