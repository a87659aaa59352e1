/*
 * Builds the tasks tab and the hand-out scene from code: it creates UI objects, adds components
 * and fills those components' fields with references, sprites and animation clips. For the tab,
 * the boxes and a fixed pool of task rows are made once and stored in TabTasks. Rows and hand-out
 * cards get the same face from one helper, which returns a TaskFace that each caller copies into
 * its own component. The hand-out pairs a physics body in the world with a picture on the canvas,
 * so sizes and heights are given in world units and multiplied by one shared factor. Box view and
 * card are built once as inactive templates and handed on by reference.
 */
#include "scenes/TasksTabBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/BoxUI.h"
#include "menus/SliderPoolController.h"
#include "menus/TabTasks.h"
#include "menus/TaskFromBox.h"
#include "menus/TaskUI.h"
#include "menus/TasksBox.h"
#include "menus/TasksBox_OpenScene.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/ResourcesLoader.h"

#include <array>
#include <cmath>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The boxes' row at the top of the tab, one box per timer pack, in this order.
constexpr std::array<const char*, 5> kBoxPacks{"Wooden", "Silver", "SuperGold", "SuperPlatinum",
                                               "SuperDiamond"};
constexpr float kBoxesTop = 16.0f;
constexpr Vec2 kBoxSize{200.0f, 340.0f};
// Must stay above the box width: 212 against 200 leaves a gap of 12 units, and five boxes span 4 *
// 212 + 200 = 1048 units.
constexpr float kBoxStep = 212.0f;
constexpr float kBoxIconSize = 150.0f;
constexpr Vec2 kDifficultyBarSize{150.0f, 14.0f};
// Degrees the box rocks while it is ready, and seconds a rock takes.
constexpr float kShakeAngle = 7.0f;
constexpr float kShakeSeconds = 0.5f;
// The list of tasks under the boxes.
constexpr float kListTop = kBoxesTop + kBoxSize.y + 24.0f;
constexpr Vec2 kRowSize{960.0f, 260.0f};
constexpr int kRowSpacing = 24;
// Reference units kept beyond the window above and below the list. At 300 it is larger than one
// row step of 260 + 24 = 284, so a whole row fits in each margin.
constexpr float kMarkerMargin = 300.0f;
constexpr float kStarSize = 40.0f;
constexpr int kStars = 5;
// The play button's nudge: a small pulse, now and then.
constexpr float kPlayPulseScale = 1.08f;
constexpr float kPlayPulseSeconds = 1.2f;

// The hand-out, on a canvas over the dialogs (and under the short messages).
constexpr int kHandOutOrder = kDialogsOrder + 5;
// World units and the canvas: 100 reference units to a world unit, the world's origin at
// the screen's centre; the box falls from high above onto the ground's top.
constexpr float kUnitsPerWorldUnit = 100.0f;
constexpr Vec3 kStartBoxPosition{0.0f, 9.0f, 0.0f};
// Shared by the picture of the ground and its collider in AddTasksHandOut, so the box appears to
// land on the drawn edge. On the canvas it is 3.2 * 100 = 320 units below the centre.
constexpr float kGroundTop = -3.2f;
// Sizes both the collider and, times the factor above, the picture: 360 by 320 units. A box at
// rest has its centre at -3.2 + 1.6 = -1.6, which puts its top edge at the middle of the screen.
constexpr Vec2 kBoxBodySize{3.6f, 3.2f};
constexpr float kBoxGravityScale = 4.0f;
constexpr Vec2 kCardSize{880.0f, 360.0f};
// The centre of a resting card. With a height of 360 it covers 120 to 480 units above the middle
// of the screen, clear of the box, whose top rests at 0.
constexpr float kCardRestY = 300.0f;
constexpr float kCardFlySeconds = 0.35f;
constexpr float kCardOutSeconds = 0.45f;
// ----------------------------------------------------------------------------------------

Text& AddLabel(const std::string& name, Transform* parent, const UIRect& rect, float size,
               Color colour, bool bold, TextAlign align = TextAlign::Center)
{
    return AddEmptyLabel(name, parent, rect, size, colour, bold, align);
}

// Pictures ignore presses so that they never cover the button they decorate. A null sprite is
// accepted here: the task icon and the outer stars start that way.
Image& AddPicture(const std::string& name, Transform* parent, const UIRect& rect,
                  std::shared_ptr<Sprite> sprite)
{
    auto& image = AddUi(name, parent, rect)->AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.preserveAspect = true;
    image.raycastTarget = false;
    return image;
}

