/*
 * Builds the main menu's feature screens and the dialog that describes one feature.
 * AddFeatureDialogs makes a screen for every game in kGames, then the one dialog they share. A
 * screen takes its button positions from the slot tables here but its connecting lines from the
 * parents in Balance, so the two must agree on feature ids. The builders create the objects, store
 * references to them in the screen, button and dialog components, and bind the buy and ok buttons;
 * most texts and icons start empty and are filled through those references.
 */
#include "scenes/FeaturesBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/GameName.h"
#include "menus/DlgFeatureDescription.h"
#include "menus/FeatureList.h"
#include "menus/FeatureScreen.h"
#include "menus/FeatureTreeBtn.h"
#include "menus/FeatureUIDescription.h"
#include "progression/Balance.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"

#include <array>
#include <cmath>
#include <numbers>
#include <span>
#include <string>

namespace bv
{

namespace
{

// ---- Scene settings -------------------------------------------------------------------
// The screen: one panel over the whole menu, the tree in its upper part, the panel that
// describes the chosen feature under it.
constexpr Vec2 kScreenSize{1040.0f, 1840.0f};
// The title widths depend on this too: a title gives up 96 + 30 on both sides, 252 in all, which
// leaves 788 on a screen and 728 in the dialog.
constexpr float kCloseCrossSize = 96.0f;
// The tree: rows of buttons from the top, a row per step down the feature tree.
constexpr float kTreeTop = 230.0f;
// Rows start 230, 480, 730 and 980 below the panel's top. The board in the fourth row ends at 1150
// and the description panel begins at 1840 - 40 - 560 = 1240, so a fifth row would run into that
// panel.
constexpr float kTreeRowStep = 250.0f;
constexpr float kBoardSize = 170.0f;
constexpr float kFeatureIconSize = 106.0f;
constexpr float kFeatureIconTop = 16.0f;
// Larger than the board by 34, so a rim of 17 shows on every side of it.
constexpr float kHighlightSize = 204.0f;
constexpr float kLevelLabelHeight = 44.0f; // inside the board, under the icon
constexpr float kTreeLineWidth = 10.0f;
// The description panel at the bottom of the screen.
constexpr Vec2 kDescriptionSize{960.0f, 560.0f};
// With the panel's height of 560 it covers 40 to 600 above the screen's foot.
constexpr float kDescriptionBottom = 40.0f;
constexpr Vec2 kPanelBuySize{380.0f, 130.0f};
// The description dialog.
constexpr Vec2 kDialogSize{980.0f, 1160.0f};
constexpr float kDialogIconSize = 240.0f;
constexpr Vec2 kDialogButtonSize{400.0f, 140.0f};
constexpr float kDialogButtonsBottom = 70.0f;
// The buttons end at 70 + 140 = 210 above the dialog's foot, which leaves 40 between them and the
// price.
constexpr float kPriceRowBottom = 250.0f;
constexpr float kButtonTextMargin = 24.0f;

// Where each feature id stands in a game's tree: x from the screen's centre, row from the
// top. The shipped trees: next figure at the root; the hold zone and the combo under it; the
// rows bonus and skipping under the hold zone, single blocks under the combo; undo under
// skipping. Zibba and Murrel add gold figures under single blocks, Dravik rainbow blocks
// under the root with the match bonus under them.
struct Slot
{
    // Looked up in Balance together with the game, so one id may mean different features in
    // different games.
    int featureId;
    // Half the screen is 520 and half a highlight 102, so a value beyond 418 either way would push
    // the highlight over the edge. The widest slot used is at 405.
    float x;
    int row;
};
// The order of entries decides only the order in which lines and buttons are created. Parents are
// found by id, so an entry may stand before or after its parent.
constexpr std::array kCommonTree{
    Slot{1, 0.0f, 0},    Slot{2, -250.0f, 1}, Slot{3, 250.0f, 1},  Slot{4, -375.0f, 2},
    Slot{6, -125.0f, 2}, Slot{5, 250.0f, 2},  Slot{7, -125.0f, 3},
};
// The common tree with id 8 added in a fourth row, straight below id 5 at the same x.
constexpr std::array kGoldFigureTree{
    Slot{1, 0.0f, 0},    Slot{2, -250.0f, 1}, Slot{3, 250.0f, 1},  Slot{4, -375.0f, 2},
    Slot{6, -125.0f, 2}, Slot{5, 250.0f, 2},  Slot{7, -125.0f, 3}, Slot{8, 250.0f, 3},
};
// Id 8 stands in the second row here, not at the bottom as in kGoldFigureTree. The closest
// neighbours, at -405 and -205, are 200 apart, which leaves 30 between two boards of 170.
constexpr std::array kDravikTree{
    Slot{1, 0.0f, 0},   Slot{2, -305.0f, 1}, Slot{8, 0.0f, 1},
    Slot{3, 305.0f, 1}, Slot{4, -405.0f, 2}, Slot{6, -205.0f, 2},
    Slot{9, 0.0f, 2},   Slot{5, 305.0f, 2},  Slot{7, -205.0f, 3},
};
// ----------------------------------------------------------------------------------------

std::span<const Slot> TreeOf(GameName game)
{
    // The tables are constants of static storage, so the returned span stays valid after the call.
    // Korvid, Lantoro and Ostrel take the default; a game with features of its own needs both a
    // table and a case here.
    switch (game)
    {
    case GameName::Zibba:
    case GameName::Murrel:
        return kGoldFigureTree;
    case GameName::Dravik:
        return kDravikTree;
    default:
        return kCommonTree;
    }
}

// A game missing from this list gets no screen. The order is also the order of FeatureList's
// m_featureControllers.
constexpr std::array kGames{GameName::Korvid,  GameName::Zibba,  GameName::Dravik,
                            GameName::Lantoro, GameName::Ostrel, GameName::Murrel};

/// Centre of a slot's board, from the panel's top centre.
Vec2 SlotCentre(const Slot& slot)
{
    // Positions grow upwards, so a slot below the top has a negative y. For Slot{4, -375, 2} the
    // sum is 230 + 2 * 250 + 85 = 815, giving the centre (-375, -815).
    return {slot.x, -(kTreeTop + slot.row * kTreeRowStep + kBoardSize / 2.0f)};
}

// The label starts empty, for the caller or the owning component to fill. It takes no presses, so
// a tap on the text still reaches the button under it.
Text& AddLabel(Transform* parent, const std::string& name, const UIRect& rect, float size,
               Color color, bool bold)
{
    Text& text = AddText(*AddUi(name, parent, rect), "", size, color, bold);
    text.raycastTarget = false;
    return text;
}

// The face image remains the target for presses, while the caption ignores them. A long translated
// caption stays on one line and shrinks, down to size 24, instead of wrapping out of the button.
Button& AddCaptionButton(const std::string& name, Transform* parent, const UIRect& rect,
                         Color color, const std::string& caption)
{
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    UIRect inner = StretchedRect();
    inner.position = {kButtonTextMargin, 10.0f};
    Text& text = AddLabel(&object->transform(), "txt_" + name, inner, 52.0f, art::kText, true);
    text.SetText(caption);
    text.wrap = false;
    text.minFontSize = 24.0f;
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

/// A price: the coin, then the amount; the amount's object holds the coin, so that hiding
/// the price hides both.
Text& AddPrice(Transform* parent, const std::string& name, const UIRect& rect)
{
    Text& price = AddLabel(parent, name, rect, 64.0f, art::kText, true);
    price.align = TextAlign::Left;
    price.wrap = false;
    price.minFontSize = 36.0f;
    UIRect coinRect = AnchoredRect({0.0f, 0.5f}, {-16.0f, 0.0f}, {80.0f, 80.0f});
    // Anchored to the amount's left edge but held by its own right edge, the coin covers -96 to
    // -16 from where the amount starts. Callers must leave that much room to the left of the
    // price's rectangle.
    coinRect.pivot = {1.0f, 0.5f};
    AddHudIcon("img_coin", &price.transform(), coinRect, art::Icon::Coin, art::kGold);
    return price;
}

// Only hands the button to the dialog through m_closeButton; unlike the buy and ok buttons, it
// gets no handler here.
void AddCloseCross(Transform* panel, DlgAbstract& dialog)
{
    Button& close = AddHudIconButton(
        "btn_close", panel,
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseCrossSize, kCloseCrossSize}),
        art::Icon::Close, art::kPanelBorder);
    dialog.m_closeButton = close.RefAs<Button>();
}

/// The line from a parent's board to its child's, under both.
void AddTreeLine(Transform* tree, Vec2 from, Vec2 to)
{
    // The line is a flat bar as long as the distance, laid at the midpoint and then turned. From
    // slot 1 at (0, -315) to slot 2 at (-250, -565) the difference is (-250, -250), the length
    // about 354, the midpoint (-125, -440) and the angle -135 degrees.
    const Vec2 d{to.x - from.x, to.y - from.y};
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    UIRect rect =
        TopRect({(from.x + to.x) / 2.0f, (from.y + to.y) / 2.0f}, {length, kTreeLineWidth});
    // The bar turns about its pivot, so the pivot must be its middle; held by its top edge it
    // would swing away from the two boards.
    rect.pivot = {0.5f, 0.5f};
    Ref<GameObject> line = AddUi("img_treeLine", tree, rect);
    auto& image = line->AddComponent<Image>();
    image.color = art::kPanelBorder;
    image.raycastTarget = false;
    // atan2 answers in radians and copes with a vertical line, where d.x is 0: a child straight
    // below its parent gives -90 degrees.
    line->transform().SetLocalRotation(std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>);
}

// Builds one slot as a highlight with the board over it, and the icon, ids and level inside the
// board. The FeatureTreeBtn on the slot receives references to all of them; the sprites of board
// and icon are not set here.
FeatureTreeBtn& AddTreeButton(Transform* tree, GameName game, const Slot& slot)
{
    const std::string id = std::to_string(slot.featureId);
    // The slot is the highlight's square, centred on the board; the level hangs below it.
    UIRect slotRect = TopRect(SlotCentre(slot), {kHighlightSize, kHighlightSize});
    // SlotCentre gives a centre, so the rectangle has to be held by its middle.
    slotRect.pivot = {0.5f, 0.5f};
    Ref<GameObject> object = AddUi("FeatureSlot_" + id, tree, slotRect);
    auto& button = object->AddComponent<FeatureTreeBtn>();
    Transform* t = &object->transform();

    // Created before the board so that the board covers all but the rim.
    Ref<GameObject> light = AddUi("img_highlight", t, StretchedRect());
    auto& ring = light->AddComponent<Image>();
    ring.color = art::kAccent;
    ring.cornerRadius = kHighlightSize * 0.22f;
    ring.raycastTarget = false;
    // Starts switched off; m_hightLight lets the button turn it on.
    light->SetActive(false);
    button.m_hightLight = light;

    // "FeatureSlot_1" occurs in every game's screen. The board's name carries the game as well as
    // the id, which keeps it unique among the screens.
    Ref<GameObject> boardObject = AddUi("btn_feature_" + std::string(ToString(game)) + "_" + id, t,
                                        AnchoredRect({0.5f, 0.5f}, {}, {kBoardSize, kBoardSize}));
    auto& board = boardObject->AddComponent<Image>();
    board.preserveAspect = true;
    boardObject->AddComponent<OnButtonClickTrigger>();
    // The press belongs to the board, not to the larger slot around it, so a tap on the
    // highlight's rim does nothing.
    button.m_showDescriptionBtn = boardObject->AddComponent<Button>().RefAs<Button>();
    button.m_board = board.RefAs<Image>();
    Transform* b = &boardObject->transform();
    auto& icon = AddUi("img_featureIcon", b,
                       TopRect({0.0f, -kFeatureIconTop}, {kFeatureIconSize, kFeatureIconSize}))
                     ->AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    button.m_gameIcon = icon.RefAs<Image>();
    Text& ids = AddLabel(b, "txt_ids", AnchoredRect({0.0f, 1.0f}, {14.0f, -8.0f}, {80.0f, 40.0f}),
                         28.0f, art::kTextDim, false);
    ids.align = TextAlign::Left;
    button.m_idsText = ids.RefAs<Text>();

    // On the board rather than under it, where the line to a child below would cross it.
    const UIRect levelRect =
        AnchoredRect({0.5f, 0.0f}, {0.0f, 8.0f}, {kBoardSize - 20.0f, kLevelLabelHeight});
    Text& level = AddLabel(b, "txt_featureLevel", levelRect, 36.0f, art::kText, true);
    level.wrap = false;
    button.m_featureLevelText = level.RefAs<Text>();
    return button;
}

// Lays out the name at the top, the body text under it, and the price and buy button along the
// foot. The price and the button are built once and serve whichever feature is chosen.
Ref<FeatureUIDescription> AddDescriptionPanel(Transform* panel)
{
    UIRect rect = AnchoredRect({0.5f, 0.0f}, {0.0f, kDescriptionBottom}, kDescriptionSize);
    rect.pivot = {0.5f, 0.0f};
    Ref<GameObject> object = AddUi("FeatureUIDescription", panel, rect);
    auto& back = object->AddComponent<Image>();
    back.color = art::kBoardBackground;
    back.cornerRadius = 36.0f;
    back.raycastTarget = false;
    auto& description = object->AddComponent<FeatureUIDescription>();
    Transform* t = &object->transform();
    // Leaves a margin of 40 on either side: 960 - 80 = 880.
    const float inner = kDescriptionSize.x - 80.0f;

    Text& name = AddLabel(t, "txt_featureName", TopRect({0.0f, -30.0f}, {inner, 90.0f}), 62.0f,
                          art::kText, true);
    name.wrap = false;
    name.minFontSize = 30.0f;
    description.m_featureName = name.RefAs<Text>();
    // The requirement and what the feature does share one place: only one of them shows.
    const UIRect body = TopRect({0.0f, -130.0f}, {inner, 240.0f});
    // The shared place ends 130 + 240 = 370 below the panel's top, and the buy row begins at 560 -
    // 40 - 130 = 390, so neither text reaches the price.
    Text& required = AddLabel(t, "txt_levelRequared", body, 46.0f, art::kNegative, false);
    required.minFontSize = 28.0f;
    description.m_levelRequaredText = required.RefAs<Text>();
    Text& text = AddLabel(t, "txt_featureDescription", body, 44.0f, art::kTextDim, false);
    text.minFontSize = 28.0f;
    description.m_featureDescription = text.RefAs<Text>();

    // Measured from the panel's centre, the price runs from -200 to 60 and the buy button from 60
    // to 440. Widening either one means moving the other.
    UIRect priceRect = AnchoredRect({0.5f, 0.0f}, {-200.0f, 40.0f}, {260.0f, kPanelBuySize.y});
    priceRect.pivot = {0.0f, 0.0f};
    description.m_priceText = AddPrice(t, "txt_featurePrice", priceRect).RefAs<Text>();
    UIRect buyRect = AnchoredRect({1.0f, 0.0f}, {-40.0f, 40.0f}, kPanelBuySize);
    buyRect.pivot = {1.0f, 0.0f};
    Button& buy = AddCaptionButton("btn_buyFeaturePanel", t, buyRect, art::kPositive,
                                   Localization::Get("btn_buy"));
    BindButton(buy, description.RefAs<FeatureUIDescription>(), &FeatureUIDescription::OnBuyBtnDown);
    description.m_buyFeatureBtn = buy.RefAs<Button>();
    return description.RefAs<FeatureUIDescription>();
}

// Adapts the stock dialog panel: its button goes, its message is hidden, and the tree and the
// description panel take their place. The FeatureScreen component sits on the dialog's root.
Ref<FeatureScreen> AddFeatureScreen(Transform* layer, GameName game)
{
    const std::string name = "FeatureScreen_" + std::string(ToString(game));
    DialogParts parts = AddDialogPanel(name, layer, {.size = kScreenSize, .titleSize = 72.0f});
    AddOpeningAnimation(*parts.root);
    if (Button* button = parts.button.Get())
        Destroy(button->gameObject());
    if (Text* message = parts.message.Get())
        message->gameObject().SetActive(false);
    auto& screen = parts.root->AddComponent<FeatureScreen>();
    screen.m_gameName = game;
    Transform* panel = &parts.panel->transform();
    if (Text* title = parts.title.Get())
    {
        title->wrap = false;
        title->minFontSize = 40.0f;
        // Trimmed equally on both sides, although the cross is only on the right, so that the
        // title stays centred.
        title->gameObject().GetComponent<UIRect>()->size.x =
            kScreenSize.x - 2.0f * (kCloseCrossSize + 30.0f);
        screen.m_title = parts.title;
    }

    // Stretched over the whole panel, so that slot positions can be counted from the panel's top
    // centre.
    Ref<GameObject> treeObject = AddUi("FeatureTree", panel, StretchedRect());
    Transform* tree = &treeObject->transform();
    const std::span<const Slot> slots = TreeOf(game);
    // The lines follow the configuration's parents, drawn first so that the boards cover
    // their ends.
    const Balance& balance = Balance::Instance();
    for (const Slot& slot : slots)
    {
        // The enumerator's number serves as the game's id in the configuration, so reordering
        // GameName would pick another game's features.
        const Feature* feature = balance.GetFeature(static_cast<int>(game), slot.featureId);
        // No line is drawn for a root, whose parent is 0, or for a slot the configuration does not
        // know. Such a slot still gets its button in the loop below.
        if (!feature || feature->parentID == 0)
            continue;
        // A parent that has no slot in this tree matches nothing, and the child is then left
        // without a line.
        for (const Slot& parent : slots)
            if (parent.featureId == feature->parentID)
                AddTreeLine(tree, SlotCentre(parent), SlotCentre(slot));
    }
    for (const Slot& slot : slots)
    {
        FeatureTreeBtn& button = AddTreeButton(tree, game, slot);
        // The id is stored beside the button, so the screen can match a button to its feature
        // without reading the slot table.
        screen.m_features.push_back({slot.featureId, button.RefAs<FeatureTreeBtn>()});
    }
    screen.m_featureDescription = AddDescriptionPanel(panel);
    AddCloseCross(panel, screen);
    return screen.RefAs<FeatureScreen>();
}

// A single dialog serves all the games, so it holds no game or feature of its own at this point.
Ref<DlgFeatureDescription> AddDescriptionDialog(Transform* layer)
{
    DialogParts parts =
        AddDialogPanel("DlgFeatureDescription", layer, {.size = kDialogSize, .titleSize = 72.0f});
    AddOpeningAnimation(*parts.root);
    if (Button* button = parts.button.Get())
        Destroy(button->gameObject());
    auto& dialog = parts.root->AddComponent<DlgFeatureDescription>();
    Transform* panel = &parts.panel->transform();
    if (Text* title = parts.title.Get())
    {
        title->wrap = false;
        title->minFontSize = 32.0f;
        title->gameObject().GetComponent<UIRect>()->size.x =
            kDialogSize.x - 2.0f * (kCloseCrossSize + 30.0f);
        dialog.m_featureName = parts.title;
    }
    auto& icon = AddUi("img_featureIcon", panel,
                       TopRect({0.0f, -190.0f}, {kDialogIconSize, kDialogIconSize}))
                     ->AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    dialog.m_featureIcon = icon.RefAs<Image>();
    // The stock message is kept here and moved between icon and price. Its top is 190 + 240 + 30 =
    // 460 and its height 1160 - 460 - 250 - 120 = 330, so it ends 370 above the foot, 20 over the
    // price row's top at 350.
    if (Text* message = parts.message.Get())
    {
        UIRect* rect = message->gameObject().GetComponent<UIRect>();
        const float top = 190.0f + kDialogIconSize + 30.0f;
        rect->position.y = -top;
        rect->size.y = kDialogSize.y - top - kPriceRowBottom - 120.0f;
        dialog.m_featureDescription = parts.message;
    }
    UIRect priceRect = AnchoredRect({0.5f, 0.0f}, {-60.0f, kPriceRowBottom}, {300.0f, 100.0f});
    priceRect.pivot = {0.0f, 0.0f};
    dialog.m_featurePriceText = AddPrice(panel, "txt_featurePrice", priceRect).RefAs<Text>();

    // Buy and ok share this place, so only one of them should be active at a time. Both are
    // created active, and ok, added later, lies over buy until the dialog hides one through its
    // references.
    const UIRect buttonRect =
        AnchoredRect({0.5f, 0.0f}, {0.0f, kDialogButtonsBottom}, kDialogButtonSize);
    Button& buy = AddCaptionButton("btn_buyFeature", panel, buttonRect, art::kPositive,
                                   Localization::Get("btn_buy"));
    BindButton(buy, dialog.RefAs<DlgFeatureDescription>(), &DlgFeatureDescription::OnBuyBtnDown);
    dialog.m_buyButton = buy.RefAs<Button>();
    Button& ok = AddCaptionButton("btn_okFeature", panel, buttonRect, art::kAccent,
                                  Localization::Get("btn_ok"));
    // CloseDlg belongs to the base class, hence the reference to DlgAbstract.
    BindButton(ok, dialog.RefAs<DlgAbstract>(), &DlgAbstract::CloseDlg);
    dialog.m_okButton = ok.RefAs<Button>();
    AddCloseCross(panel, dialog);
    return dialog.RefAs<DlgFeatureDescription>();
}

} // namespace

FeatureDialogs AddFeatureDialogs(Transform* layer)
{
    // Created without a parent, so the list stands apart from the dialogs layer that holds the
    // screens.
    Ref<GameObject> object = GameObject::Create("FeatureList");
    auto& list = object->AddComponent<FeatureList>();
    for (GameName game : kGames)
        list.m_featureControllers.push_back(AddFeatureScreen(layer, game));
    // After the screens: the dialog opens over them.
    return {list.RefAs<FeatureList>(), AddDescriptionDialog(layer)};
}

} // namespace bv
