/*
 * Turns tutorial scenarios into names and back through one table indexed by the enum's value, so
 * both directions agree.
 */
#include "tutorials/TutorialScenario.h"

namespace bv
{

namespace
{
// Entry i must name the member with value i: KeepPlaying is 1 and stands at index 1. A changed
// order would send finished flags to other tutorials' keys.
constexpr std::array<std::string_view, kTutorialScenarioCount> kNames = {
    "AddGame",         "KeepPlaying",    "SpeedUpTask",   "GetAchievement", "BuyTasksPack",
    "BuyFeature",      "KorvidTutorial", "ZibbaTutorial", "DravikTutorial", "OstrelTutorial",
    "LantoroTutorial", "MurrelTutorial", "SeeTask",
};
} // namespace

std::string ToString(TutorialScenario scenario)
{
    const int value = static_cast<int>(scenario);
    // A cast can make a value outside the enum; 13 gives the text "13" instead of reading past the
    // table.
    if (value < 0 || value >= kTutorialScenarioCount)
        return std::to_string(value);
    return std::string(kNames[static_cast<size_t>(value)]);
}

std::optional<TutorialScenario> TutorialScenarioFromName(std::string_view name)
{
    for (int i = 0; i < kTutorialScenarioCount; ++i)
        if (kNames[static_cast<size_t>(i)] == name)
            return static_cast<TutorialScenario>(i);
    return std::nullopt;
}

const std::array<TutorialScenario, 6>& GameTutorialScenarios()
{
    static constexpr std::array<TutorialScenario, 6> kGames = {
        TutorialScenario::KorvidTutorial,  TutorialScenario::ZibbaTutorial,
        TutorialScenario::DravikTutorial,  TutorialScenario::OstrelTutorial,
        TutorialScenario::LantoroTutorial, TutorialScenario::MurrelTutorial,
    };
    return kGames;
}

} // namespace bv
