#pragma once
// The translation tables the game ships: one flat JSON object of key → text per language in
// "localization/<Language>.json", and the list of languages with their locale codes in
// "localization/Languages.json". Tables are read on first use. A term the current language
// lacks reads in English; a table that is missing or damaged reads wholly in English. Each
// such fault is logged once (the file, or the language and the key), never thrown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

class LocalizationPackage
{
public:
    /// A language of the list: its name ("Russian"), its locale code ("ru") and whether the
    /// player may choose it.
    struct Language
    {
        std::string name;
        std::string code;
        bool enabled = true;
    };

    /// Reads the language list when it was not read yet (a missing or damaged list leaves
    /// English alone).
    static void Init();
    /// Forgets the list, the tables, the current language and which faults were logged (the
    /// content folder changed, tests).
    static void Reset();

    /// The text of `term` in the current language, else in English; none when neither table
    /// has it. No placeholder is filled.
    [[nodiscard]] static std::optional<std::string> GetTranslation(std::string_view term);
    /// Whether the current language's own table holds `term` (no English stand-in).
    [[nodiscard]] static bool HasTranslation(std::string_view term);
    /// The text of `term` in `language`'s own table only (the completeness check).
    [[nodiscard]] static std::optional<std::string> GetTranslationIn(std::string_view language,
                                                                     std::string_view term);
    /// Every key of `language`'s own table.
    [[nodiscard]] static std::vector<std::string> TermsOf(std::string_view language);

    /// The current language's name; "English" until another is set.
    [[nodiscard]] static const std::string& CurrentLanguage();
    /// Makes a listed language current (its name as the list spells it); false and nothing
    /// changes for a name not on the list.
    static bool SetCurrentLanguage(std::string_view language);

    /// Whether `language` (a name or a locale code such as "ru_RU" or "pt-BR") is on the list;
    /// with `allowRegionless` a code matches by its language part alone; a disabled language
    /// counts only with `includeDisabled`.
    [[nodiscard]] static bool HasLanguage(std::string_view language, bool allowRegionless = true,
                                          bool includeDisabled = false);
    /// The enabled languages' names, in list order.
    [[nodiscard]] static std::vector<std::string> EnabledLanguages();
    /// The device's language as a locale code ("ru_RU"): the first preferred locale the list
    /// supports, else the first preferred one, else "en".
    [[nodiscard]] static std::string DeviceLanguage();
    /// The enabled language that best matches a name or locale code: the same name, then the
    /// same code, then the same language part; none when nothing matches.
    [[nodiscard]] static std::optional<std::string> SupportedLanguage(std::string_view language);

    /// Right-to-left scripts would be reordered here; none of the shipped languages is one.
    [[nodiscard]] static std::string FixRightToLeft(std::string text) { return text; }

    static constexpr const char* kEnglish = "English";
    static constexpr const char* kFolder = "localization/";
    static constexpr const char* kLanguagesFile = "localization/Languages";
};

} // namespace bv
