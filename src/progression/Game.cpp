/*
 * Maps playable game ids to their fixed names, builds the text keys for the menus and converts a
 * game to and from its JSON record.
 */
#include "progression/Game.h"

#include "progression/RecordJson.h"
#include "progression/TextLookup.h"

#include <cctype>

namespace bv
{

namespace
{

constexpr std::string_view kMemberNames[] = {"Korvid",  "Zibba",  "Dravik",
                                             "Lantoro", "Ostrel", "Murrel"};

} // namespace

std::string_view Game::MemberNameOf(int id)
{
    // Ids 1 to 6 map to indexes 0 to 5. Raising kFirstUnavailableId without adding a name to the
    // table would read past its end.
    if (id < 1 || id >= kFirstUnavailableId)
    {
        return {};
    }
    return kMemberNames[id - 1];
}

std::string Game::ShortDescriptionKey() const
{
    std::string key = name;
    for (char& c : key)
    {
        // The cast to unsigned char is needed because tolower is undefined for negative char
        // values.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return key + "_short_desc";
}

std::string Game::GetNameTranslate() const
{
    return text::Of(nameKey);
}

std::string Game::GetDescriptionTranslate() const
{
    return text::Of(shopDescriptionKey);
}

std::string Game::GetShortDescriptionTranslate() const
{
    return text::Of(ShortDescriptionKey());
}

std::string Game::GetHelpTranslate() const
{
    return text::Of(helpKey);
}

Game Game::FromJson(const Json& json)
{
    return record::FromFields<Game>(json);
}

Json Game::ToJson() const
{
    return record::ToFields(*this);
}

} // namespace bv