// A round-ended track with a stretched fill inside it. Callers choose the scale through maxValue:
// the difficulty bar runs to the number of task levels and takes a level as it is, while a task's
// progress bar runs to 1 and takes a fraction.
Slider& AddBar(const std::string& name, Transform* parent, const UIRect& rect, Color fillColour,
               float maxValue)
{
    Ref<GameObject> bar = AddUi(name, parent, rect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    track.cornerRadius = rect.size.y / 2.0f;
    track.raycastTarget = false;
    auto& fill = AddUi("Fill", &bar->transform(), StretchedRect())->AddComponent<Image>();
    fill.color = fillColour;
    fill.cornerRadius = rect.size.y / 2.0f;
    fill.raycastTarget = false;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    slider.maxValue = maxValue;
    return slider;
}

/// A looping rock from side to side while the bool is set, still otherwise.
void AddShakeAnimator(GameObject& object, const char* boolName, AnimProperty property, float amount,
                      float seconds, float rest)
{
    auto& animator = object.AddComponent<Animator>();
    // Idle is a single key at the rest value rather than an empty clip, so that leaving Shake in
    // the middle of a rock puts the property back.
    animator.states["Idle"] = AnimationClip{.name = "Idle", .curves = {{property, {{0.0f, rest}}}}};
    // Starts and ends at rest, so the loop has no jump. With a 0.5 second rock of 7 degrees the
    // keys are 0, +7 at 0.125, -7 at 0.375 and 0 again at 0.5.
    animator.states["Shake"] = AnimationClip{.name = "Shake",
                                             .length = seconds,
                                             .loop = true,
                                             .curves = {{property,
                                                         {{0.0f, rest},
                                                          {seconds * 0.25f, rest + amount},
                                                          {seconds * 0.75f, rest - amount},
                                                          {seconds, rest}}}}};
    animator.defaultState = "Idle";
    animator.transitions = {
        {.from = "Idle", .to = "Shake", .boolName = boolName, .boolValue = true},
        {.from = "Shake", .to = "Idle", .boolName = boolName, .boolValue = false},
    };
}

/// Star pictures, each with its filled star as its one child.
std::vector<Ref<Image>> AddStars(Transform* parent, Vec2 topLeft, float size)
{
    std::vector<Ref<Image>> stars;
    for (int i = 0; i < kStars; ++i)
    {
        // The pivot is moved to the top left corner below, so topLeft is the corner of the first
        // star, and the others follow at steps of size + 4.
        UIRect rect =
            AnchoredRect({0.0f, 1.0f}, {topLeft.x + i * (size + 4.0f), topLeft.y}, {size, size});
        rect.pivot = {0.0f, 1.0f};
        Image& star = AddPicture("img_taskStar" + std::to_string(i), parent, rect, nullptr);
        // The filled star is stretched over its parent, so it can be shown or hidden without
        // touching the outline. Keep it the one child, as the list of stars holds just the outer
        // pictures.
        AddPicture("img_taskStarFilled", &star.transform(), StretchedRect(),
                   ResourcesLoader::Get<Sprite>(ResourcesLoader::kActiveStar));
        stars.push_back(star.RefAs<Image>());
    }
    return stars;
}

// --- The boxes ----------------------------------------------------------------------------

BoxUI& AddBox(Transform* row, int index, const std::string& packKey)
{
    // Centres the row whatever the number of packs: with five, index 0 gives (0 - 2) * 212 = -424
    // and index 4 gives +424. Dividing by 2.0f matters twice: it keeps the half step for an even
    // count, and it makes the subtraction a float one, where an unsigned one could not go below
    // zero.
    UIRect rect = AnchoredRect(
        {0.5f, 1.0f}, {(index - (kBoxPacks.size() - 1) / 2.0f) * kBoxStep, -kBoxesTop}, kBoxSize);
    rect.pivot = {0.5f, 1.0f};
    Ref<GameObject> object = AddUi("box_" + packKey, row, rect);
    auto& back = object->AddComponent<Image>();
    back.sprite = ResourcesLoader::Get<Sprite>("boxes/box_back_closed");
    auto& box = object->AddComponent<BoxUI>();
    box.m_packKey = packKey;
    box.m_back = back.RefAs<Image>();
    box.m_openState = ResourcesLoader::Get<Sprite>("boxes/box_back_ready");
    // The closed background set above doubles as the picture for the not-ready state, so the box
    // starts out in that look.
    box.m_unOpenState = back.sprite;
    Transform* t = &object->transform();

    const UIRect iconRect = TopRect({0.0f, -22.0f}, {kBoxIconSize, kBoxIconSize});
    Image& bought =
        AddPicture("img_boxBought", t, iconRect, ResourcesLoader::Get<Sprite>("boxes/box_closed"));
    // The rock is on the icon alone, so the texts and the background of the box stay still. The
    // Animator therefore sits on the icon's object and not on the one that holds BoxUI.
    AddShakeAnimator(bought.gameObject(), BoxUI::kShake, AnimProperty::Rotation, kShakeAngle,
                     kShakeSeconds, 0.0f);
    box.m_boughtIcon = bought.RefAs<Image>();
    box.m_unboughtIcon = AddPicture("img_boxUnbought", t, iconRect,
                                    ResourcesLoader::Get<Sprite>("boxes/box_unbought"))
                             .RefAs<Image>();
    // The rects of this icon, the open word and the timer overlap near the bottom of the box, so
    // they are alternatives to each other. The speed-up price sits just below the timer and can be
    // shown along with it.
    box.m_wifiIcon =
        AddPicture("img_boxWifi", t, AnchoredRect({0.5f, 0.0f}, {0.0f, 60.0f}, {80.0f, 80.0f}),
                   ResourcesLoader::Get<Sprite>("boxes/icon_noConnection"))
            .RefAs<Image>();

    Text& count = AddLabel("txt_boxTasksCount", t,
                           AnchoredRect({1.0f, 1.0f}, {-10.0f, -8.0f}, {90.0f, 50.0f}), 38.0f,
                           art::kText, true, TextAlign::Right);
    if (UIRect* r = count.gameObject().GetComponent<UIRect>())
        r->pivot = {1.0f, 1.0f};
    // With the pivot moved to the top right corner, the offset of -10 and -8 is the margin from
    // the box's own corner, and the text grows to the left.
    box.m_tasksCountText = count.RefAs<Text>();
    box.m_hardLvlBar = AddBar("sld_boxHardLvl", t, TopRect({0.0f, -184.0f}, kDifficultyBarSize),
                              art::kNegative, static_cast<float>(TaskPack::kTaskLevels))
                           .RefAs<Slider>();

    box.m_openText =
        AddLabel("txt_boxOpen", t, AnchoredRect({0.5f, 0.0f}, {0.0f, 70.0f}, {180.0f, 70.0f}),
                 50.0f, art::kGold, true)
            .RefAs<Text>();
    box.m_timerText =
        AddLabel("txt_boxTimer", t, AnchoredRect({0.5f, 0.0f}, {0.0f, 92.0f}, {190.0f, 56.0f}),
                 40.0f, art::kText, true)
            .RefAs<Text>();
    box.m_lvlReqText =
        AddLabel("txt_boxLvlReq", t, AnchoredRect({0.5f, 0.0f}, {0.0f, 24.0f}, {184.0f, 100.0f}),
                 32.0f, art::kTextDim, false)
            .RefAs<Text>();
    // The price of ending the wait: a gem and the number, side by side.
    Text& price = AddLabel("txt_boxSpeedUpPrice", t,
                           AnchoredRect({0.5f, 0.0f}, {18.0f, 34.0f}, {110.0f, 52.0f}), 38.0f,
                           art::kGem, true, TextAlign::Left);
    // The gem is a child of the price text, so hiding the text's object hides the gem with it.
    AddPicture("img_boxGem", &price.transform(),
               AnchoredRect({0.0f, 0.5f}, {-30.0f, 0.0f}, {44.0f, 44.0f}),
               art::IconSprite(art::Icon::Gem));
    box.m_speedUpPriceText = price.RefAs<Text>();

    object->AddComponent<OnButtonClickTrigger>();
    Button& button = object->AddComponent<Button>();
    BindButton(button, box.RefAs<BoxUI>(), &BoxUI::OnBtnDown);
    box.m_button = button.RefAs<Button>();
    return box;
}

// --- The list -----------------------------------------------------------------------------

void AddPlayPulse(GameObject& button)
{
    auto& animator = button.AddComponent<Animator>();
    animator.states["Idle"] =
        AnimationClip{.name = "Idle", .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}}}}};
    // The pulse takes the first 30 per cent of the loop and the rest is a pause: up to 1.08 at
    // 0.18 seconds, back to 1 at 0.36, then still until 1.2.
    animator.states["Shake"] =
        AnimationClip{.name = "Shake",
                      .length = kPlayPulseSeconds,
                      .loop = true,
                      .curves = {{AnimProperty::Scale,
                                  {{0.0f, 1.0f},
                                   {kPlayPulseSeconds * 0.15f, kPlayPulseScale},
                                   {kPlayPulseSeconds * 0.3f, 1.0f},
                                   {kPlayPulseSeconds, 1.0f}}}}};
    animator.defaultState = "Idle";
    animator.transitions = {
        {.from = "Idle", .to = "Shake", .boolName = TaskUI::kShake, .boolValue = true},
        {.from = "Shake", .to = "Idle", .boolName = TaskUI::kShake, .boolValue = false},
    };
}

