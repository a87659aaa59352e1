#pragma once
// One row of the tasks tab's list (a pooled SliderElemet): the task's game, text, awards,
// difficulty stars, clock and, for a cumulative task, its progress; a play button that starts
// the task's game and a remove button that asks first.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progression/Task.h"

#include <memory>
#include <optional>
#include <vector>

namespace bv
{

class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;

class TaskUI : public Behaviour<TaskUI>
{
public:
    // Set by the scene.
    Ref<Text> m_gameName;
    Ref<Text> m_taskDescription;
    Ref<Text> m_awardGold;
    Ref<Text> m_awardXP;
    Ref<Text> m_progressText;
    Ref<Image> m_gameIcon;
    Ref<Image> m_background;
    Ref<GameObject> m_clock;
    Ref<Button> m_removeTaskBtn;
    Ref<Button> m_playBtn; // with an animator that has the bool "Shake"
    Ref<Button> m_helpBtn;
    /// Star images, each with one child: the filled star.
    std::vector<Ref<Image>> m_difficultyElements;
    Ref<Slider> m_progressSlider;
    /// Bounds of the random wait before the play button starts shaking (seconds).
    float m_shakeDelayMin = 0.1f;
    float m_shakeDelayMax = 1.0f;

    static constexpr const char* kShake = "Shake";

    /// The shown task; none before the first Init.
    std::optional<Task> MyTask;

    /// Fills the row for `task`.
    void Init(const Task& task);
    /// Starts the task's game in task mode.
    void OnPlayBtnDown();
    /// Asks whether to remove the task.
    void OnRemoveTaskBtnDown();
    /// Says what counts for the task (and what its timer or its adding up means).
    void OnHelpBtnDown();
    /// The help of a task: its type's, then the timer's or the adding up's.
    [[nodiscard]] static std::string HelpText(const Task& task);
    void ShakePlayBtn();
    void SetStarsColor(int gameId);
    void SetDifficultyLevel(int level);

    /// The progress line of a cumulative task: whole per cent of the target.
    [[nodiscard]] static std::string ProgressPercent(int progress, int target);
    /// The name of the task's game in the player's language.
    [[nodiscard]] static std::string GameNameText(int gameId);
    /// Stored progress of a cumulative task (0 for another kind).
    [[nodiscard]] static int StoredProgress(const Task& task);

    void OnCloned(const CloneMap& map) override;

private:
    Routine ShakeLater(float delay);
    RoutineHandle m_shake;
};

} // namespace bv
