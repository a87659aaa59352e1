/*
 * Builds the tab that lists the games: a masked scroll view and a card template that TabGames
 * works from. The card carries four faces stacked over its whole area, for a game that can be
 * played, bought, is locked by level, or is still coming. Each face has a component with
 * references to its texts and icon, while GameUIElement collects the buttons and the four faces.
 * The builders leave icons and game texts empty, so the card is a frame to be filled for a given
 * game.
 */
#include "scenes/GamesTabBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "menus/GameUIElement.h"
#include "menus/GameUI_ComingState.h"
#include "menus/GameUI_UnavailableState.h"
#include "menus/GameUI_canBuyState.h"
#include "menus/GameUI_canPlayState.h"
#include "menus/TabGames.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"

#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr Vec2 kCardSize{960.0f, 440.0f};
constexpr float kCardSpacing = 40.0f;
constexpr float kListTop = 30.0f;
// Room at the end for the last card to scroll clear of the assistant's button.
constexpr float kListBottom = 200.0f;
constexpr float kIconSize = 320.0f;
constexpr float kIconInset = 60.0f;
// Everything right of the icon.
constexpr float kRightX = 420.0f;
// The column runs from 420 to 920 on a card 960 wide, leaving a margin of 40.
constexpr float kRightWidth = 500.0f;
constexpr Vec2 kPlayButtonSize{420.0f, 130.0f};
constexpr float kSmallButtonSize = 104.0f;
// Leaves 22 units between buttons of 104. Four of them span 3 * 126 + 104 = 482, which fits the
// column's 500; a fifth would not.
constexpr float kSmallButtonStep = 126.0f;
constexpr float kBadgeSize = 56.0f;
constexpr Vec2 kNewRecordSize{250.0f, 60.0f};
constexpr float kCardCorner = 36.0f;
// ----------------------------------------------------------------------------------------

UIRect TopLeft(Vec2 position, Vec2 size)
{
    // The origin is the parent's top left corner and y grows upwards, so places inside the card
    // have a negative y.
    return AnchoredRect({0.0f, 1.0f}, position, size);
}

// Gives a rect across the right column. `top` is the positive distance from the card's upper edge
// to the rect's upper edge, and the sign is turned here.
UIRect RightColumn(float top, float height)
{
    UIRect rect = TopLeft({kRightX, -top}, {kRightWidth, height});
    rect.pivot = {0.0f, 1.0f};
    return rect;
}

// Faces cover the card completely and so overlap one another, which is why one at a time is meant
// to be seen.
Ref<GameObject> AddFace(const std::string& name, Transform* card)
{
    return AddUi(name, card, StretchedRect());
}

Image& AddIcon(Transform* face)
{
    // Centred in height: (440 - 320) / 2 = 60 above and below, the same as the inset from the
    // left.
    UIRect rect = TopLeft({kIconInset, -(kCardSize.y - kIconSize) / 2.0f}, {kIconSize, kIconSize});
    rect.pivot = {0.0f, 1.0f};
    auto& icon = AddUi("img_gameIcon", face, rect)->AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    return icon;
}

Text& AddLabel(const std::string& name, Transform* face, const UIRect& rect, float size,
               Color colour, bool bold, TextAlign align = TextAlign::Left)
{
    return AddEmptyLabel(name, face, rect, size, colour, bold, align);
}

// Makes a coloured button with a one-line caption. `captionText` is optional and hands back a
// plain pointer to the caption for callers that change it later; BuildBuyFace turns it into a
// reference straight away.
Button& AddCaptionButton(const std::string& name, Transform* parent, const UIRect& rect,
                         Color colour, const std::string& caption, Text** captionText = nullptr)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = colour;
    UIRect inner = StretchedRect();
    inner.position = {20.0f, 8.0f};
    Text& text = AddText(*AddUi("txt_" + name, &object->transform(), inner), caption, 56.0f,
                         art::kText, true);
    text.wrap = false;
    text.minFontSize = 26.0f;
    if (captionText)
        *captionText = &text;
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