/// The face of a task, shared by the list's rows and the hand-out's cards.
struct TaskFace
{
    Ref<Image> background;
    Ref<Image> icon;
    Ref<Text> gameName;
    Ref<Text> description;
    Ref<Text> gold;
    Ref<Text> xp;
    Ref<GameObject> clock;
    Ref<Slider> progress;
    Ref<Text> progressText;
    std::vector<Ref<Image>> stars;
};

// Lays out icon, text column, progress and awards from the outer size, and puts the background
// Image on the object itself. textRight is the width kept free on the right: a row passes 200 for
// its buttons, a card 30 as a plain margin. The caller must copy the returned references into its
// own component, as nothing else keeps them.
TaskFace AddTaskFace(GameObject& object, Vec2 size, float textRight)
{
    TaskFace face;
    auto& back = object.AddComponent<Image>();
    back.raycastTarget = false;
    face.background = back.RefAs<Image>();
    Transform* t = &object.transform();
    // The icon is a square with 45 units free above and below. For a row of 960 by 260 it is 170
    // wide, the column starts at 60 + 170 = 230 and is 960 - 230 - 200 = 530 wide; for a card the
    // figures are 270, 330 and 520.
    const float iconSize = size.y - 90.0f;
    UIRect iconRect = AnchoredRect({0.0f, 0.5f}, {30.0f, 0.0f}, {iconSize, iconSize});
    iconRect.pivot = {0.0f, 0.5f};
    face.icon = AddPicture("img_taskGameIcon", t, iconRect, nullptr).RefAs<Image>();

    const float left = 60.0f + iconSize;
    const float width = size.x - left - textRight;
    // Gives a rect in the text column with its top left corner `top` units below the face's upper
    // edge.
    const auto column = [&](float top, float height)
    {
        UIRect rect = AnchoredRect({0.0f, 1.0f}, {left, -top}, {width, height});
        rect.pivot = {0.0f, 1.0f};
        return rect;
    };
    face.gameName = AddLabel("txt_taskGameName", t, column(18.0f, 56.0f), 42.0f, art::kText, true,
                             TextAlign::Left)
                        .RefAs<Text>();
    // Right-aligned in the column: five stars at 44 units take 220, so in a row they start at 230
    // + 530 - 220 = 540. They share the line with the game's name, whose rect spans the full
    // column, so a long name can reach under them.
    face.stars = AddStars(t, {left + width - (kStars * (kStarSize + 4.0f)), -24.0f}, kStarSize);
    face.description = AddLabel("txt_taskText", t, column(78.0f, 96.0f), 34.0f, art::kTextDim,
                                false, TextAlign::Left)
                           .RefAs<Text>();
    face.description->wrap = true;

    // Leaves 130 units at the end of the column for the per cent text: 120 for its rect and 10 as
    // a gap. A row's bar is 400 wide. The two rects have different bottoms so that their middles
    // line up, at 87 and 88.
    UIRect barRect = AnchoredRect({0.0f, 0.0f}, {left, 78.0f}, {width - 130.0f, 18.0f});
    barRect.pivot = {0.0f, 0.0f};
    Slider& bar = AddBar("sld_taskProgress", t, barRect, art::kPositive, 1.0f);
    face.progress = bar.RefAs<Slider>();
    UIRect percentRect =
        AnchoredRect({0.0f, 0.0f}, {left + width - 120.0f, 66.0f}, {120.0f, 44.0f});
    percentRect.pivot = {0.0f, 0.0f};
    face.progressText =
        AddLabel("txt_taskProgress", t, percentRect, 32.0f, art::kPositive, true, TextAlign::Right)
            .RefAs<Text>();

    // The awards along the bottom: gold, then experience, then the clock of a timed task.
    const auto award = [&](const std::string& name, float x, art::Icon icon, Color colour)
    {
        // An award takes 52 + 130 = 182 units from its x. This is why experience starts at 190 and
        // the clock at 380; a wider text rect would run into the next one.
        UIRect iconAt = AnchoredRect({0.0f, 0.0f}, {left + x, 18.0f}, {44.0f, 44.0f});
        iconAt.pivot = {0.0f, 0.0f};
        AddPicture("img_task" + name, t, iconAt, art::IconSprite(icon));
        UIRect textAt = AnchoredRect({0.0f, 0.0f}, {left + x + 52.0f, 14.0f}, {130.0f, 52.0f});
        textAt.pivot = {0.0f, 0.0f};
        return AddLabel("txt_task" + name, t, textAt, 38.0f, colour, true, TextAlign::Left)
            .RefAs<Text>();
    };
    face.gold = award("Gold", 0.0f, art::Icon::Coin, art::kGold);
    face.xp = award("XP", 190.0f, art::Icon::Star, art::kText);
    UIRect clockAt = AnchoredRect({0.0f, 0.0f}, {left + 380.0f, 16.0f}, {48.0f, 48.0f});
    clockAt.pivot = {0.0f, 0.0f};
    face.clock = AddHudIcon("img_taskClock", t, clockAt, art::Icon::Clock, art::kAccent);
    return face;
}

