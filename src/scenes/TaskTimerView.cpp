#include "scenes/TaskTimerView.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/GameTimer.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "hud/GameUIController.h"
#include "hud/TaskInfoButton.h"
#include "hud/TaskProgressbar.h"
#include "progression/TaskObject.h"
#include "scenes/GameHudBuilding.h"

#include <memory>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
constexpr Vec2 kTimerSize{360.0f, 76.0f};
constexpr float kTimerFontSize = 64.0f;
// The bar's row: the task's name on the left, the bar, the info button on the right.
constexpr Vec2 kBarRowSize{900.0f, 56.0f};
constexpr float kTaskNameWidth = 360.0f;
constexpr float kTaskNameFontSize = 34.0f;
constexpr float kTaskNameMinFontSize = 20.0f; // on two lines when one is not enough
constexpr Vec2 kSliderSize{420.0f, 40.0f};
constexpr float kProgressFontSize = 32.0f;
constexpr float kInfoButtonSize = 56.0f;
// The game's task card behind the name and the bar: a margin on the left and a thinner one
// above and below (the board starts close under it), ending short of the info button.
constexpr Vec2 kBackMargin{28.0f, 20.0f};
constexpr float kBackGapToInfo = 10.0f;
constexpr Vec2 kBackSize{kBarRowSize.x + kBackMargin.x - kInfoButtonSize - kBackGapToInfo,
                         kBarRowSize.y + kBackMargin.y};
constexpr float kBackCentreX = -(kBackMargin.x + kInfoButtonSize + kBackGapToInfo) / 2.0f;
constexpr Color kTrackColor = art::kBoardBackground;
constexpr Color kFillColor = art::kGold;
// Over the game's own canvas, under the dialogs.
constexpr int kCanvasOrder = 5;
// ----------------------------------------------------------------------------------------

Text& AddLabel(GameObject& object, float size, Color color)
{
    auto& label = object.AddComponent<Text>();
    label.fontSize = size;
    label.color = color;
    label.bold = true;
    label.wrap = false;
    return label;
}

void AddProgressBar(Transform* canvas, Vec2 position)
{
    Ref<GameObject> row = AddUi("TaskProgressbar", canvas, TopRect(position, kBarRowSize));
    auto& bar = row->AddComponent<TaskProgressbar>();
    Transform* t = &row->transform();

    // First child, so that it is drawn under the rest; its picture comes with the task.
    Ref<GameObject> back =
        AddUi("img_taskBack", t, AnchoredRect({0.5f, 0.5f}, {kBackCentreX, 0.0f}, kBackSize));
    auto& backImage = back->AddComponent<Image>();
    backImage.raycastTarget = false;
    bar.m_background = backImage.RefAs<Image>();

    // Anchored rects are placed by their anchored edge: x is from the row's left edge.
    Ref<GameObject> name =
        AddUi("txt_taskName", t, AnchoredRect({0.0f, 0.5f}, {}, {kTaskNameWidth, kBarRowSize.y}));
    Text& nameText = AddLabel(*name, kTaskNameFontSize, art::kText);
    nameText.align = TextAlign::Left;
    nameText.minFontSize = kTaskNameMinFontSize;
    // A name with its timer or cumulative mark runs long in most languages.
    nameText.wrap = true;
    bar.m_taskText = nameText.RefAs<Text>();

    const float sliderX = kTaskNameWidth + 20.0f;
    Ref<GameObject> track =
        AddUi("sld_taskProgress", t, AnchoredRect({0.0f, 0.5f}, {sliderX, 0.0f}, kSliderSize));
    auto& trackImage = track->AddComponent<Image>();
    trackImage.color = kTrackColor;
    trackImage.cornerRadius = kSliderSize.y / 2.0f;
    trackImage.raycastTarget = false;
    Ref<GameObject> fillObject = AddUi("Fill", &track->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = kFillColor;
    fill.cornerRadius = kSliderSize.y / 2.0f;
    fill.raycastTarget = false;
    auto& slider = track->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    bar.m_slider = slider.RefAs<Slider>();

    Ref<GameObject> progress = AddUi("txt_taskProgress", &track->transform(), StretchedRect());
    bar.m_progressText = AddLabel(*progress, kProgressFontSize, art::kText).RefAs<Text>();

    // Beside the bar on the canvas, not in it: the bar is hidden in free play.
    const Vec2 infoAt{position.x + (kBarRowSize.x - kInfoButtonSize) / 2.0f, position.y};
    Button& info = AddHudIconButton("btn_taskInfo", canvas,
                                    TopRect(infoAt, {kInfoButtonSize, kInfoButtonSize}),
                                    art::Icon::Info, art::kPanelColor);
    info.gameObject().AddComponent<TaskInfoButton>();
    const Ref<TaskProgressbar> target = bar.RefAs<TaskProgressbar>();
    info.AddListener(
        [target]
        {
            if (TaskProgressbar* b = target.Get())
                b->OnTaskInfoBtnDown();
        });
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
    Text& timerText = AddLabel(*timerObject, kTimerFontSize, GameTimer::kNormalColor);
    // The timer hides its own object when the game has no time limit.
    timerObject->AddComponent<GameTimer>().m_timerText = timerText.RefAs<Text>();

    AddProgressBar(&canvas->transform(), settings.progressPosition);
}

} // namespace bv
