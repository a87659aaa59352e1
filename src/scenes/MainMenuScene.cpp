/*
 * Builds the main menu out of game objects in code: a camera, a canvas with the tab pages, header,
 * footer and assistant button, then a dialogs layer, tutorials and a loading screen. One
 * "MainMenu" object carries the Initializer and the TabsController, and the build functions fill
 * their fields with references to the parts they create. The four tabs lie side by side on a strip
 * behind a window one tab wide, and the footer buttons ask the controller to move between them.
 * The build order matters, because later steps take references that earlier ones have stored.
 */
#include "scenes/MainMenuScene.h"
#include "scenes/AssistantDialogBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "hud/FlyObjectsEffect.h"
#include "menus/ActiveTasksCounter.h"
#include "menus/AvailableGamesInShopCount.h"
#include "menus/AvailableItemsInShopCounter.h"
#include "menus/MainMenuFooter.h"
#include "menus/MainMenuHeader.h"
#include "menus/ShareOnDesktop.h"
#include "menus/TabGames.h"
#include "menus/TabProfile.h"
#include "menus/TabTasks.h"
#include "menus/TabsController.h"
#include "online/OnlineSettings.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/GamesTabBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/MenuTutorialsBuilding.h"
#include "scenes/ProfileTabBuilding.h"
#include "scenes/SceneBuilding.h"
#include "scenes/ShopTabBuilding.h"
#include "scenes/TasksTabBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/SceneLoader.h"
#include "shop/TabShop.h"
#include "startup/Initializer.h"

#include <array>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// Header strip along the top.
constexpr Vec2 kHeaderSize{1020.0f, 190.0f};
constexpr float kHeaderTop = 20.0f;
// Centres of the header's groups: gold at x -330, gems at 0 and the level around +330, where the
// star takes 290 and the experience text 440.
constexpr float kHeaderFieldSpacing = 330.0f;
constexpr float kHeaderIconSize = 84.0f;
constexpr float kHeaderTextSize = 56.0f;
constexpr float kGoToButtonSize = 64.0f;
constexpr Vec2 kExpBarSize{860.0f, 26.0f};
// The band the tabs fill: under the header and the settings button, over the footer.
constexpr float kTabsTop = 360.0f;
// Shared by three places: TabsHeight subtracts it, the footer buttons are this tall, and the
// assistant's button starts 30 units above it. Changing it moves all three together.
constexpr float kFooterHeight = 200.0f;
constexpr float kProfileTabTop = 15.0f;
// Swiping: screen pixels, seconds, and the slide's share of the way per second.
constexpr float kMinDistanceForMove = 24.0f;
constexpr float kMinSwipeDistance = 40.0f;
constexpr float kMinSwipeTime = 0.3f;
constexpr float kTabMovementSpeed = 12.0f;
// Footer buttons: the active one full and a little larger, the others dimmed.
constexpr float kFooterIconSize = 96.0f;
// The "Pressed" clip starts from this alpha and the normal state holds it, so both must keep using
// the same constant or the button would jump when it becomes active.
constexpr float kFooterNormalAlpha = 0.55f;
constexpr float kFooterPressedScale = 1.12f;
constexpr float kFooterAnimSeconds = 0.15f;
// The assistant's button, over the footer's right end.
constexpr Vec2 kAssistantSize{130.0f, 130.0f};
// ----------------------------------------------------------------------------------------

struct TabInfo
{
    const char* pageName;
    // Localization key for the footer label; BuildTabs passes no title to the pages from here.
    const char* titleKey;
    const char* buttonName;
    art::Icon icon;
};
// Indexed by the TabsController tab constants, so the rows must stay in that order. A tab added to
// kTabsCount without a row here would still compile and leave null names for the page and button.
constexpr std::array<TabInfo, TabsController::kTabsCount> kTabs{{
    {"TabShop", "tab_shop", "btn_tab_shop", art::Icon::Coin},
    {"TabGames", "tab_games", "btn_tab_games", art::Icon::Grid},
    {"TabTasks", "tab_tasks", "btn_tab_tasks", art::Icon::List},
    {"TabProfile", "tab_profile", "btn_tab_profile", art::Icon::Person},
}};

