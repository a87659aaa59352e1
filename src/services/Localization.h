#pragma once
// Every text the player reads, by key, in the chosen language: the plain text, the text with
// its placeholder {0} filled, and the plural form that fits a number. The choice is kept in
// the store under "NewLocalization" (the language's name); the older int "Localization" (a
// LocalizationType number) is read when no name was stored yet, and left in place.
#include <fmt/format.h>

#include <string>

namespace bv
{

/// The older stored language numbers.
enum class LocalizationType
{
    English = 0,
    Russian = 1,
    German = 2,
    Spanish = 3,
    Portuguese = 4,
    French = 5,
};

class Localization
{
public:
    /// The text of `termKey` in the current language (English when that language lacks it,
    /// the key itself when no table has it).
    [[nodiscard]] static std::string Get(const std::string& termKey);
    /// The text with `objToFormat` put into every "{0}".
    [[nodiscard]] static std::string GetWithFormat(const std::string& termKey,
                                                   const std::string& objToFormat);
    [[nodiscard]] static std::string GetWithFormat(const std::string& termKey,
                                                   const char* objToFormat)
    {
        return GetWithFormat(termKey, std::string(objToFormat));
    }
    template <class T>
    [[nodiscard]] static std::string GetWithFormat(const std::string& termKey, const T& objToFormat)
    {
        return GetWithFormat(termKey, fmt::format("{}", objToFormat));
    }
    /// The text of the plural form of `termKey` that fits `value` in the current language.
    [[nodiscard]] static std::string GetRightTranslate(const std::string& termKey, int value);
    /// That text with `value` put into "{0}".
    [[nodiscard]] static std::string GetRightTranslateWithFormat(const std::string& termKey,
                                                                 int value);
    /// The key GetRightTranslate reads for `value` in `language` (before falling back to the
    /// base key when the language has no text under it).
    [[nodiscard]] static std::string PluralKey(const std::string& language,
                                               const std::string& termKey, int value);

    /// The chosen language's name: the stored name, else the converted older number, else
    /// the shipped language nearest the device's.
    [[nodiscard]] static std::string GameLocalization();
    static void SetGameLocalization(const std::string& language);
    /// Makes `language` current when it is shipped and enabled, else English. Texts already on
    /// screen keep their language until their scene is built again.
    static void SetLanguage(const std::string& language);
    [[nodiscard]] static const std::string& CurrentLanguage();

    /// `text` with every "{0}" replaced by `value`.
    [[nodiscard]] static std::string Format(std::string text, const std::string& value);

    static constexpr const char* kStoreKey = "NewLocalization";
    static constexpr const char* kOlderStoreKey = "Localization";
    static constexpr const char* kDefaultLanguage = "English";
    static constexpr const char* kLanguageKeyPrefix = "language_";
};

} // namespace bv
