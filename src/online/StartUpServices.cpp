/*
 * Holds the one StartUpServices value of the process and a small built-in table of English texts.
 * Current() hands out a reference to that value, so what one caller sets in it is seen by the
 * next, until Reset() puts the defaults back. Both Translate functions read the table, which is
 * built at the first lookup and not changed afterwards.
 */
#include "online/StartUpServices.h"

#include <map>

namespace bv
{

namespace
{

StartUpServices s_current;

// English texts of the screens that exist before the localization tables do.
const std::map<std::string, std::string, std::less<>>& EnglishTexts()
{
    static const std::map<std::string, std::string, std::less<>> kTexts = {
        {"btn_ok", "OK"},
        {"dlg_badProfile_title", "Profile blocked"},
        {"dlg_badProfile_message",
         "This profile broke the rules of the game and was blocked. Press OK to clear it and "
         "start again as a new player."},
        {"dlg_updateGame_title", "Update available"},
        {"dlg_updateGame_message",
         "This version of Brickvale is too old to play on. Please install the new version."},
        {"dlg_updateGame_updateBtn", "UPDATE"},
        {"dlg_updateTerms_title", "Our terms have changed"},
        {"dlg_updateTerms_message",
         "Please read the new terms of service and the privacy policy. Press Accept to agree "
         "and go on playing."},
        {"dlg_updateTerms_btn_accept", "ACCEPT"},
        {"dlg_lvlUp_title", "LEVEL UP!"},
        {"dlg_lvlUp_message", "Tap to collect your new tasks"},
        {"lbl_loading", "Loading..."},
        {"lbl_level", "Level {0}"},
        {"lbl_locked_level", "Opens at level {0}"},
        {"lbl_not_owned", "Not owned yet"},
        {"btn_menu", "MENU"},
        {"btn_play", "PLAY"},
    };
    return kTexts;
}

} // namespace

StartUpServices& StartUpServices::Current()
{
    return s_current;
}

void StartUpServices::Reset()
{
    // Assigns over the existing object, so references taken from Current() earlier stay valid and
    // see the defaults.
    s_current = StartUpServices{};
}

std::string Translate(const std::string& key)
{
    const auto& texts = EnglishTexts();
    const auto found = texts.find(key);
    // An unknown key comes back as its own text, so a gap in the table shows on screen.
    return found == texts.end() ? key : found->second;
}

std::string Translate(const std::string& key, const std::string& value)
{
    std::string text = Translate(key);
    // Only the first placeholder is filled, and 3 is its length: "lbl_level" with "7" gives "Level
    // 7". A text without one is returned unchanged.
    if (const size_t at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, value);
    return text;
}

} // namespace bv