// Height left between the top offset and the footer: a reference height of 1920 would give 1920 -
// 360 - 200 = 1360. The window, the strip and each page use it, so they stay equally tall.
float TabsHeight()
{
    return Canvas::kReferenceSize.y - kTabsTop - kFooterHeight;
}

// The two parts of a currency group that MainMenuHeader keeps: its icon and its number.
struct HeaderField
{
    Ref<Image> icon;
    Ref<Text> text;
};

// Adds an icon and a number around the group's centre x. For gold, x is -330, which puts the icon
// at -440 and the text at -305. The "0" is only a starting text; the caller stores the returned
// references in the header component.
HeaderField AddHeaderField(Transform* header, const std::string& name, float x,
                           std::shared_ptr<Sprite> icon, Color colour)
{
    UIRect iconRect;
    iconRect.size = {kHeaderIconSize, kHeaderIconSize};
    iconRect.position = {x - 110.0f, 22.0f};
    auto& image = AddUi("img_" + name, header, iconRect)->AddComponent<Image>();
    image.sprite = std::move(icon);
    image.preserveAspect = true;
    image.raycastTarget = false;
    UIRect textRect;
    textRect.size = {170.0f, 90.0f};
    textRect.position = {x + 25.0f, 22.0f};
    Text& text =
        AddText(*AddUi("txt_" + name, header, textRect), "0", kHeaderTextSize, colour, true);
    text.align = TextAlign::Left;
    text.wrap = false;
    // A long amount has to stay on one line, so it may shrink from 56 down to 30 instead of
    // wrapping.
    text.minFontSize = 30.0f;
    return {image.RefAs<Image>(), text.RefAs<Text>()};
}

// Adds the plus button 140 to the right of a group's centre, at -190 for gold and 140 for gems.
// The caller attaches the action.
Button& AddGoToButton(const std::string& name, Transform* header, float x)
{
    UIRect rect;
    rect.size = {kGoToButtonSize, kGoToButtonSize};
    rect.position = {x + 140.0f, 22.0f};
    return AddHudIconButton(name, header, rect, art::Icon::Plus, art::kPositive);
}

