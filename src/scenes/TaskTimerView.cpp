#include "scenes/TaskTimerView.h"
#include "scenes/SceneBuilding.h"

#include "core/GameTimer.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "progression/TaskObject.h"
#include "scenes/Art.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
constexpr Vec2 kTimerSize{360.0f, 76.0f};
constexpr float kTimerFontSize = 64.0f;
constexpr Vec2 kProgressSize{860.0f, 60.0f};
constexpr float kProgressFontSize = 42.0f;
// Over the game's own canvas, under the dialogs.
constexpr int kCanvasOrder = 5;
// ----------------------------------------------------------------------------------------

/// The running task's progress against its target, as "TASK 3 / 10"; hidden in free play.
class TaskProgressText : public Behaviour<TaskProgressText>
{
public:
    Ref<Text> m_text;

    void Start() override
    {
        if (!TaskObject::Instance().MyTask)
            gameObject().SetActive(false);
    }
    void LateUpdate() override
    {
        const TaskObject& carrier = TaskObject::Instance();
        Text* text = m_text.Get();
        if (!text || !carrier.MyTask)
            return;
        const int target = carrier.MyTask->TaskValue;
        // Counting may run past the target on the completing move.
        const int progress = std::min(carrier.GetProgress(), target);
        text->SetText(fmt::format("TASK {} / {}", progress, target));
    }

    void OnCloned(const CloneMap& map) override { m_text = map.Remap(m_text); }
};

Text& AddText(GameObject& object, float size, Color color)
{
    auto& label = object.AddComponent<Text>();
    label.fontSize = size;
    label.color = color;
    label.bold = true;
    label.wrap = false;
    return label;
}

} // namespace

void AddTaskTimerView(const TaskTimerViewSettings& settings)
{
    Ref<GameObject> canvas = GameObject::Create("TaskCanvas");
    canvas->AddComponent<Canvas>().sortingOrder = kCanvasOrder;
    UIRect full;
    full.stretch = true;
    canvas->AddComponentInstance(std::make_shared<UIRect>(full));

    Ref<GameObject> timerObject = GameObject::Create("txt_timer", &canvas->transform());
    timerObject->AddComponentInstance(
        std::make_shared<UIRect>(TopRect(settings.timerPosition, kTimerSize)));
    Text& timerText = AddText(*timerObject, kTimerFontSize, GameTimer::kNormalColor);
    // The timer hides its own object when the game has no time limit.
    timerObject->AddComponent<GameTimer>().m_timerText = timerText.RefAs<Text>();

    Ref<GameObject> progressObject = GameObject::Create("txt_taskProgress", &canvas->transform());
    progressObject->AddComponentInstance(
        std::make_shared<UIRect>(TopRect(settings.progressPosition, kProgressSize)));
    Text& progressText = AddText(*progressObject, kProgressFontSize, art::kGold);
    progressObject->AddComponent<TaskProgressText>().m_text = progressText.RefAs<Text>();
}

} // namespace bv