// Builds one reusable row of the pool. The row holds no task yet: what it shows is written through
// the TaskUI fields wired here. The SliderElemet returned is what the pool keeps, and it sits on
// the same object as the TaskUI.
SliderElemet& AddTaskRow(Transform* content, int index)
{
    Ref<GameObject> row = AddUi("TaskUI_" + std::to_string(index), content, TopRect({}, kRowSize));
    TaskFace face = AddTaskFace(*row, kRowSize, 200.0f);
    auto& task = row->AddComponent<TaskUI>();
    task.m_background = face.background;
    task.m_gameIcon = face.icon;
    task.m_gameName = face.gameName;
    task.m_taskDescription = face.description;
    task.m_awardGold = face.gold;
    task.m_awardXP = face.xp;
    task.m_clock = face.clock;
    task.m_progressSlider = face.progress;
    task.m_progressText = face.progressText;
    task.m_difficultyElements = face.stars;
    Transform* t = &row->transform();

    // The buttons must stay inside the 200 units that AddTaskFace left free. Play reaches 30 + 160
    // = 190 in from the right edge, and being lowered by 44 it starts 114 below the top, clear of
    // the remove and help buttons, which end at 86.
    UIRect playRect = AnchoredRect({1.0f, 0.5f}, {-30.0f, -44.0f}, {160.0f, 120.0f});
    playRect.pivot = {1.0f, 0.5f};
    Button& play = AddHudIconButton("btn_playTask", t, playRect, art::Icon::Play, art::kPositive);
    AddPlayPulse(play.gameObject());
    BindButton(play, task.RefAs<TaskUI>(), &TaskUI::OnPlayBtnDown);
    task.m_playBtn = play.RefAs<Button>();

    UIRect removeRect = AnchoredRect({1.0f, 1.0f}, {-14.0f, -14.0f}, {72.0f, 72.0f});
    removeRect.pivot = {1.0f, 1.0f};
    Ref<GameObject> remove = AddUi("btn_removeTask", t, removeRect);
    auto& removeFace = remove->AddComponent<Image>();
    removeFace.preserveAspect = true;
    remove->AddComponent<OnButtonClickTrigger>();
    Button& removeButton = remove->AddComponent<Button>();
    BindButton(removeButton, task.RefAs<TaskUI>(), &TaskUI::OnRemoveTaskBtnDown);
    task.m_removeTaskBtn = removeButton.RefAs<Button>();

    // Placed beside the remove button, which takes 14 to 86 units from the right edge; this one
    // takes 100 to 172.
    UIRect helpRect = AnchoredRect({1.0f, 1.0f}, {-100.0f, -14.0f}, {72.0f, 72.0f});
    helpRect.pivot = {1.0f, 1.0f};
    Button& help = AddHudIconButton("btn_taskHelp", t, helpRect, art::Icon::Info, art::kPanelColor);
    BindButton(help, task.RefAs<TaskUI>(), &TaskUI::OnHelpBtnDown);
    task.m_helpBtn = help.RefAs<Button>();
    return row->AddComponent<SliderElemet>();
}