// Creates the strip's widgets and stores references to them in `header`. That component sits on
// the canvas object, not on the strip made here, although the strip bears its name.
void BuildHeader(Transform* root, MainMenuHeader& header)
{
    Ref<GameObject> strip =
        AddUi("MainMenuHeader", root, TopRect({0.0f, -kHeaderTop}, kHeaderSize));
    strip->AddComponent<Image>().sprite = art::Panel();
    Transform* t = &strip->transform();
    const HeaderField gold = AddHeaderField(t, "goldCount", -kHeaderFieldSpacing,
                                            art::IconSprite(art::Icon::Coin), art::kGold);
    const HeaderField gems =
        AddHeaderField(t, "gemsCount", 0.0f, art::IconSprite(art::Icon::Gem), art::kGem);
    header.m_goldCountText = gold.text;
    header.m_goldIcon = gold.icon;
    header.m_gemsCountText = gems.text;
    header.m_gemsIcon = gems.icon;

    Button& toGold = AddGoToButton("btn_goToGold", t, -kHeaderFieldSpacing);
    // The listener holds a Ref and looks the header up at each press, so a press does nothing once
    // the reference is empty. A captured plain reference could dangle.
    toGold.AddListener(
        [ref = header.RefAs<MainMenuHeader>()]
        {
            if (MainMenuHeader* shown = ref.Get())
                shown->GoToShop(TabShop::kGoldSection);
        });
    header.m_goToGoldBtn = toGold.RefAs<Button>();
    Button& toGems = AddGoToButton("btn_goToGems", t, 0.0f);
    toGems.AddListener(
        [ref = header.RefAs<MainMenuHeader>()]
        {
            if (MainMenuHeader* shown = ref.Get())
                shown->GoToShop(TabShop::kGemsSection);
        });
    header.m_goToGemsBtn = toGems.RefAs<Button>();

    // The level: a star with the number in it, a button that adds a level in development.
    UIRect levelRect;
    levelRect.size = {120.0f, 120.0f};
    levelRect.position = {kHeaderFieldSpacing - 40.0f, 22.0f};
    Ref<GameObject> level = AddUi("btn_addLvl", t, levelRect);
    // The button's own graphic is a clear one: a locked button would grey the star.
    level->AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    // The star is a child that takes no raycasts, so a press on it is left to the clear image on
    // the button object. Its number is a child of the star and is excluded in the same way.
    Ref<GameObject> starObject = AddUi("img_level", &level->transform(), StretchedRect());
    auto& star = starObject->AddComponent<Image>();
    star.sprite = art::IconSprite(art::Icon::Star);
    star.preserveAspect = true;
    star.raycastTarget = false;
    Text& levelText = AddText(*AddUi("txt_level", &starObject->transform(), StretchedRect()), "1",
                              48.0f, art::kBoardBackground, true);
    levelText.wrap = false;
    levelText.raycastTarget = false;
    header.m_levelText = levelText.RefAs<Text>();
    header.m_expIcon = star.RefAs<Image>();
    level->AddComponent<OnButtonClickTrigger>();
    Button& addLevel = level->AddComponent<Button>();
    BindButton(addLevel, header.RefAs<MainMenuHeader>(), &MainMenuHeader::AddLevel);
    header.m_addLvlBtn = addLevel.RefAs<Button>();
    // Read once while the scene is built; a later change of the settings does not reach this
    // header.
    header.m_isDevelopmentBuild = OnlineSettings::Current().IsDevelopmentBuild();

    UIRect expRect;
    expRect.size = {200.0f, 60.0f};
    expRect.position = {kHeaderFieldSpacing + 110.0f, 22.0f};
    Text& expText = AddText(*AddUi("txt_expCount", t, expRect), "0/0", 34.0f, art::kTextDim, false);
    expText.wrap = false;
    expText.minFontSize = 20.0f;
    expText.align = TextAlign::Left;
    header.m_expCountText = expText.RefAs<Text>();

    UIRect barRect;
    // Anchor and pivot both lie at the bottom centre, so position is the bar's lower edge: with a
    // height of 26 it covers 22 to 48 above the strip's bottom.
    barRect.anchor = {0.5f, 0.0f};
    barRect.pivot = {0.5f, 0.0f};
    barRect.position = {0.0f, 22.0f};
    barRect.size = kExpBarSize;
    Ref<GameObject> bar = AddUi("sld_experience", t, barRect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    // Half of the height, 26 / 2 = 13, gives fully round ends. The fill uses the same radius to
    // match its track.
    track.cornerRadius = kExpBarSize.y / 2.0f;
    track.raycastTarget = false;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kPositive;
    fill.cornerRadius = kExpBarSize.y / 2.0f;
    fill.raycastTarget = false;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    header.m_exprienceSlider = slider.RefAs<Slider>();
}

/// One full-width page of the strip, its x the tab's place.
Ref<GameObject> AddTabPage(Transform* strip, int index)
{
    UIRect rect;
    rect.size = {Canvas::kReferenceSize.x, TabsHeight()};
    // Offset by whole tab widths: index 0 stays at the strip's origin and index 2 lies two
    // reference widths to the right.
    rect.position = {index * Canvas::kReferenceSize.x, 0.0f};
    return AddUi(kTabs[static_cast<size_t>(index)].pageName, strip, rect);
}

// Gives a footer button its three states: normal, the short growth to active, and the active state
// at rest. MainMenuFooter's trigger names choose between them.
void AddFooterAnimator(GameObject& button)
{
    auto& animator = button.AddComponent<Animator>();
    animator.unscaledTime = true;
    // A clip with one key per curve, at time 0, holds that scale and alpha. It sets both
    // properties, so entering a still state leaves nothing over from the clip before.
    const auto still = [](const char* name, float scale, float alpha)
    {
        return AnimationClip{.name = name,
                             .curves = {{AnimProperty::Scale, {{0.0f, scale}}},
                                        {AnimProperty::Alpha, {{0.0f, alpha}}}}};
    };
    AnimationClip normal = still(MainMenuFooter::kNormal, 1.0f, kFooterNormalAlpha);
    AnimationClip pressedStill = still("PressedIdle", kFooterPressedScale, 1.0f);
    // Runs for 0.15 seconds from scale 1 to 1.12 and from alpha 0.55 to 1. Its first keys equal
    // the normal state and its last ones "PressedIdle", so neither change of state shows a jump.
    AnimationClip pressed{
        .name = MainMenuFooter::kPressed,
        .length = kFooterAnimSeconds,
        .curves = {
            {AnimProperty::Scale, {{0.0f, 1.0f}, {kFooterAnimSeconds, kFooterPressedScale}}},
            {AnimProperty::Alpha, {{0.0f, kFooterNormalAlpha}, {kFooterAnimSeconds, 1.0f}}}}};
    // Each state is keyed by its clip's name, and the transitions below refer to those same names,
    // so a renamed clip needs its transition changed too.
    for (const AnimationClip& clip : {normal, pressedStill, pressed})
        animator.states[clip.name] = clip;
    animator.defaultState = normal.name;
    // The animated press passes through the growth clip and moves on to "PressedIdle" at its end;
    // the immediate trigger goes straight there. Only the move at the clip's end names the state
    // it leaves.
    animator.transitions = {
        {.to = MainMenuFooter::kPressed, .trigger = MainMenuFooter::kPressed},
        {.to = "PressedIdle", .trigger = MainMenuFooter::kPressedImmediately},
        {.from = MainMenuFooter::kPressed, .to = "PressedIdle", .atEnd = true},
        {.to = MainMenuFooter::kNormal, .trigger = MainMenuFooter::kNormal},
    };
}

/// The footer's badges: what the shop sells the player now, the games the level opened that
/// the player has not bought, the tasks to play.
void AddFooterBadge(GameObject& button, int tab)
{
    // A quarter of the icon size, so 24 units to the left. The profile tab matches no branch below
    // and gets no badge.
    const Vec2 offset{-kFooterIconSize / 4.0f, 0.0f};
    if (tab == TabsController::kShopTab)
    {
        const BadgeParts badge = AddBadge(&button.transform(), offset);
        auto& counter = button.AddComponent<AvailableItemsInShopCounter>();
        counter.m_label = badge.label;
        counter.m_counterText = badge.text;
    }
    else if (tab == TabsController::kGamesTab)
    {
        const BadgeParts badge = AddBadge(&button.transform(), offset);
        auto& counter = button.AddComponent<AvailableGamesInShopCount>();
        counter.m_label = badge.label;
        counter.m_counterText = badge.text;
    }
    else if (tab == TabsController::kTasksTab)
    {
        const BadgeParts badge = AddBadge(&button.transform(), offset);
        auto& counter = button.AddComponent<ActiveTasksCounter>();
        counter.m_label = badge.label;
        counter.m_tasksCounterText = badge.text;
    }
}

// Builds one button per tab and returns the footer component for the caller to store. The buttons
// call back into `tabs`, so the controller must exist first.
MainMenuFooter& BuildFooter(Transform* root, TabsController& tabs)
{
    // The footer's face reaches a little above its buttons: the active one, scaled up, stays
    // on it instead of standing out over its top edge as a dark box.
    const float overflow = kFooterHeight * (kFooterPressedScale - 1.0f) / 2.0f;
    // The overflow is 200 * 0.12 / 2 = 12, which makes the face 212 high. The buttons stay 200
    // high and centred at 100, so an active one reaches exactly 212.
    UIRect rect = AnchoredRect({0.5f, 0.0f}, {0.0f, 0.0f},
                               {Canvas::kReferenceSize.x, kFooterHeight + overflow});
    rect.pivot = {0.5f, 0.0f};
    Ref<GameObject> object = AddUi("MainMenuFooter", root, rect);
    auto& back = object->AddComponent<Image>();
    back.color = art::kPanelColor;
    auto& footer = object->AddComponent<MainMenuFooter>();
    // Equal shares of the reference width, with centres at (i + 0.5) shares: a width of 1080 would
    // give cells of 270 centred at 135, 405, 675 and 945.
    const float width = Canvas::kReferenceSize.x / TabsController::kTabsCount;
    const Ref<TabsController> controller = tabs.RefAs<TabsController>();
    for (int i = 0; i < TabsController::kTabsCount; ++i)
    {
        const TabInfo& info = kTabs[static_cast<size_t>(i)];
        // Pivot in the middle, so that the active button grows evenly about its centre.
        UIRect cell = AnchoredRect({0.0f, 0.0f}, {(i + 0.5f) * width, kFooterHeight / 2.0f},
                                   {width, kFooterHeight});
        cell.pivot = {0.5f, 0.5f};
        Ref<GameObject> button = AddUi(info.buttonName, &object->transform(), cell);
        // The footer's own colour: the dimming of an inactive button leaves it as it is.
        button->AddComponent<Image>().color = art::kPanelColor;
        auto& icon = AddUi("img_icon", &button->transform(),
                           TopRect({0.0f, -24.0f}, {kFooterIconSize, kFooterIconSize}))
                         ->AddComponent<Image>();
        icon.sprite = art::IconSprite(info.icon);
        icon.preserveAspect = true;
        icon.raycastTarget = false;
        // The label is translated once, here; it is plain text afterwards and does not follow a
        // change of language by itself.
        Text& label =
            AddText(*AddUi("txt_label", &button->transform(),
                           AnchoredRect({0.5f, 0.0f}, {0.0f, 26.0f}, {width - 20.0f, 56.0f})),
                    Localization::Get(info.titleKey), 36.0f, art::kText, true);
        label.wrap = false;
        label.minFontSize = 20.0f;
        label.raycastTarget = false;
        button->AddComponent<OnButtonClickTrigger>();
        auto& press = button->AddComponent<Button>();
        // The index is captured by value, so each button keeps its own tab number after the loop
        // has moved on.
        press.AddListener(
            [controller, i]
            {
                if (TabsController* shown = controller.Get())
                    shown->MoveToTab(i);
            });
        AddFooterAnimator(*button);
        AddFooterBadge(*button, i);
        // Pushed in loop order, so a button's place in the list is also its tab index.
        footer.m_buttons.push_back(press.RefAs<Button>());
    }
    return footer;
}

// Places a round image at the lower right, 30 units in from the edge and 30 above the footer. No
// Button is added here and the disc takes no raycasts; the returned object is handed to the tabs
// controller and to the assistant dialog.
Ref<GameObject> AddAssistantButton(Transform* root)
{
    UIRect rect = AnchoredRect({1.0f, 0.0f}, {-30.0f, kFooterHeight + 30.0f}, kAssistantSize);
    rect.pivot = {1.0f, 0.0f};
    Ref<GameObject> object = AddUi("img_assistant", root, rect);
    auto& disc = object->AddComponent<Image>();
    disc.color = art::kAccent;
    // Half of the side, 130 / 2 = 65, turns the square image into a disc.
    disc.cornerRadius = kAssistantSize.x / 2.0f;
    disc.raycastTarget = false;
    UIRect iconRect = StretchedRect();
    iconRect.position = {26.0f, 26.0f};
    AddHudIcon("img_assistantIcon", &object->transform(), iconRect, art::Icon::Person, art::kText);
    return object;
}

// Creates the window, the strip and the four pages. Each tab is stored twice, in the controller's
// array under its tab index and in the initializer's own field, so a new or replaced tab must be
// set in both.
void BuildTabs(Transform* root, Initializer& initializer, TabsController& tabs)
{
    // The strip sits in a window one tab wide: on a wider screen the neighbours stay hidden.
    UIRect viewRect;
    viewRect.anchor = {0.5f, 1.0f};
    viewRect.pivot = {0.5f, 1.0f};
    viewRect.position = {0.0f, -kTabsTop};
    viewRect.size = {Canvas::kReferenceSize.x, TabsHeight()};
    Ref<GameObject> view = AddUi("TabsView", root, viewRect);
    view->AddComponent<RectMask>();
    UIRect stripRect;
    stripRect.size = {Canvas::kReferenceSize.x, TabsHeight()};
    Ref<GameObject> strip = AddUi("TabsStrip", &view->transform(), stripRect);
    // The controller gets the strip, not the window around it: the mask has to stay still while
    // the pages move behind it.
    tabs.m_strip = strip->GetComponent<UIRect>()->RefAs<UIRect>();
    Transform* s = &strip->transform();

    Ref<GameObject> shopPage = AddTabPage(s, TabsController::kShopTab);
    TabShop& shop = AddShopTab(*shopPage);
    tabs.m_tabs[TabsController::kShopTab] = shop.RefAs<TabAbstract>();
    initializer.m_shopTab = shop.RefAs<TabAbstract>();

    Ref<GameObject> gamesPage = AddTabPage(s, TabsController::kGamesTab);
    TabGames& games = AddGamesTab(*gamesPage);
    tabs.m_tabs[TabsController::kGamesTab] = games.RefAs<TabAbstract>();
    initializer.m_gamesTab = games.RefAs<TabAbstract>();

    Ref<GameObject> tasksPage = AddTabPage(s, TabsController::kTasksTab);
    TabTasks& tasks = AddTasksTab(*tasksPage);
    tabs.m_tabs[TabsController::kTasksTab] = tasks.RefAs<TabAbstract>();
    initializer.m_tasksTab = tasks.RefAs<TabAbstract>();

    Ref<GameObject> profilePage = AddTabPage(s, TabsController::kProfileTab);
    // No title: the card with the player's name heads the page, and the footer names the tab;
    // with a title the language button fell under the footer.
    const Ref<TabProfile> profile =
        AddProfileTab(&profilePage->transform(), {.top = kProfileTabTop});
    // This builder returns a Ref where the other three return a reference, so the result is
    // checked. If it is empty, neither the controller nor the initializer receives a profile tab.
    if (TabProfile* shown = profile.Get())
    {
        tabs.m_tabs[TabsController::kProfileTab] = shown->RefAs<TabAbstract>();
        initializer.m_profileTab = shown->RefAs<TabAbstract>();
    }
}

// Points the flying rewards at the header's texts; experience goes to the level number in the
// star, not to the experience count. Does nothing when no effect instance exists, so the effect
// and the header must both be built before this call.
void AimFlyingRewards(const MainMenuHeader& header)
{
    if (FlyObjectsEffect* effect = FlyObjectsEffect::Instance.Get())
    {
        effect->m_goldTarget = header.m_goldCountText;
        effect->m_gemsTarget = header.m_gemsCountText;
        effect->m_expTarget = header.m_levelText;
    }
}

} // namespace