/// A small round badge with a number, in the top right corner of `button`.
void AddBadge(Button& button, Ref<Image>& badge, Ref<Text>& number)
{
    // Sticks out 14 units past the button's corner in both directions, so 42 of its 56 units
    // overlap the button.
    UIRect rect = AnchoredRect({1.0f, 1.0f}, {14.0f, 14.0f}, {kBadgeSize, kBadgeSize});
    Ref<GameObject> object = AddUi("img_badge", &button.transform(), rect);
    auto& image = object->AddComponent<Image>();
    image.color = art::kNegative;
    // Half the side as the radius turns the square into a circle.
    image.cornerRadius = kBadgeSize / 2.0f;
    // Badge and number let touches through, so a tap on them still reaches the button below.
    image.raycastTarget = false;
    Text& text = AddText(*AddUi("txt_badge", &object->transform(), StretchedRect()), "0", 36.0f,
                         art::kText, true);
    text.raycastTarget = false;
    // The results go straight into the caller's fields, so the face can reach the badge and its
    // number separately.
    badge = image.RefAs<Image>();
    number = text.RefAs<Text>();
}

// Builds the face of a playable game. What it displays is stored in the face's component, while
// the buttons go to `element`, and m_btns gives the face a list of the same buttons.
void BuildPlayFace(Transform* card, GameUIElement& element)
{
    Ref<GameObject> object = AddFace("PlayState", card);
    auto& face = object->AddComponent<GameUI_canPlayState>();
    Transform* t = &object->transform();
    face.m_gameIcon = AddIcon(t).RefAs<Image>();
    face.m_gameTitle =
        AddLabel("txt_gameTitle", t, RightColumn(30.0f, 90.0f), 68.0f, art::kText, true)
            .RefAs<Text>();

    // A ribbon over the icon's top corner.
    UIRect markRect = TopLeft({24.0f, -24.0f}, kNewRecordSize);
    markRect.pivot = {0.0f, 1.0f};
    Ref<GameObject> mark = AddUi("img_newRecord", t, markRect);
    auto& ribbon = mark->AddComponent<Image>();
    ribbon.color = art::kGold;
    ribbon.cornerRadius = kNewRecordSize.y / 2.0f;
    ribbon.raycastTarget = false;
    Text& markText = AddLabel("txt_newRecord", &mark->transform(), StretchedRect(), 34.0f,
                              art::kBoardBackground, true, TextAlign::Center);
    markText.wrap = false;
    markText.SetText(Localization::Get("lbl_newRecordMark"));
    // Keeps the ribbon's object, so the ribbon and its text can be switched together.
    face.m_recordNewLabel = mark;

    Button& play = AddCaptionButton("btn_play", t, RightColumn(136.0f, kPlayButtonSize.y),
                                    art::kPositive, Localization::Get("btn_play"));
    // RightColumn made the button 500 wide; this narrows it to 420. The pivot is at the top left,
    // so its left edge stays in line with the title.
    if (UIRect* rect = play.gameObject().GetComponent<UIRect>())
        rect->size = kPlayButtonSize;
    element.m_playBtn = play.RefAs<Button>();

    // The order matters: the buttons are picked out of `made` by index below, so a new entry or a
    // swap here must be matched there.
    const std::pair<const char*, art::Icon> small[] = {{"btn_help", art::Icon::Info},
                                                       {"btn_records", art::Icon::List},
                                                       {"btn_features", art::Icon::Plus},
                                                       {"btn_achievements", art::Icon::Star}};
    std::vector<Button*> made;
    for (size_t i = 0; i < std::size(small); ++i)
    {
        // With the pivot at the lower left, y = -(440 - 36) = -404 puts the buttons' lower edges
        // 36 above the card's bottom. Their tops are at 300, clear of the play button, which ends
        // at 136 + 130 = 266.
        UIRect rect = TopLeft({kRightX + i * kSmallButtonStep, -(kCardSize.y - 36.0f)},
                              {kSmallButtonSize, kSmallButtonSize});
        rect.pivot = {0.0f, 0.0f};
        made.push_back(
            &AddHudIconButton(small[i].first, t, rect, small[i].second, art::kPanelColor));
    }
    element.m_helpBtn = made[0]->RefAs<Button>();
    element.m_recordsBtn = made[1]->RefAs<Button>();
    element.m_featuresBtn = made[2]->RefAs<Button>();
    element.m_achievementsBtn = made[3]->RefAs<Button>();
    AddBadge(*made[2], face.m_featuresCount, face.m_featuresCountText);
    AddBadge(*made[3], face.m_achievemntsCount, face.m_achievemntsCountText);
    // Copies the references, so it has to come after the five element fields are set.
    face.m_btns = {element.m_playBtn, element.m_helpBtn, element.m_recordsBtn,
                   element.m_featuresBtn, element.m_achievementsBtn};
    element.m_playState = face.RefAs<GameUI_canPlayState>();
}

