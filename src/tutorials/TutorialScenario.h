#pragma once
// Every tutorial of the game. A member's name is also the store key of its finished flag,
// and the name the profile journal reports, so the names never change.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

enum class TutorialScenario : int
{
    AddGame = 0,
    KeepPlaying = 1,
    SpeedUpTask = 2,
    GetAchievement = 3,
    BuyTasksPack = 4,
    BuyFeature = 5,
    KorvidTutorial = 6,
    ZibbaTutorial = 7,
    DravikTutorial = 8,
    OstrelTutorial = 9,
    LantoroTutorial = 10,
    MurrelTutorial = 11,
    SeeTask = 12,
};

inline constexpr int kTutorialScenarioCount = 13;

/// The member's name ("KorvidTutorial"); a value outside the list reads as its number.
[[nodiscard]] std::string ToString(TutorialScenario scenario);
/// The scenario of that member name, if there is one.
[[nodiscard]] std::optional<TutorialScenario> TutorialScenarioFromName(std::string_view name);
/// The six game tutorials, in game-id order of the scenario list.
[[nodiscard]] const std::array<TutorialScenario, 6>& GameTutorialScenarios();

} // namespace bv