// Builds the scrolling window, its content and the pool of rows, and gives the pool's controller
// to the tab. The page needs a UIRect with its real height by now, since that height is read once
// here and a later change to the page does not reach the window.
void AddTaskList(Transform* page, TabTasks& tab)
{
    const float height = Canvas::kReferenceSize.y; // cut by the page's own mask
    // The height is zero for the moment and is set from the page below. As the window hangs
    // kListTop under the page's top, the same amount is taken off its height: a page of 1500 would
    // give 1500 - 380 = 1120.
    UIRect windowRect = AnchoredRect({0.5f, 1.0f}, {0.0f, -kListTop}, {kRowSize.x + 60.0f, 0.0f});
    windowRect.pivot = {0.5f, 1.0f};
    windowRect.anchor = {0.5f, 1.0f};
    Ref<GameObject> window = AddUi("scroll_tasks", page, windowRect);
    // The window reaches the page's bottom, whatever the page's height.
    if (UIRect* rect = window->GetComponent<UIRect>())
        if (const UIRect* pageRect = page->gameObject().GetComponent<UIRect>())
            rect->size.y = pageRect->size.y - kListTop;
    window->AddComponent<RectMask>();
    // Invisible, but left with its default raycast setting, whereas the rows' backgrounds opt out.
    // A press that misses a row's buttons can then land on the window.
    window->AddComponent<Image>().color = Color::White().WithAlpha(0.0f);
    Ref<GameObject> content =
        AddUi("Content", &window->transform(), TopRect({}, {kRowSize.x + 60.0f, 0.0f}));
    auto& scroll = window->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<UIRect>()->RefAs<UIRect>();
    auto& list = window->AddComponent<SliderPoolController>();
    list.m_ScrollRect = scroll.RefAs<ScrollRect>();
    list.m_top = 0;
    list.m_spacing = kRowSpacing;
    // Room under the last row for it to scroll clear of the assistant's button.
    list.m_bottom = static_cast<int>(kRowSize.y) + 200;
    // The same margin is counted twice in the pool size below. Raise it there too if the two ever
    // get separate values, or the pool may be too short to fill the stretch between the markers.
    list.m_maxPoint = kMarkerMargin;
    list.m_minPoint = kMarkerMargin;
    const float step = kRowSize.y + kRowSpacing;
    // Enough rows for the full reference height plus both margins, and two spare. For a height of
    // 1920 it would be (1920 + 600) / 284 = 8.9, rounded up to 9, plus 2, so 11 rows. The window
    // is shorter than that height, which errs on the side of more rows.
    const int poolSize = static_cast<int>(std::ceil((height + 2.0f * kMarkerMargin) / step)) + 2;
    for (int i = 0; i < poolSize; ++i)
        list.m_contentChilds.push_back(AddTaskRow(&content->transform(), i).RefAs<SliderElemet>());
    tab.m_optimisator = list.RefAs<SliderPoolController>();
}