// Builds the face of a game that is for sale, with a description and one button whose caption is
// the price.
void BuildBuyFace(Transform* card, GameUIElement& element)
{
    Ref<GameObject> object = AddFace("BuyState", card);
    auto& face = object->AddComponent<GameUI_canBuyState>();
    Transform* t = &object->transform();
    face.m_gameIcon = AddIcon(t).RefAs<Image>();
    face.m_gameName =
        AddLabel("txt_gameName", t, RightColumn(40.0f, 90.0f), 68.0f, art::kText, true)
            .RefAs<Text>();
    face.m_gameDescription =
        AddLabel("txt_gameDescription", t, RightColumn(140.0f, 120.0f), 36.0f, art::kTextDim, false)
            .RefAs<Text>();
    Text* caption = nullptr;
    // The caption starts empty, and m_gamePriceTxt is kept to write the price into. The button
    // ends at 280 + 130 = 410, 30 above the card's bottom.
    Button& buy = AddCaptionButton("btn_buy", t, RightColumn(280.0f, kPlayButtonSize.y), art::kGold,
                                   "", &caption);
    if (UIRect* rect = buy.gameObject().GetComponent<UIRect>())
        rect->size = kPlayButtonSize;
    face.m_gamePriceTxt = caption->RefAs<Text>();
    element.m_buyBtn = buy.RefAs<Button>();
    element.m_buyState = face.RefAs<GameUI_canBuyState>();
}

void BuildLvlReqFace(Transform* card, GameUIElement& element)
{
    Ref<GameObject> object = AddFace("LvlReqState", card);
    auto& face = object->AddComponent<GameUI_UnavailableState>();
    // The whole face answers a tap with the level it opens at.
    auto& hit = object->AddComponent<Image>();
    // Zero alpha keeps the picture unseen while it still gives the Button on this object an area
    // to be touched. The icon and lock on top take no touches, so they do not cut holes in it.
    hit.color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    object->AddComponent<OnButtonClickTrigger>();
    element.m_lvlReqBtn = object->AddComponent<Button>().RefAs<Button>();
    Transform* t = &object->transform();
    face.m_gameIcon = AddIcon(t).RefAs<Image>();
    face.m_gameName =
        AddLabel("txt_gameName", t, RightColumn(40.0f, 90.0f), 68.0f, art::kTextDim, true)
            .RefAs<Text>();
    face.m_gameDescription =
        AddLabel("txt_gameDescription", t, RightColumn(140.0f, 120.0f), 36.0f, art::kTextDim, false)
            .RefAs<Text>();
    // Placed by its lower left corner, 50 units above the card's bottom.
    UIRect lockRect = TopLeft({kRightX, -(kCardSize.y - 50.0f)}, {84.0f, 84.0f});
    lockRect.pivot = {0.0f, 0.0f};
    auto& lock = AddUi("img_lock", t, lockRect)->AddComponent<Image>();
    lock.sprite = art::IconSprite(art::Icon::Lock);
    lock.color = art::kTextDim;
    lock.raycastTarget = false;
    // Starts 20 units right of the 84 wide lock and fills the rest of the column: 104 + 396 = 500.
    UIRect levelRect = TopLeft({kRightX + 104.0f, -(kCardSize.y - 50.0f)}, {396.0f, 84.0f});
    levelRect.pivot = {0.0f, 0.0f};
    face.m_onLvlText = AddLabel("txt_onLvl", t, levelRect, 44.0f, art::kGold, true).RefAs<Text>();
    element.m_unavailableState = face.RefAs<GameUI_UnavailableState>();
}

