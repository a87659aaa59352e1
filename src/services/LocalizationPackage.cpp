/*
 * Looks up translated texts and matches language names and locale codes against the list of
 * languages. All of it rests on one shared state, filled lazily: Init reads the list once, and
 * TableOf reads a language's table when it is first asked for and keeps the result, even a failed
 * one. GetTranslation tries the current language's table and then the English one, logging each
 * missing term once. The matching methods compare lower-cased names and normalised codes, whereas
 * SetCurrentLanguage wants the exact listed name, so a locale code has to go through
 * SupportedLanguage first.
 */
#include "services/LocalizationPackage.h"

#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace bv
{

namespace
{

using Table = std::map<std::string, std::string, std::less<>>;

struct PackageState
{
    bool initialised = false;
    std::vector<LocalizationPackage::Language> languages;
    // An entry holding none differs from no entry: the file was tried and failed, so it is not
    // read or logged again until Reset.
    std::map<std::string, std::optional<Table>, std::less<>> tables; // none: unusable file
    std::string current = LocalizationPackage::kEnglish;
    std::set<std::string, std::less<>> loggedTerms; // "<language>/<term>"
};

// Created on first use and never moved. Reset assigns over it in place, so a reference from
// CurrentLanguage stays valid but shows the new value, while table pointers from TableOf do not
// survive a Reset.
PackageState& State()
{
    static PackageState state;
    return state;
}

std::string Lower(std::string_view text)
{
    std::string lower(text);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which bytes of UTF-8 text can be where char is signed.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// "pt-BR", "pt_BR" and "PT_br" are one locale; the language part is what comes before the
// separator.
std::string NormalisedCode(std::string_view code)
{
    std::string normal = Lower(code);
    std::replace(normal.begin(), normal.end(), '-', '_');
    return normal;
}

std::string LanguagePart(std::string_view code)
{
    const std::string normal = NormalisedCode(code);
    // Without a separator, find gives npos and the whole code is kept: "pt-BR" becomes "pt", and
    // "de" stays "de".
    return normal.substr(0, normal.find('_'));
}

void ReadLanguageList(PackageState& state)
{
    state.languages.clear();
    const std::optional<std::string> text =
        Resources::LoadText(LocalizationPackage::kLanguagesFile);
    const std::optional<Json> json = text ? ParseJson(*text) : std::nullopt;
    if (json && json->is_array())
        for (const Json& entry : *json)
        {
            const auto name = JsonGet<std::string>(entry, "name");
            const auto code = JsonGet<std::string>(entry, "code");
            // An entry without a name or a code is skipped and the rest of the list still counts;
            // a missing "enabled" means enabled.
            if (!name || !code || name->empty())
                continue;
            state.languages.push_back(
                {*name, *code, JsonGet<bool>(entry, "enabled").value_or(true)});
        }
    if (text && (!json || !json->is_array()))
        Log::Warning("Localization: {}.json is not a list of languages; only English is offered",
                     LocalizationPackage::kLanguagesFile);
    const bool hasEnglish = std::any_of(state.languages.begin(), state.languages.end(),
                                        [](const auto& language)
                                        { return language.name == LocalizationPackage::kEnglish; });
    // English must be on the list whatever the file holds, since SetCurrentLanguage accepts listed
    // names only and English is the fallback. This covers a missing file, a damaged one and an
    // empty array alike.
    if (!hasEnglish)
        state.languages.insert(state.languages.begin(),
                               {LocalizationPackage::kEnglish, "en", true});
}

// The table of one language, read on first use; none when its file is missing (the resources
// log that) or is not one flat object of texts (logged here). Members that are not texts are
// left out, each logged.
const Table* TableOf(std::string_view language)
{
    PackageState& state = State();
    auto found = state.tables.find(language);
    if (found == state.tables.end())
    {
        const std::string path = LocalizationPackage::kFolder + std::string(language);
        std::optional<Table> table;
        if (const std::optional<std::string> text = Resources::LoadText(path))
        {
            const std::optional<Json> json = ParseJson(*text);
            if (json && json->is_object())
            {
                // Created before the loop, so an empty object gives an empty table. That counts as
                // usable, and its missing terms are logged one by one.
                table.emplace();
                for (const auto& [key, value] : json->items())
                {
                    if (value.is_string())
                        table->emplace(key, value.get<std::string>());
                    else
                        Log::Warning("Localization: {}.json: the value of \"{}\" is not a text",
                                     path, key);
                }
            }
            else
                Log::Warning("Localization: {}.json is damaged (not a JSON object of texts); "
                             "English is shown instead",
                             path);
        }
        // Stored even when the table is none, which is what keeps a bad file from being read at
        // each lookup. Map entries stay put when others are added, so the returned pointer holds
        // until Reset.
        found = state.tables.emplace(std::string(language), std::move(table)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<std::string> Lookup(const Table* table, std::string_view term)
{
    if (!table)
        return std::nullopt;
    const auto found = table->find(term);
    if (found == table->end())
        return std::nullopt;
    return found->second;
}

void LogMissingOnce(std::string_view language, std::string_view term, std::string_view what)
{
    std::string id = std::string(language) + "/" + std::string(term);
    // insert reports true only for a new id, so "German/play" is logged the first time and passed
    // over later, while "French/play" still gets its own line.
    if (State().loggedTerms.insert(std::move(id)).second)
        Log::Warning("Localization: {}.json has no \"{}\"; {}",
                     LocalizationPackage::kFolder + std::string(language), term, what);
}

} // namespace

void LocalizationPackage::Init()
{
    PackageState& state = State();
    if (state.initialised)
        return;
    // Set whatever the reading yields, so a missing list is not tried again until Reset.
    state.initialised = true;
    ReadLanguageList(state);
}

void LocalizationPackage::Reset()
{
    State() = PackageState{};
}

// If German lacks a term that English has, the German gap is logged and the English text returned.
// If the German table itself is unusable, nothing is logged per term, as that fault was logged on
// loading. The caller chooses what to show for none; Localization::Get shows the key.
std::optional<std::string> LocalizationPackage::GetTranslation(std::string_view term)
{
    Init();
    const std::string& current = State().current;
    const Table* own = TableOf(current);
    if (auto text = Lookup(own, term))
        return FixRightToLeft(std::move(*text));
    // A missing or damaged table was logged once as a whole; a table that merely lacks the
    // term is logged per term.
    const Table* english = current == kEnglish ? own : TableOf(kEnglish);
    std::optional<std::string> text = Lookup(english, term);
    if (own && current != kEnglish)
        LogMissingOnce(current, term, text ? "the English text is shown" : "the key is shown");
    else if (!text && english)
        LogMissingOnce(kEnglish, term, "the key is shown");
    return text;
}

// Logs nothing for a missing term, so Localization can probe for a plural form before choosing the
// base key.
bool LocalizationPackage::HasTranslation(std::string_view term)
{
    Init();
    return Lookup(TableOf(State().current), term).has_value();
}

// The name goes straight into the file path, so it must be spelt as the file is; it need not be on
// the language list.
std::optional<std::string> LocalizationPackage::GetTranslationIn(std::string_view language,
                                                                 std::string_view term)
{
    Init();
    return Lookup(TableOf(language), term);
}

std::vector<std::string> LocalizationPackage::TermsOf(std::string_view language)
{
    Init();
    std::vector<std::string> terms;
    // Keys come out in the map's sorted order, not in file order; an unusable table gives an empty
    // result.
    if (const Table* table = TableOf(language))
        for (const auto& [key, text] : *table)
            terms.push_back(key);
    return terms;
}

const std::string& LocalizationPackage::CurrentLanguage()
{
    return State().current;
}

bool LocalizationPackage::SetCurrentLanguage(std::string_view language)
{
    Init();
    for (const Language& listed : State().languages)
        if (listed.name == language)
        {
            State().current = listed.name;
            return true;
        }
    return false;
}

bool LocalizationPackage::HasLanguage(std::string_view language, bool allowRegionless,
                                      bool includeDisabled)
{
    Init();
    const std::string lower = Lower(language);
    const std::string code = NormalisedCode(language);
    const std::string part = LanguagePart(language);
    for (const Language& listed : State().languages)
    {
        if (!listed.enabled && !includeDisabled)
            continue;
        if (Lower(listed.name) == lower || NormalisedCode(listed.code) == code)
            return true;
        // With a listed "pt_BR", a device set to "pt-PT" matches through the shared part "pt";
        // without allowRegionless it does not.
        if (allowRegionless && LanguagePart(listed.code) == part)
            return true;
    }
    return false;
}

std::vector<std::string> LocalizationPackage::EnabledLanguages()
{
    Init();
    std::vector<std::string> names;
    for (const Language& listed : State().languages)
        if (listed.enabled)
            names.push_back(listed.name);
    return names;
}

std::string LocalizationPackage::DeviceLanguage()
{
    const std::vector<std::string> locales = Device::PreferredLocales();
    // The default arguments let a locale match by language part alone and leave out disabled
    // languages. The locale is returned as the device spells it, so it still needs
    // SupportedLanguage to become a listed name.
    for (const std::string& locale : locales)
        if (HasLanguage(locale))
            return locale;
    return locales.empty() ? "en" : locales.front();
}

std::optional<std::string> LocalizationPackage::SupportedLanguage(std::string_view language)
{
    Init();
    const std::vector<Language>& languages = State().languages;
    // Returns the first enabled language in list order that passes the given test.
    const auto first = [&](auto matches) -> std::optional<std::string>
    {
        for (const Language& listed : languages)
            if (listed.enabled && matches(listed))
                return listed.name;
        return std::nullopt;
    };
    const std::string lower = Lower(language);
    const std::string code = NormalisedCode(language);
    const std::string part = LanguagePart(language);
    // Three full passes, strictest first, so that an exact match late in the list beats a loose
    // one early on. With "pt_BR" listed before "pt_PT", "pt-PT" finds its own entry in the second
    // pass; one pass with all the tests together would stop at "pt_BR".
    if (auto name = first([&](const Language& l) { return Lower(l.name) == lower; }))
        return name;
    if (auto name = first([&](const Language& l) { return NormalisedCode(l.code) == code; }))
        return name;
    return first([&](const Language& l) { return LanguagePart(l.code) == part; });
}

} // namespace bv
