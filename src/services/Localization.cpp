#include "services/Localization.h"

#include "foundation/TextExtensions.h"
#include "services/LocalizationPackage.h"
#include "store/Data.h"

#include <array>
#include <string_view>

namespace bv
{

namespace
{

constexpr std::array<std::string_view, 6> kLocalizationTypeNames = {
    "English", "Russian", "German", "Spanish", "Portuguese", "French"};

// The name an older stored number stands for; a number without a member reads as its digits
// (and so as no shipped language).
std::string LocalizationTypeName(int value)
{
    if (value >= 0 && value < static_cast<int>(kLocalizationTypeNames.size()))
        return std::string(kLocalizationTypeNames[static_cast<size_t>(value)]);
    return std::to_string(value);
}

} // namespace

std::string Localization::Get(const std::string& termKey)
{
    return LocalizationPackage::GetTranslation(termKey).value_or(termKey);
}

std::string Localization::Format(std::string text, const std::string& value)
{
    constexpr std::string_view kPlaceholder = "{0}";
    for (size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + value.size()))
        text.replace(at, kPlaceholder.size(), value);
    return text;
}

std::string Localization::GetWithFormat(const std::string& termKey, const std::string& objToFormat)
{
    return Format(Get(termKey), objToFormat);
}

std::string Localization::PluralKey(const std::string& language, const std::string& termKey,
                                    int value)
{
    if (language == "Russian")
    {
        // 11 to 14 take the many-form whatever the hundreds: "111 очков", not "111 очко".
        const int lastTwo = value % 100;
        const int last = value % 10;
        if ((lastTwo >= 11 && lastTwo <= 14) || last == 0 || last > 4)
            return termKey + "_opt2";
        if (last < 2)
            return termKey;
        return termKey + "_opt";
    }
    if (language == "English")
        return value < 2 ? termKey : termKey + "_opt";
    return termKey;
}

std::string Localization::GetRightTranslate(const std::string& termKey, int value)
{
    const std::string key = PluralKey(CurrentLanguage(), termKey, value);
    // A form the language's table lacks reads as the base key, never as another language's
    // form of it.
    if (key != termKey && LocalizationPackage::HasTranslation(key))
        if (std::string text = Get(key); !text.empty())
            return text;
    return Get(termKey);
}

std::string Localization::GetRightTranslateWithFormat(const std::string& termKey, int value)
{
    return Format(GetRightTranslate(termKey, value), std::to_string(value));
}

std::string Localization::GameLocalization()
{
    // The stored name wins: converting the older number on every read would undo each later
    // choice, since the older key is never deleted.
    if (Data::ContainsKey(kStoreKey))
        return Data::GetString(kStoreKey);
    if (Data::ContainsKey(kOlderStoreKey))
    {
        const std::string name = LocalizationTypeName(Data::GetInt(kOlderStoreKey));
        Data::SetString(name, kStoreKey);
        return name;
    }
    return LocalizationPackage::SupportedLanguage(LocalizationPackage::DeviceLanguage())
        .value_or(kDefaultLanguage);
}

void Localization::SetGameLocalization(const std::string& language)
{
    Data::SetString(language, kStoreKey);
}

void Localization::SetLanguage(const std::string& language)
{
    if (!LocalizationPackage::HasLanguage(language, true, false) ||
        !LocalizationPackage::SetCurrentLanguage(
            LocalizationPackage::SupportedLanguage(language).value_or(kDefaultLanguage)))
        LocalizationPackage::SetCurrentLanguage(kDefaultLanguage);
    // The regular font is a text of the language too.
    TextExtensions::ForgetFont();
}

const std::string& Localization::CurrentLanguage()
{
    return LocalizationPackage::CurrentLanguage();
}

} // namespace bv