// This face has no button, so it adds nothing to `element` but the reference to itself.
void BuildComingFace(Transform* card, GameUIElement& element)
{
    Ref<GameObject> object = AddFace("ComingState", card);
    auto& face = object->AddComponent<GameUI_ComingState>();
    Transform* t = &object->transform();
    face.m_gameIcon = AddIcon(t).RefAs<Image>();
    face.m_gameName =
        AddLabel("txt_gameName", t, RightColumn(60.0f, 90.0f), 68.0f, art::kTextDim, true)
            .RefAs<Text>();
    face.m_coming = AddLabel("txt_coming", t, RightColumn(200.0f, 90.0f), 52.0f, art::kAccent, true)
                        .RefAs<Text>();
    element.m_comingState = face.RefAs<GameUI_ComingState>();
}

// Assembles the card with its background and all four faces, then switches the whole card off so
// that the template itself is not seen. The faces are left active here; GameUIElement has a
// reference to each for choosing between them.
Ref<GameObject> BuildCardTemplate(Transform* parent)
{
    Ref<GameObject> card = AddUi("GameUIElement", parent, TopRect({0.0f, 0.0f}, kCardSize));
    auto& back = card->AddComponent<Image>();
    back.color = art::kPanelColor;
    back.cornerRadius = kCardCorner;
    back.raycastTarget = false;
    auto& element = card->AddComponent<GameUIElement>();
    Transform* t = &card->transform();
    BuildPlayFace(t, element);
    BuildBuyFace(t, element);
    BuildLvlReqFace(t, element);
    BuildComingFace(t, element);
    card->SetActive(false);
    return card;
}

} // namespace

// Sets up the page from outside in: TabGames on the page, the masked view, the content inside it,
// and the ScrollRect that moves the content.
TabGames& AddGamesTab(GameObject& page)
{
    Transform* t = &page.transform();
    auto& tab = page.AddComponent<TabGames>();
    Ref<GameObject> view = AddUi("scroll_games", t, StretchedRect());
    view->AddComponent<RectMask>();
    // Presses between the cards still drag the list.
    auto& catcher = view->AddComponent<Image>();
    catcher.color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    // The content starts one card high, without room for a longer list or the paddings.
    UIRect contentRect = TopRect({0.0f, 0.0f}, {Canvas::kReferenceSize.x, kCardSize.y});
    Ref<GameObject> content = AddUi("Content", &view->transform(), contentRect);
    auto& scroll = view->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<UIRect>()->RefAs<UIRect>();
    // The template lives outside the content, so that the content's children are cards only.
    tab.m_gameUITemplate = BuildCardTemplate(t);
    // These values pass the layout on to TabGames, so spacing is tuned by the constants above. The
    // card height must be the one the template was built with.
    tab.m_cardHeight = kCardSize.y;
    tab.m_cardSpacing = kCardSpacing;
    tab.m_topPadding = kListTop;
    tab.m_bottomPadding = kListBottom;
    return tab;
}

} // namespace bv