// --- The hand-out -------------------------------------------------------------------------

ParticleBurst& AddEffect(const std::string& name, Transform* parent, const UIRect& rect,
                         std::shared_ptr<Sprite> picture, Vec2 pictureSize)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    Ref<GameObject> spark = AddUi("spark", &object->transform(), TopRect({}, pictureSize));
    if (UIRect* r = spark->GetComponent<UIRect>())
    {
        // TopRect served just to give the size; anchor, pivot and offset are reset here so that
        // the spark sits in the middle of the effect's rect.
        r->anchor = {0.5f, 0.5f};
        r->pivot = {0.5f, 0.5f};
        r->position = {};
    }
    auto& image = spark->AddComponent<Image>();
    image.sprite = std::move(picture);
    image.raycastTarget = false;
    // The spark is the pattern given to the burst, so it is itself kept out of sight.
    spark->SetActive(false);
    auto& effect = object->AddComponent<ParticleBurst>();
    effect.m_template = spark;
    return effect;
}

// Builds the canvas half of the falling box as an inactive template; BuildBoxBody makes the
// physical half. Children are added from back to front. None of them is handed on by reference,
// just the view as a whole, so keep their names when changing the tree.
Ref<GameObject> BuildBoxView(Transform* parent)
{
    const Vec2 size{kBoxBodySize.x * kUnitsPerWorldUnit, kBoxBodySize.y * kUnitsPerWorldUnit};
    Ref<GameObject> view = AddUi("TasksBoxView", parent, AnchoredRect({0.5f, 0.5f}, {}, size));
    Transform* t = &view->transform();
    // The lights behind the box, the flash in front of it.
    ParticleBurst& lights =
        AddEffect("fx_lights", t, StretchedRect(), art::Circle(48, art::kGold), {36.0f, 36.0f});
    // No opening burst but a steady stream. At a rate of 22 and a mean lifetime of 1.1, about 24
    // lights are alive at once.
    lights.m_burstCount = 0;
    lights.m_emitRate = 22.0f;
    lights.m_lifetimeMin = 0.8f;
    lights.m_lifetimeMax = 1.4f;
    lights.m_speedMin = 160.0f;
    lights.m_speedMax = 320.0f;
    lights.m_angle = 90.0f;
    lights.m_spread = 120.0f;
    lights.m_startScale = 1.2f;
    lights.m_endScale = 0.2f;
    lights.m_startAlpha = 0.9f;
    lights.m_seed = 7;
    AddPicture("img_closeBox", t, StretchedRect(),
               ResourcesLoader::Get<Sprite>("boxes/box_closed"));
    AddPicture("img_openBox", t, StretchedRect(), ResourcesLoader::Get<Sprite>("boxes/box_open"));
    ParticleBurst& flash = AddEffect("fx_whiteExplosion", t, StretchedRect(),
                                     art::Circle(64, Color::White()), {60.0f, 60.0f});
    // The opposite of the lights: 40 sparks in one go, fast and short-lived, with no emit rate
    // set. Gravity bends them down, by about 0.5 * 900 * 0.7 * 0.7 = 220 units for the
    // longest-lived.
    flash.m_burstCount = 40;
    flash.m_lifetimeMin = 0.35f;
    flash.m_lifetimeMax = 0.7f;
    flash.m_speedMin = 500.0f;
    flash.m_speedMax = 1100.0f;
    flash.m_startScale = 1.4f;
    flash.m_endScale = 0.1f;
    flash.m_gravity = {0.0f, -900.0f};
    flash.m_seed = 3;
    // A marker without a picture, 0.3 * 320 = 96 units above the middle of the box, near its
    // opening.
    Ref<GameObject> start =
        AddUi("pt_startTask", t, AnchoredRect({0.5f, 0.5f}, {0.0f, size.y * 0.3f}, {10.0f, 10.0f}));

    auto& animator = view->AddComponent<Animator>();
    animator.states["Idle"] =
        AnimationClip{.name = "Idle", .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}}}}};
    // A squash: at 0.1 seconds the box is 0.86 high and 1.1 wide, and by 0.3 both are back at 1,
    // so the return to Idle does not jump. The constant names both the state and its trigger, so
    // the two cannot drift apart.
    animator.states[TasksBox::kShake] = AnimationClip{
        .name = TasksBox::kShake,
        .length = 0.3f,
        .curves = {{AnimProperty::ScaleY, {{0.0f, 1.0f}, {0.1f, 0.86f}, {0.3f, 1.0f}}},
                   {AnimProperty::ScaleX, {{0.0f, 1.0f}, {0.1f, 1.1f}, {0.3f, 1.0f}}}}};
    animator.states[TasksBox::kGoOut] = AnimationClip{
        .name = TasksBox::kGoOut,
        .length = 0.45f,
        .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}, {0.15f, 1.15f}, {0.45f, 0.0f}}}}};
    animator.defaultState = "Idle";
    // The last entry has no `from`, so going out can interrupt either of the other states. Nothing
    // leads back from it: the view ends at scale 0, and another box needs a fresh copy of the
    // template.
    animator.transitions = {
        {.from = "Idle", .to = TasksBox::kShake, .trigger = TasksBox::kShake},
        {.from = TasksBox::kShake, .to = "Idle", .atEnd = true},
        {.to = TasksBox::kGoOut, .trigger = TasksBox::kGoOut},
    };
    view->SetActive(false);
    return view;
}

