#pragma once
// The end of a lost task: says why (time ran out, a task over several games not reached yet
// with how far it came, or simply lost) and offers the tasks tab or another try.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "hud/DlgAbstract.h"

#include <string>

namespace bv
{

class Text;
struct Task;

class DlgTaskFailure : public Behaviour<DlgTaskFailure, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;
    /// Seconds from the end of the game to the opening.
    float m_delay = 0.5f;

    /// The text keys and the placeholder value of the dialog.
    struct Texts
    {
        std::string titleKey;
        std::string messageKey;
        std::string value; // the per cent done for a task over several games, else empty
    };
    /// Chooses the texts for a lost task with this much progress and these seconds left.
    [[nodiscard]] static Texts TextsFor(const Task& task, int progress, int timeLeft);
    /// Whole per cent of the target reached, truncated: 379 of 1000 is 37.
    [[nodiscard]] static int PercentDone(int progress, int target);

    /// Waits m_delay, then opens with the texts of the running task. Started by the HUD
    /// controller.
    Routine OnTaskFailure();
    /// The button "menu": closes and opens the main menu on the tasks tab.
    void ExitToMenu();
    /// The button "try again": closes, reloads the game and reports the restarted task.
    void RestartGame();

    void OnCloned(const CloneMap& map) override;
};

} // namespace bv