// Assembles the menu in dependency order: the tabs controller before the footer whose buttons call
// it, the assistant's button before the dialog that receives it, and the header before the rewards
// are aimed at it. Objects are made through GameObject::Create and the helpers, so the scene
// argument is not needed.
void BuildMainMenuScene(Scene& /*scene*/)
{
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>().backgroundColor = art::kBackground;

    Ref<GameObject> canvas = AddCanvas("Canvas", kSceneUiOrder);
    Transform* root = &canvas->transform();

    Ref<GameObject> menu = GameObject::Create("MainMenu");
    auto& initializer = menu->AddComponent<Initializer>();
    menu->AddComponent<ShareOnDesktop>();

    auto& tabs = menu->AddComponent<TabsController>();
    // The tuning values are set before the pages, footer and assistant button are attached to the
    // controller.
    tabs.m_minDistanceForMove = kMinDistanceForMove;
    tabs.m_minSwipeDistance = kMinSwipeDistance;
    tabs.m_minSwipeTime = kMinSwipeTime;
    tabs.m_tabMovementSpeed = kTabMovementSpeed;
    BuildTabs(root, initializer, tabs);

    auto& header = canvas->AddComponent<MainMenuHeader>();
    BuildHeader(root, header);
    initializer.m_header = header.RefAs<MainMenuHeader>();

    tabs.m_footer = BuildFooter(root, tabs).RefAs<MainMenuFooter>();
    tabs.m_openAssistantBtn = AddAssistantButton(root);
    // Comes after the assignment above; any earlier, the controller would not yet hold the button
    // it is asked to refresh.
    tabs.RefreshAssistantButton();

    Ref<GameObject> layer = AddDialogsLayer(true);
    // The level-up dialog is the one result the initializer keeps; the call also receives the
    // canvas root, besides the layer that holds the dialogs.
    initializer.m_dlgLvlUp = AddMenuDialogs(&layer->transform(), root);
    AddAssistantDialog(&layer->transform(), tabs.m_openAssistantBtn);
    AddTasksHandOut();
    AddFlyObjectsEffect();
    // Needs the effect created on the line before and the texts stored by BuildHeader. Moved above
    // either, it would leave the targets unset or empty.
    AimFlyingRewards(header);
    AddMenuTutorials();
    AddLoadingScreen();
}

// Ties the builder to the menu's name and build index. Nothing is built here; the function is only
// handed over to the scene manager.
void RegisterMainMenuScene()
{
    SceneManager::Register(SceneLoader::kMainMenuScene, SceneLoader::kMainMenuBuildIndex,
                           BuildMainMenuScene);
}

} // namespace bv