// The physical half of the box, made as a template in the world and not on the canvas. It carries
// the view template, the layer meant to hold the view, and the factor between the two spaces,
// which has to be the one that BuildBoxView sized the picture with.
Ref<GameObject> BuildBoxBody(const Ref<GameObject>& viewTemplate, const Ref<GameObject>& viewParent)
{
    Ref<GameObject> body = GameObject::CreateTemplate("TasksBox");
    body->AddComponent<Rigidbody2D>().SetGravityScale(kBoxGravityScale);
    body->AddComponent<BoxCollider2D>().size = kBoxBodySize;
    auto& box = body->AddComponent<TasksBox>();
    box.m_viewTemplate = viewTemplate;
    box.m_viewParent = viewParent;
    box.m_viewUnitsPerWorldUnit = kUnitsPerWorldUnit;
    return body;
}

// A card has the same face as a list row but no buttons, and an Animator that runs Hidden, Fly,
// Shown and GoOut. It is left inactive as a template for the scene.
Ref<GameObject> BuildCardTemplate(Transform* parent)
{
    Ref<GameObject> card = AddUi("TaskFromBox", parent, AnchoredRect({0.5f, 0.5f}, {}, kCardSize));
    TaskFace face = AddTaskFace(*card, kCardSize, 30.0f);
    auto& shown = card->AddComponent<TaskFromBox>();
    shown.m_background = face.background;
    shown.m_gameIcon = face.icon;
    shown.m_gameName = face.gameName;
    shown.m_taskDescription = face.description;
    shown.m_awardGold = face.gold;
    shown.m_awardXp = face.xp;
    shown.m_clock = face.clock;
    shown.m_progressBar = face.progress;
    shown.m_hardLvlObjects = face.stars;
    // The card's per cent line belongs to the list; a new task has none.
    if (Text* percent = face.progressText.Get())
        percent->gameObject().SetActive(false);
    // Slightly longer than the clip, 0.45 + 0.05 = 0.5 seconds, so that the card has faded out
    // fully before the time is up. Deriving it from the clip's constant keeps that true when the
    // clip is retimed.
    shown.m_goOutSeconds = kCardOutSeconds + 0.05f;

    auto& animator = card->AddComponent<Animator>();
    animator.states["Hidden"] =
        AnimationClip{.name = "Hidden", .curves = {{AnimProperty::Scale, {{0.0f, 0.0f}}}}};
    // Rises from the box's mouth to the middle of the upper screen, growing as it goes; the
    // clip's first key is overwritten by where the card was made (see TasksBox_OpenScene).
    animator.states[TaskFromBox::kFly] = AnimationClip{
        .name = TaskFromBox::kFly,
        .length = kCardFlySeconds,
        .curves = {{AnimProperty::Scale, {{0.0f, 0.0f}, {kCardFlySeconds, 1.0f}}},
                   {AnimProperty::PositionY, {{0.0f, 0.0f}, {kCardFlySeconds, kCardRestY}}}}};
    // Holds the values that Fly ends with, scale 1 and a height of 300, so the change of state is
    // not visible.
    animator.states["Shown"] =
        AnimationClip{.name = "Shown",
                      .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}}},
                                 {AnimProperty::PositionY, {{0.0f, kCardRestY}}}}};
    // The card's centre goes to -1400, which puts its right edge at -1400 + 440 = -960, while it
    // fades from 1 to 0. The first key is x = 0, so a card that was not centred would jump there.
    animator.states[TaskFromBox::kGoOut] = AnimationClip{
        .name = TaskFromBox::kGoOut,
        .length = kCardOutSeconds,
        .curves = {{AnimProperty::PositionX, {{0.0f, 0.0f}, {kCardOutSeconds, -1400.0f}}},
                   {AnimProperty::Alpha, {{0.0f, 1.0f}, {kCardOutSeconds, 0.0f}}}}};
    animator.defaultState = "Hidden";
    // Fly starts from Hidden alone, so a second trigger cannot restart a card that is already
    // shown. GoOut is open to any state, which lets a card be dismissed in mid-flight, and it has
    // no way back.
    animator.transitions = {
        {.from = "Hidden", .to = TaskFromBox::kFly, .trigger = TaskFromBox::kFly},
        {.from = TaskFromBox::kFly, .to = "Shown", .atEnd = true},
        {.to = TaskFromBox::kGoOut, .trigger = TaskFromBox::kGoOut},
    };
    shown.m_animator = animator.RefAs<Animator>();
    card->SetActive(false);
    return card;
}

} // namespace

