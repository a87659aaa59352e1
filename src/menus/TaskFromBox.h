#pragma once
// A card of the hand-out scene: one new task, flying out of the box and away at a tap.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "progression/Task.h"

#include <vector>

namespace bv
{

class Animator;
class GameObject;
class Image;
class Slider;
class Text;

class TaskFromBox : public Behaviour<TaskFromBox>
{
public:
    // Set by the scene.
    Ref<Animator> m_animator; // triggers "Fly" and "GoOut"
    Ref<Text> m_gameName;
    Ref<Text> m_taskDescription;
    Ref<Text> m_awardGold;
    Ref<Text> m_awardXp;
    Ref<Image> m_gameIcon;
    Ref<Image> m_background;
    Ref<GameObject> m_clock;
    Ref<Slider> m_progressBar;
    /// Star images, each with one child: the filled star.
    std::vector<Ref<Image>> m_hardLvlObjects;
    /// Seconds from GoOut to the card's end.
    float m_goOutSeconds = 0.5f;

    static constexpr const char* kFly = "Fly";
    static constexpr const char* kGoOut = "GoOut";

    void InitData(const Task& task);
    void SetStarsColor(int gameId);
    void SetDifficultyLevel(int level);
    void FlyFromBox();
    /// Flies away; the card's object is destroyed m_goOutSeconds later.
    void GoOut();
    [[nodiscard]] bool IsGoingOut() const { return m_goingOut; }
    [[nodiscard]] const Task& ShownTask() const { return m_task; }

    void OnCloned(const CloneMap& map) override;

private:
    Routine DestroyLater();

    Task m_task;
    bool m_goingOut = false;
};

} // namespace bv
