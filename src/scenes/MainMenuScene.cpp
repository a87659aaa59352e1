#include "scenes/MainMenuScene.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/GamesListTab.h"
#include "menus/MainMenuHeader.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/OnButtonClickTrigger.h"
#include "services/SceneLoader.h"
#include "services/Texts.h"
#include "startup/Initializer.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// Header strip along the top.
constexpr Vec2 kHeaderSize{1020.0f, 170.0f};
constexpr float kHeaderTop = 30.0f;
constexpr float kHeaderFieldSpacing = 330.0f;
constexpr float kHeaderIconSize = 84.0f;
constexpr float kHeaderTextSize = 60.0f;
constexpr Vec2 kExpBarSize{900.0f, 22.0f};
// Title under the header.
constexpr float kTitleTop = 240.0f;
// Cards: two columns, three rows, from the top.
constexpr int kColumns = 2;
constexpr Vec2 kCardSize{480.0f, 460.0f};
constexpr float kCardGap = 36.0f;
constexpr float kCardsTop = 420.0f;
constexpr float kCardIconSize = 250.0f;
constexpr float kLockIconSize = 70.0f;
// ----------------------------------------------------------------------------------------

Ref<Text> AddHeaderField(Transform* header, const std::string& name, float x,
                         std::shared_ptr<Sprite> icon, Color colour)
{
    UIRect iconRect;
    iconRect.size = {kHeaderIconSize, kHeaderIconSize};
    iconRect.position = {x - 95.0f, 12.0f};
    auto& image = AddUi("img_" + name, header, iconRect)->AddComponent<Image>();
    image.sprite = std::move(icon);
    image.preserveAspect = true;
    image.raycastTarget = false;
    UIRect textRect;
    textRect.size = {190.0f, 90.0f};
    textRect.position = {x + 55.0f, 12.0f};
    Text& text =
        AddText(*AddUi("txt_" + name, header, textRect), "0", kHeaderTextSize, colour, true);
    text.align = TextAlign::Left;
    text.minFontSize = 34.0f;
    return text.RefAs<Text>();
}

void BuildHeader(Transform* root, MainMenuHeader& header)
{
    Ref<GameObject> strip =
        AddUi("MainMenuHeader", root, TopRect({0.0f, -kHeaderTop}, kHeaderSize));
    strip->AddComponent<Image>().sprite = art::Panel();
    Transform* t = &strip->transform();
    header.m_goldCountText = AddHeaderField(t, "goldCount", -kHeaderFieldSpacing,
                                            art::IconSprite(art::Icon::Coin), art::kGold);
    header.m_gemsCountText =
        AddHeaderField(t, "gemsCount", 0.0f, art::IconSprite(art::Icon::Gem), art::kGem);
    header.m_levelText = AddHeaderField(t, "level", kHeaderFieldSpacing,
                                        art::IconSprite(art::Icon::Star), art::kText);

    UIRect barRect;
    barRect.anchor = {0.5f, 0.0f};
    barRect.pivot = {0.5f, 0.0f};
    barRect.position = {0.0f, 20.0f};
    barRect.size = kExpBarSize;
    Ref<GameObject> bar = AddUi("sld_experience", t, barRect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    track.cornerRadius = kExpBarSize.y / 2.0f;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kPositive;
    fill.cornerRadius = kExpBarSize.y / 2.0f;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    header.m_exprienceSlider = slider.RefAs<Slider>();
}

GamesListTab::Card BuildCard(Transform* list, int gameId, int position)
{
    const int column = position % kColumns;
    const int row = position / kColumns;
    const float x = (column - (kColumns - 1) / 2.0f) * (kCardSize.x + kCardGap);
    const float y = -(kCardsTop + row * (kCardSize.y + kCardGap));

    GamesListTab::Card card;
    card.gameId = gameId;
    Ref<GameObject> object =
        AddUi(fmt::format("btn_game_{}", gameId), list, TopRect({x, y}, kCardSize));
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    card.face = face.RefAs<Image>();
    card.button = object->AddComponent<Button>().RefAs<Button>();
    object->AddComponent<OnButtonClickTrigger>();
    Transform* t = &object->transform();

    auto& icon = AddUi("img_icon", t, TopRect({0.0f, -34.0f}, {kCardIconSize, kCardIconSize}))
                     ->AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    card.icon = icon.RefAs<Image>();

    Text& name = AddText(*AddUi("txt_name", t, TopRect({0.0f, -296.0f}, {440.0f, 80.0f})), "",
                         60.0f, art::kText, true);
    name.minFontSize = 36.0f;
    card.name = name.RefAs<Text>();
    Text& status = AddText(*AddUi("txt_status", t, TopRect({0.0f, -376.0f}, {420.0f, 56.0f})), "",
                           40.0f, art::kText, false);
    status.minFontSize = 28.0f;
    card.status = status.RefAs<Text>();

    UIRect lockRect;
    lockRect.anchor = {1.0f, 1.0f};
    lockRect.pivot = {1.0f, 1.0f};
    lockRect.position = {-22.0f, -22.0f};
    lockRect.size = {kLockIconSize, kLockIconSize};
    auto& lock = AddUi("img_lock", t, lockRect)->AddComponent<Image>();
    lock.sprite = art::IconSprite(art::Icon::Lock);
    lock.color = art::kTextDim;
    lock.raycastTarget = false;
    card.lockIcon = lock.RefAs<Image>();
    return card;
}

void BuildDialogs(Initializer& initializer, Transform* root)
{
    Ref<GameObject> layer = AddDialogsLayer(true);
    initializer.m_dlgLvlUp = AddMenuDialogs(&layer->transform(), root);
}

} // namespace

void BuildMainMenuScene(Scene& /*scene*/)
{
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>().backgroundColor = art::kBackground;

    Ref<GameObject> canvas = AddCanvas("Canvas", kSceneUiOrder);
    Transform* root = &canvas->transform();

    Ref<GameObject> menu = GameObject::Create("MainMenu");
    auto& initializer = menu->AddComponent<Initializer>();

    auto& header = canvas->AddComponent<MainMenuHeader>();
    BuildHeader(root, header);
    initializer.m_header = header.RefAs<MainMenuHeader>();

    AddText(*AddUi("txt_title", root, TopRect({0.0f, -kTitleTop}, {1000.0f, 130.0f})),
            Translate("app_name"), 100.0f, art::kText, true);

    Ref<GameObject> list = AddUi("GamesList", root, StretchedRect());
    auto& games = list->AddComponent<GamesListTab>();
    for (int id = 1; id <= 6; ++id)
        games.m_cards.push_back(BuildCard(&list->transform(), id, id - 1));
    initializer.m_gamesTab = games.RefAs<TabAbstract>();

    BuildDialogs(initializer, root);
    AddLoadingScreen();
}

void RegisterMainMenuScene()
{
    SceneManager::Register(SceneLoader::kMainMenuScene, SceneLoader::kMainMenuBuildIndex,
                           BuildMainMenuScene);
}

} // namespace bv