// Adds TabTasks to the page and fills it. The boxes go into m_timerPacks in the order of
// kBoxPacks, so an index there matches the pack's place in the row. Call it once per page, after
// the page has its size, because the list reads the page's height.
TabTasks& AddTasksTab(GameObject& page)
{
    Transform* t = &page.transform();
    auto& tab = page.AddComponent<TabTasks>();
    for (size_t i = 0; i < kBoxPacks.size(); ++i)
        tab.m_timerPacks.push_back(AddBox(t, static_cast<int>(i), kBoxPacks[i]).RefAs<BoxUI>());
    AddTaskList(t, tab);
    return tab;
}

// Creates the canvas, the ground's collider and both templates, then wires them into the scene
// component it returns. Background and ground start inactive, so nothing of the hand-out shows
// until the scene turns them on. Sibling order sets the depth: background, ground, boxes, then
// cards on top.
TasksBox_OpenScene& AddTasksHandOut()
{
    Ref<GameObject> canvas = AddCanvas("TasksHandOutCanvas", kHandOutOrder);
    Transform* root = &canvas->transform();
    Ref<GameObject> sceneObject = AddUi("TasksBox_OpenScene", root, StretchedRect());
    auto& scene = sceneObject->AddComponent<TasksBox_OpenScene>();
    Transform* s = &sceneObject->transform();

    Ref<GameObject> back = AddUi("HandOutBackground", s, StretchedRect());
    // Covers the full screen and keeps its default raycast setting, while the ground's band opts
    // out, so a press on the band reaches this image.
    auto& shade = back->AddComponent<Image>();
    shade.color = art::kBackground;
    Text& title = AddLabel("txt_handOutTitle", &back->transform(),
                           TopRect({0.0f, -150.0f}, {1000.0f, 120.0f}), 84.0f, art::kGold, true);
    title.SetText(Localization::Get("handOut_title"));
    scene.m_title = title.RefAs<Text>();
    scene.m_tasksCounter =
        AddLabel("txt_handOutCounter", &back->transform(),
                 TopRect({0.0f, -270.0f}, {600.0f, 90.0f}), 64.0f, art::kText, true)
            .RefAs<Text>();
    // Title and counter are children of the background and are hidden and shown together with it.
    back->SetActive(false);

    // The ground: a band whose top the box lands on.
    UIRect groundRect = AnchoredRect({0.5f, 0.5f}, {0.0f, kGroundTop * kUnitsPerWorldUnit},
                                     {Canvas::kReferenceSize.x, Canvas::kReferenceSize.y});
    // With the pivot on its top edge the band hangs down from -320. It is as tall as the whole
    // reference screen, so it reaches past the bottom edge.
    groundRect.pivot = {0.5f, 1.0f};
    Ref<GameObject> ground = AddUi("HandOutGround", s, groundRect);
    auto& groundFace = ground->AddComponent<Image>();
    groundFace.color = art::kPanelColor;
    groundFace.raycastTarget = false;
    AddLabel("txt_handOutTap", &ground->transform(), TopRect({0.0f, -260.0f}, {1000.0f, 80.0f}),
             46.0f, art::kTextDim, false)
        .SetText(Localization::Get("handOut_tap"));
    ground->SetActive(false);
    // Its body in the world, always there: nothing else in the menu falls.
    Ref<GameObject> groundBody = GameObject::Create("HandOutGroundBody");
    // The collider is centred on its object and 1 unit high, so the centre goes half a unit below
    // the top: -3.2 - 0.5 = -3.7. Changing the height below means changing this half as well.
    groundBody->transform().SetPosition({0.0f, kGroundTop - 0.5f, 0.0f});
    groundBody->AddComponent<BoxCollider2D>().size = {40.0f, 1.0f};

    // Separate layers keep every card in front of every box, in whatever order the copies are
    // made. The templates themselves are parented to the scene object.
    Ref<GameObject> boxLayer = AddUi("BoxLayer", s, StretchedRect());
    Ref<GameObject> cardLayer = AddUi("CardLayer", s, StretchedRect());
    const Ref<GameObject> view = BuildBoxView(s);
    scene.m_boxTemplate = BuildBoxBody(view, boxLayer);
    scene.m_taskTemplate = BuildCardTemplate(s);
    scene.m_cardsParent = cardLayer;
    scene.m_backgound = back;
    scene.m_ground = ground;
    // The box starts 900 canvas units above the centre and its middle falls 9 + 1.6 = 10.6 world
    // units before it rests on the ground.
    scene.m_startBoxPosition = kStartBoxPosition;
    scene.m_startTaskPosition = {0.0f, 0.0f};
    return scene;
}

} // namespace bv
