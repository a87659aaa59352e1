/*
 * Builds the shop's object tree and hands its live parts to the components that run it. One group
 * of builders makes the purchase dialogs, the other the tab with its section buttons and scrolling
 * page. Small helpers create a titled block, a tile, a label or a button; the section builders
 * combine them in the order of a key list and store Refs to the parts each component needs. Many
 * texts are created empty and are reachable afterwards through those Refs. Positions on the page
 * are running sums, so a section's own height and the step to the next section must come from the
 * same formula and the same tile count.
 */
#include "scenes/ShopTabBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/AvailableTasksInShopCounter.h"
#include "menus/MainMenuDialogs.h"
#include "menus/VerticalAutoSlider.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogParts.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "shop/BuyGemShopButton.h"
#include "shop/BuyGoldShopButton.h"
#include "shop/BuyTaskPackShopBtn.h"
#include "shop/BuyTimerTaskShopBtn.h"
#include "shop/DlgBuyGold.h"
#include "shop/DlgBuyTaskPack.h"
#include "shop/DlgSpeedUpTimerTask.h"
#include "shop/GemsShopSection.h"
#include "shop/GoldShopSection.h"
#include "shop/TabShop.h"
#include "shop/TasksShopSection.h"

#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
// The price on a buy button: the currency's icon left of the number, both centred.
constexpr float kPriceIconSize = 76.0f;
constexpr Vec2 kPriceTextSize{220.0f, 100.0f};
// Buying gold: the pack's picture over the question.
constexpr Vec2 kBuyGoldSize{860.0f, 860.0f};
constexpr float kBuyGoldPictureSize = 220.0f;
// Buying a task pack: count and difficulty, then what the tasks may pay.
constexpr Vec2 kBuyTaskPackSize{900.0f, 960.0f};
constexpr float kPackRowsTop = 190.0f;
constexpr Vec2 kDifficultyBarSize{440.0f, 34.0f};
constexpr float kAwardRowStep = 100.0f;
// Speeding up a box.
constexpr Vec2 kSpeedUpSize{860.0f, 680.0f};
// The tab: a row of section buttons over the scrolling page.
constexpr Vec2 kNavButtonSize{320.0f, 100.0f};
// Must stay above the button width: 345 - 320 leaves 25 units between neighbours. With three
// buttons at -345, 0 and 345 the row spans -505 to 505.
constexpr float kNavButtonStep = 345.0f;
// The buttons end at 10 + 100 = 110, which leaves 20 units before the scroll view at kPageTop.
// Raising this or the button height calls for a larger kPageTop too.
constexpr float kNavTop = 10.0f;
constexpr float kPageTop = 130.0f; // where the scroll view starts, under the section buttons
constexpr float kSlideSpeed = 0.35f;
// Sections: a heading, then a grid of tiles three wide; the page's margins around them.
constexpr float kSectionWidth = 1000.0f;
constexpr float kSectionGap = 60.0f;
constexpr float kPageMargin = 20.0f;
constexpr float kHeadingHeight = 110.0f;
// Tied to the section width: 3 * 320 for the tiles plus 2 * 20 for the gaps is exactly
// kSectionWidth, 1000. Changing the columns, tile width or spacing alone makes the grid wider or
// narrower than its heading block.
constexpr int kColumns = 3;
constexpr Vec2 kTileSpacing{20.0f, 24.0f};
// The height is nearly used up: the button covers the bottom 20 + 96 units, so it starts at 284,
// and the amount label, 214 plus 48 * 1.4, ends at about 281. A larger amount font needs a taller
// tile.
constexpr Vec2 kPackTileSize{320.0f, 400.0f}; // gems and gold
// Taller than a pack tile to fit the difficulty bar, which ends at 300 + 24 = 324, above the
// button's top edge at 480 - 116 = 364.
constexpr Vec2 kTaskTileSize{320.0f, 480.0f};
constexpr float kTileCorner = 30.0f;
constexpr Vec2 kTileButtonSize{280.0f, 96.0f};
// Every tile: a name of up to two lines, then the icon.
constexpr float kTileTitleTop = 14.0f;
constexpr float kTileTitleHeight = 84.0f;
constexpr float kTileIconTop = 100.0f;
constexpr float kTileIconSize = 110.0f;
constexpr float kPackAmountTop = 214.0f; // gems and gold: the amount under the icon
constexpr float kTaskCountTop = 216.0f;  // task packs: the number of tasks, then difficulty
constexpr float kTaskBarTop = 300.0f;
// Buttons priced in gems or gold: a deeper green, on which the red of a short balance reads.
constexpr Color kPriceFace = Color::Rgb(34, 112, 66);
// Room under the last section for the assistant's button.
constexpr float kPageBottom = 200.0f;
// ----------------------------------------------------------------------------------------

struct PriceButton
{
    // A raw pointer, used only while a dialog is being wired; whatever a dialog keeps is taken
    // from it as a Ref.
    Button* button = nullptr;
    Ref<Text> price;
};

/// A bottom-row buy button showing the price after the currency's icon.
PriceButton AddPriceButton(const std::string& name, Transform* panel, art::Icon currency,
                           Color currencyColor)
{
    // The button gets no caption of its own; MakePriceLabel supplies the icon and the text that is
    // returned for the dialog to fill.
    Button& buy = AddRowButton(name, panel, 0.0f, kPriceFace, "");
    Text& price = MakePriceLabel(buy, "img_currency", currency, currencyColor,
                                 {.textSize = kPriceTextSize, .iconSize = kPriceIconSize});
    return {&buy, price.RefAs<Text>()};
}

/// A small caption line across the panel at `top`.
Text& AddCaption(const std::string& name, Transform* panel, float top, float width)
{
    Text& caption = AddText(*AddUi(name, panel, TopRect({0.0f, -top}, {width, 60.0f})), "", 40.0f,
                            art::kTextDim, false);
    // One line only: a long translation shrinks, down to the minimum size, instead of wrapping
    // into the row below.
    caption.wrap = false;
    caption.minFontSize = 24.0f;
    return caption;
}

/// An icon and a value side by side, centred at `top`.
Text& AddIconValue(const std::string& name, Transform* panel, float top, art::Icon icon,
                   Color color)
{
    Ref<GameObject> row = AddUi(name, panel, TopRect({0.0f, -top}, {600.0f, 80.0f}));
    Transform* r = &row->transform();
    UIRect iconRect = AnchoredRect({0.5f, 0.5f}, {-20.0f, 0.0f}, {70.0f, 70.0f});
    // With the pivot on the right edge, x = -20 is where the icon ends, so it covers -90 to -20.
    // The text below has its pivot on the left and starts at 0, which keeps a 20 unit gap however
    // long the value is.
    iconRect.pivot = {1.0f, 0.5f};
    AddHudIcon("img_" + name, r, iconRect, icon, color);
    UIRect textRect = AnchoredRect({0.5f, 0.5f}, {0.0f, 0.0f}, {280.0f, 80.0f});
    textRect.pivot = {0.0f, 0.5f};
    Text& value = AddText(*AddUi("txt_" + name, r, textRect), "", 52.0f, art::kText, true);
    value.align = TextAlign::Left;
    value.wrap = false;
    value.minFontSize = 28.0f;
    return value;
}

Ref<DlgBuyGold> BuildBuyGold(Transform* layer)
{
    auto [parts, dialog, panel] = AddMenuDialog<DlgBuyGold>("DlgBuyGold", layer, kBuyGoldSize);
    // This dialog has no heading: the picture takes the top of the panel, and the question goes in
    // the message text.
    HideText(parts.title.Get());
    Image& picture = AddPicture("img_goldPack", panel, 90.0f, kBuyGoldPictureSize);
    dialog.m_image = picture.RefAs<Image>();
    dialog.m_message = parts.message;
    // The message gets what is left between the picture and the button row: it starts at 90 + 220
    // + 30 = 340. Moving or resizing the picture means changing the same 90 in both calls.
    FitMessage(parts, 90.0f + kBuyGoldPictureSize + 30.0f, RowButtonsTop());
    PriceButton buy = AddPriceButton("btn_buyGold", panel, art::Icon::Gem, art::kGem);
    dialog.m_buyBtn = buy.button->RefAs<Button>();
    dialog.m_buyLabel = buy.price;
    BindButton(*buy.button, dialog.RefAs<DlgBuyGold>(), &DlgBuyGold::OnBuyGoldBtnDown);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgBuyGold>();
}

Ref<DlgBuyTaskPack> BuildBuyTaskPack(Transform* layer)
{
    auto [parts, dialog, panel] =
        AddMenuDialog<DlgBuyTaskPack>("DlgBuyTaskPack", layer, kBuyTaskPackSize);
    // The reverse of the gold dialog: the title stays and shows the pack's name, while the message
    // is hidden because the rows below take its place.
    dialog.m_name = parts.title;
    HideText(parts.message.Get());
    const float width = kBuyTaskPackSize.x - 120.0f;

    // Running offset from the panel's top edge; each row is placed at it and then moves it on. The
    // rows land at 190 (difficulty caption), 270 (bar and count), 400 (award caption), 480 (gold)
    // and 580 (XP), so an added row shifts those after it.
    float top = kPackRowsTop;
    dialog.m_difficultyCaption = AddCaption("txt_difficulty", panel, top, width).RefAs<Text>();
    top += 80.0f;
    // The difficulty bar on the left, the number of tasks on the right of the same row.
    UIRect barRect = TopRect({-90.0f, -top - 20.0f}, kDifficultyBarSize);
    // The bar is centred at x = -90 and is 440 wide, so it spans -310 to 130. The count is centred
    // at 220 + 60 = 280 and spans 180 to 380, so the two cannot overlap. Their differing vertical
    // offsets bring both centres to nearly the same height, 307 and 310.
    dialog.m_hardLvlSlider =
        AddDifficultyBar("sld_packDifficulty", panel, barRect, false).RefAs<Slider>();
    Text& count = AddText(
        *AddUi("txt_packTasksCount", panel,
               TopRect({kDifficultyBarSize.x / 2.0f + 60.0f, -top + 10.0f}, {200.0f, 100.0f})),
        "", 72.0f, art::kGold, true);
    count.wrap = false;
    dialog.m_tasksCount = count.RefAs<Text>();
    top += 130.0f;
    dialog.m_awardCaption = AddCaption("txt_award", panel, top, width).RefAs<Text>();
    top += 80.0f;
    dialog.m_potentialGold =
        AddIconValue("potentialGold", panel, top, art::Icon::Coin, art::kGold).RefAs<Text>();
    top += kAwardRowStep;
    dialog.m_potentialXP =
        AddIconValue("potentialXP", panel, top, art::Icon::Star, art::kText).RefAs<Text>();

    // Unlike in the other two dialogs, no click handler is bound here; the dialog receives the
    // button itself through m_buyBtn.
    PriceButton buy = AddPriceButton("btn_buyTaskPack", panel, art::Icon::Gem, art::kGem);
    dialog.m_buyBtn = buy.button->RefAs<Button>();
    dialog.m_price = buy.price;
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgBuyTaskPack>();
}

Ref<DlgSpeedUpTimerTask> BuildSpeedUpTimerTask(Transform* layer)
{
    auto [parts, dialog, panel] =
        AddMenuDialog<DlgSpeedUpTimerTask>("DlgSpeedUpTimerTask", layer, kSpeedUpSize);
    HideText(parts.title.Get());
    AddHudIcon("img_clock", panel, TopRect({0.0f, -70.0f}, {150.0f, 150.0f}), art::Icon::Clock,
               art::kGem);
    dialog.m_message = parts.message;
    // The clock ends at 70 + 150 = 220, so the message starts 30 units under it and runs down to
    // the button row.
    FitMessage(parts, 250.0f, RowButtonsTop());
    PriceButton speedUp = AddPriceButton("btn_speedUp", panel, art::Icon::Gem, art::kGem);
    // Only the price text is stored; the button is reached just through the click handler bound
    // next.
    dialog.m_price = speedUp.price;
    BindButton(*speedUp.button, dialog.RefAs<DlgSpeedUpTimerTask>(),
               &DlgSpeedUpTimerTask::OnSpeedUpBtnDown);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgSpeedUpTimerTask>();
}

// --- The tab ------------------------------------------------------------------------------

/// The grid cell of tile `index` in a section, below its heading.
UIRect TileCell(int index, Vec2 tileSize)
{
    // Equals kSectionWidth with the present constants. It is computed from the tile size so that
    // the row stays centred if a section uses another one.
    const float rowWidth = kColumns * tileSize.x + (kColumns - 1) * kTileSpacing.x;
    UIRect rect;
    rect.anchor = {0.5f, 1.0f};
    // The pivot is the tile's top left corner while the anchor is the middle of the section's top
    // edge, so x runs from the centre line and y is negative downwards.
    rect.pivot = {0.0f, 1.0f};
    rect.size = tileSize;
    // Fills row by row. For index 4 with pack tiles the column is 4 % 3 = 1 and the row 4 / 3 = 1,
    // giving x = -500 + 340 = -160 and y = -(110 + 424) = -534.
    rect.position = {-rowWidth / 2.0f + (index % kColumns) * (tileSize.x + kTileSpacing.x),
                     -(kHeadingHeight + (index / kColumns) * (tileSize.y + kTileSpacing.y))};
    return rect;
}

// Height of a section with its heading, rounding the tile count up to whole rows: 4 pack tiles
// take (4 + 2) / 3 = 2 rows, so 110 + 2 * 400 + 24 = 934. Expects at least one tile, since with
// none the gap term becomes negative. Must use the same heading, spacing and column constants as
// TileCell, or the last row and the next section drift apart.
float SectionHeight(int tiles, Vec2 tileSize)
{
    const int rows = (tiles + kColumns - 1) / kColumns;
    return kHeadingHeight + rows * tileSize.y + (rows - 1) * kTileSpacing.y;
}

struct SectionParts
{
    Ref<GameObject> root;
    Ref<Text> noAds; // none for a section without the line
};

/// A section's block on the page at `top`: its heading and, when asked, the no-ads line.
SectionParts AddSection(const std::string& name, Transform* page, float top, float height,
                        const std::string& titleKey, bool withNoAds)
{
    Ref<GameObject> root = AddUi(name, page, TopRect({0.0f, -top}, {kSectionWidth, height}));
    Transform* t = &root->transform();
    UIRect titleRect = AnchoredRect({0.0f, 1.0f}, {10.0f, -10.0f}, {600.0f, 90.0f});
    Text& title = AddText(*AddUi("txt_sectionTitle", t, titleRect), Localization::Get(titleKey),
                          64.0f, art::kText, true);
    title.align = TextAlign::Left;
    title.wrap = false;
    title.minFontSize = 36.0f;
    SectionParts parts{root, {}};
    if (withNoAds)
    {
        // Hangs from the right edge and covers 620 to 990 of the section's 1000 units, while the
        // heading covers 10 to 610, so both fit on one line.
        UIRect noAdsRect = AnchoredRect({1.0f, 1.0f}, {-10.0f, -10.0f}, {370.0f, 90.0f});
        Text& noAds = AddText(*AddUi("txt_noAds", t, noAdsRect), "", 44.0f, art::kPositive, true);
        noAds.align = TextAlign::Right;
        noAds.wrap = false;
        noAds.minFontSize = 24.0f;
        parts.noAds = noAds.RefAs<Text>();
    }
    return parts;
}

Ref<GameObject> AddTile(const std::string& name, Transform* section, const UIRect& cell)
{
    Ref<GameObject> tile = AddUi(name, section, cell);
    auto& back = tile->AddComponent<Image>();
    back.color = art::kPanelColor;
    back.cornerRadius = kTileCorner;
    // The background lets presses through, so a drag that starts on a tile reaches the scroll view
    // behind it; only the tile's button is there to be pressed.
    back.raycastTarget = false;
    return tile;
}

/// The tile's name: two lines where one does not hold it.
Text& AddTileTitle(Transform* tile)
{
    Text& text = AddText(
        *AddUi("txt_title", tile, TopRect({0.0f, -kTileTitleTop}, {290.0f, kTileTitleHeight})), "",
        36.0f, art::kText, true);
    // Wrapping is left as AddText sets it, unlike in the other tile labels, because a title may
    // take two lines.
    text.minFontSize = 24.0f;
    return text;
}

Text& AddTileLabel(const std::string& name, Transform* tile, float top, float size, Color colour)
{
    // The box height follows the font size, 1.4 times it, so a 48 unit label is about 67 high and
    // may shrink to 24 to fit its width.
    Text& text = AddText(*AddUi(name, tile, TopRect({0.0f, -top}, {290.0f, size * 1.4f})), "", size,
                         colour, true);
    text.wrap = false;
    text.minFontSize = size * 0.5f;
    return text;
}

Ref<Image> AddTileIcon(Transform* tile, float top, art::Icon icon, Color colour)
{
    Ref<GameObject> object = AddHudIcon(
        "img_icon", tile, TopRect({0.0f, -top}, {kTileIconSize, kTileIconSize}), icon, colour);
    return object->GetComponent<Image>()->RefAs<Image>();
}

/// The tile's button along its bottom edge: a label, with the currency's icon before it when
/// `currency` is set.
struct TileButton
{
    Button* button = nullptr;
    Ref<Text> label;
};
// Makes both kinds of tile button. A null `currency` gives a plain button in the positive colour;
// otherwise the face is kPriceFace and the icon is added. The pointer is read only during the
// call, so callers may pass the address of a local. The label starts empty and is returned for the
// element to fill.
TileButton AddTileButton(const std::string& name, Transform* tile, const art::Icon* currency,
                         Color currencyColour)
{
    UIRect rect = AnchoredRect({0.5f, 0.0f}, {0.0f, 20.0f}, kTileButtonSize);
    Button& button =
        AddTextButton(name, tile, rect, currency ? kPriceFace : art::kPositive, "", 44.0f);
    Text* label = TextOf(button);
    if (currency)
    {
        MakePriceLabel(
            button, "img_currency", *currency, currencyColour,
            {.textX = -18.0f, .textSize = {150.0f, 80.0f}, .iconX = -28.0f, .iconSize = 60.0f});
    }
    return {&button, label->RefAs<Text>()};
}

Ref<GemsShopSection> BuildGemsSection(Transform* page, float top)
{
    // The key list decides the number of tiles. AddShopTab repeats this count and tile size to
    // find where the next section starts, so both places must keep using the same list.
    const int count = static_cast<int>(std::size(GemsShopSection::kKeys));
    SectionParts parts = AddSection("GemsShopSection", page, top,
                                    SectionHeight(count, kPackTileSize), "tab_shop_gems", true);
    auto& section = parts.root->AddComponent<GemsShopSection>();
    section.m_noAdsText = parts.noAds;
    for (int i = 0; i < count; ++i)
    {
        const std::string key = GemsShopSection::kKeys[i];
        Ref<GameObject> tile =
            AddTile("ShopGems_" + key, &parts.root->transform(), TileCell(i, kPackTileSize));
        Transform* t = &tile->transform();
        auto& element = tile->AddComponent<BuyGemShopButton>();
        element.m_title = AddTileTitle(t).RefAs<Text>();
        AddTileIcon(t, kTileIconTop, art::Icon::Gem, art::kGem);
        element.m_howManyGemsText =
            AddTileLabel("txt_amount", t, kPackAmountTop, 48.0f, art::kGem).RefAs<Text>();
        // No currency icon here: gems are the thing being sold, so the price is text alone.
        TileButton buy = AddTileButton("btn_buyGems_" + key, t, nullptr, art::kText);
        element.m_price = buy.label;
        element.m_buyButton = buy.button->RefAs<Button>();
        BindButton(*buy.button, element.RefAs<BuyGemShopButton>(), &BuyGemShopButton::OnBuyBtnDown);
        // Pushed in key order, so entry i of the list belongs to kKeys[i] and to grid cell i.
        section.m_buyGemButtons.push_back(element.RefAs<BuyGemShopButton>());
    }
    return section.RefAs<GemsShopSection>();
}

Ref<GoldShopSection> BuildGoldSection(Transform* page, float top)
{
    const int count = static_cast<int>(std::size(GoldShopSection::kKeys));
    // No line about ads in this section, so parts.noAds stays empty and is not passed on.
    SectionParts parts = AddSection("GoldShopSection", page, top,
                                    SectionHeight(count, kPackTileSize), "tab_shop_gold", false);
    auto& section = parts.root->AddComponent<GoldShopSection>();
    const art::Icon gem = art::Icon::Gem;
    for (int i = 0; i < count; ++i)
    {
        const std::string key = GoldShopSection::kKeys[i];
        Ref<GameObject> tile =
            AddTile("ShopGold_" + key, &parts.root->transform(), TileCell(i, kPackTileSize));
        Transform* t = &tile->transform();
        auto& element = tile->AddComponent<BuyGoldShopButton>();
        element.m_title = AddTileTitle(t).RefAs<Text>();
        element.m_goldIcon = AddTileIcon(t, kTileIconTop, art::Icon::Coin, art::kGold);
        element.m_howManyGoldText =
            AddTileLabel("txt_amount", t, kPackAmountTop, 48.0f, art::kGold).RefAs<Text>();
        // Gold is paid for in gems, hence the gem icon on the button while the tile's own icon and
        // amount use the coin and its colour.
        TileButton buy = AddTileButton("btn_buyGold_" + key, t, &gem, art::kGem);
        element.m_price = buy.label;
        element.m_buyButton = buy.button->RefAs<Button>();
        BindButton(*buy.button, element.RefAs<BuyGoldShopButton>(),
                   &BuyGoldShopButton::OnBuyBtnDown);
        section.m_buyGoldButtons.push_back(element.RefAs<BuyGoldShopButton>());
    }
    return section.RefAs<GoldShopSection>();
}

/// What an element of the tasks section is, by its place in the section's key list.
enum class PackKind
{
    Gems,
    Video,
    RealMoney,
};

// Sorts a key by exact name; anything not named here counts as a gem pack. A new video or
// real-money pack must be added, or its tile gets a gem price, the plain component and no bought
// layer.
PackKind KindOf(const std::string& key)
{
    if (key == "VideoPack")
        return PackKind::Video;
    if (key == "SuperGold" || key == "SuperPlatinum")
        return PackKind::RealMoney;
    return PackKind::Gems;
}

/// The dark cover with a tick over a box the player owns.
Ref<GameObject> AddBoughtLayer(Transform* tile)
{
    Ref<GameObject> layer = AddUi("img_bought", tile, StretchedRect());
    auto& cover = layer->AddComponent<Image>();
    cover.color = art::kBoardBackground.WithAlpha(0.72f);
    cover.cornerRadius = kTileCorner;
    cover.raycastTarget = false;
    Transform* l = &layer->transform();
    AddHudIcon("img_tick", l, AnchoredRect({0.5f, 0.5f}, {0.0f, 70.0f}, {140.0f, 140.0f}),
               art::Icon::Check, art::kPositive);
    Text& owned = AddText(
        *AddUi("txt_bought", l, AnchoredRect({0.5f, 0.5f}, {0.0f, -30.0f}, {290.0f, 70.0f})),
        Localization::Get("tab_shop_bought"), 48.0f, art::kText, true);
    owned.wrap = false;
    owned.minFontSize = 24.0f;
    // Hidden only after its children are in place; the tile starts without the cover, and its
    // component holds the Ref needed to show it.
    layer->SetActive(false);
    return layer;
}

// Builds one tile of the tasks section, with the component and look chosen by the key's kind.
// BuyTimerTaskShopBtn is also a BuyTaskPackShopBtn, so the shared fields are wired once through
// `element`, and `timer` is non-null only for the video and real-money packs, which need the extra
// fields.
BuyTaskPackShopBtn& AddPackElement(Transform* section, int index, const std::string& key)
{
    const PackKind kind = KindOf(key);
    Ref<GameObject> tile = AddTile("ShopPack_" + key, section, TileCell(index, kTaskTileSize));
    Transform* t = &tile->transform();
    BuyTaskPackShopBtn* element = nullptr;
    BuyTimerTaskShopBtn* timer = nullptr;
    if (kind == PackKind::Gems)
        element = &tile->AddComponent<BuyTaskPackShopBtn>();
    else
        element = timer = &tile->AddComponent<BuyTimerTaskShopBtn>();
    element->m_title = AddTileTitle(t).RefAs<Text>();
    const art::Icon icon = kind == PackKind::Gems    ? art::Icon::List
                           : kind == PackKind::Video ? art::Icon::Play
                                                     : art::Icon::Clock;
    const Color iconColour = kind == PackKind::Gems    ? art::kAccent
                             : kind == PackKind::Video ? art::kPositive
                                                       : art::kGold;
    element->m_icon = AddTileIcon(t, kTileIconTop, icon, iconColour);
    // Only gem packs show a number of tasks; for the other kinds m_tasksCount is left unset, so
    // code that uses it must allow for that.
    if (kind == PackKind::Gems)
        element->m_tasksCount =
            AddTileLabel("txt_packCount", t, kTaskCountTop, 48.0f, art::kGold).RefAs<Text>();
    UIRect barRect = TopRect({0.0f, -kTaskBarTop}, {240.0f, 24.0f});
    element->m_hardLvlSlider =
        AddDifficultyBar("sld_packDifficulty", t, barRect, false).RefAs<Slider>();

    const art::Icon gem = art::Icon::Gem;
    TileButton buy =
        AddTileButton("btn_buyPack_" + key, t, kind == PackKind::Gems ? &gem : nullptr, art::kGem);
    if (kind == PackKind::Video)
    {
        // The video pack's button shows what it does: a play mark instead of a price.
        AddHudIcon("img_watch", &buy.button->transform(),
                   AnchoredRect({0.5f, 0.5f}, {0.0f, 0.0f}, {70.0f, 70.0f}), art::Icon::Play,
                   art::kText);
    }
    element->m_priceText = buy.label;
    element->m_buyBtn = buy.button->RefAs<Button>();
    // Bound through the base type, so one handler signature serves every kind of pack.
    BindButton(*buy.button, element->RefAs<BuyTaskPackShopBtn>(),
               &BuyTaskPackShopBtn::OnBuyBtnDown);
    if (timer)
    {
        timer->m_isVideoTaskPack = kind == PackKind::Video;
        // Added after all other parts of the tile, because later children are drawn over earlier
        // ones and the cover has to lie on top of the icon, bar and button.
        timer->m_boughtLayer = AddBoughtLayer(t);
    }
    return *element;
}

Ref<TasksShopSection> BuildTasksSection(Transform* page, float top)
{
    const int count = static_cast<int>(std::size(TasksShopSection::kPackKeys));
    SectionParts parts = AddSection("TasksShopSection", page, top,
                                    SectionHeight(count, kTaskTileSize), "tab_shop_tasks", true);
    auto& section = parts.root->AddComponent<TasksShopSection>();
    section.m_noAdsText = parts.noAds;
    // The same numbers that TileCell and SectionHeight use, handed over so that when the section
    // lays itself out again its tiles keep to the grid built here.
    section.m_columns = kColumns;
    section.m_cellSize = kTaskTileSize;
    section.m_spacing = kTileSpacing;
    section.m_gridTop = kHeadingHeight;
    section.m_pageBottom = kPageBottom;
    for (int i = 0; i < count; ++i)
    {
        BuyTaskPackShopBtn& element =
            AddPackElement(&parts.root->transform(), i, TasksShopSection::kPackKeys[i]);
        section.m_taskShopElements.push_back(element.RefAs<BuyTaskPackShopBtn>());
    }
    return section.RefAs<TasksShopSection>();
}

// Creates the section buttons on the tab's page, not in the scrolling content, so they stay in
// place while the page moves. Each table row pairs a button with the TabShop method it calls; the
// loop's bound of 3 and the (i - 1) centring both assume three rows.
void AddSectionButtons(Transform* page, TabShop& tab)
{
    struct Nav
    {
        const char* name;
        const char* labelKey;
        void (TabShop::*action)();
    };
    const Nav buttons[] = {{"btn_shopGems", "tab_shop_gems", &TabShop::GoToGems},
                           {"btn_shopGold", "tab_shop_gold", &TabShop::GoToGold},
                           {"btn_shopTasks", "tab_shop_tasks", &TabShop::GoToTasks}};
    for (int i = 0; i < 3; ++i)
    {
        const Nav& nav = buttons[i];
        Button& button = AddTextButton(
            nav.name, page, TopRect({(i - 1) * kNavButtonStep, -kNavTop}, kNavButtonSize),
            art::kPanelBorder, Localization::Get(nav.labelKey), 44.0f);
        BindButton(button, tab.RefAs<TabShop>(), nav.action);
        // Picks the tasks button by its action instead of its index, so reordering the table does
        // not move the badge to another section.
        if (nav.action == &TabShop::GoToTasks)
        {
            // How many task packs the gems buy now, once the player knows what tasks are: the
            // counter hides its own object until then, so it sits on a holder, not the button.
            Ref<GameObject> holder = AddUi("TasksShopBadge", &button.transform(), StretchedRect());
            const BadgeParts badge = AddBadge(&holder->transform(), {14.0f, 20.0f});
            auto& counter = holder->AddComponent<AvailableTasksInShopCounter>();
            counter.m_label = badge.label;
            counter.m_counterText = badge.text;
        }
    }
}

} // namespace

void AddShopDialogs(Transform* layer, MainMenuDialogs& dialogs)
{
    dialogs.m_dlgBuyGold = BuildBuyGold(layer);
    dialogs.m_dlgBuyTaskPack = BuildBuyTaskPack(layer);
    dialogs.m_dlgSpeedUpTimerTask = BuildSpeedUpTimerTask(layer);
}

// Builds the tab inside `page`, which must already have a UIRect with its final height, because
// the scroll view's size is worked out from it once, here. Sections are stacked from the top down,
// and the content's height is set last, when the total is known. The returned reference is to a
// component owned by the page.
TabShop& AddShopTab(GameObject& page)
{
    Transform* t = &page.transform();
    auto& tab = page.AddComponent<TabShop>();
    AddSectionButtons(t, tab);

    const float pageHeight = page.GetComponent<UIRect>()->size.y;
    UIRect viewRect = TopRect({0.0f, -kPageTop}, {Canvas::kReferenceSize.x, pageHeight - kPageTop});
    Ref<GameObject> view = AddUi("scroll_shop", t, viewRect);
    // Clips the content to the view; without it, tiles scrolled upwards would show behind and
    // between the section buttons.
    view->AddComponent<RectMask>();
    // Presses between the tiles still drag the page.
    view->AddComponent<Image>().color = Color{0.0f, 0.0f, 0.0f, 0.0f};
    // Starts with no height, as the sum of the sections is not known yet; the real value is set at
    // the end of the function.
    Ref<GameObject> content = AddUi("Content", &view->transform(),
                                    TopRect({0.0f, 0.0f}, {Canvas::kReferenceSize.x, 0.0f}));
    auto& scroll = view->AddComponent<ScrollRect>();
    scroll.content = content->GetComponent<UIRect>()->RefAs<UIRect>();
    auto& slider = view->AddComponent<VerticalAutoSlider>();
    slider.m_slideSpeed = kSlideSpeed;
    tab.m_autoSlider = slider.RefAs<VerticalAutoSlider>();

    Transform* c = &content->transform();
    float top = kPageMargin;
    tab.m_gemsSections = BuildGemsSection(c, top);
    // Repeats the height the section was just built with. With 6 tiles, for instance, it would be
    // 934, and the next section would start at 20 + 934 + 60 = 1014.
    top += SectionHeight(static_cast<int>(std::size(GemsShopSection::kKeys)), kPackTileSize) +
           kSectionGap;
    tab.m_goldSection = BuildGoldSection(c, top);
    top += SectionHeight(static_cast<int>(std::size(GoldShopSection::kKeys)), kPackTileSize) +
           kSectionGap;
    tab.m_tasksSection = BuildTasksSection(c, top);
    // Until the tasks section lays itself out, the page ends under all of its tiles.
    content->GetComponent<UIRect>()->size.y =
        top +
        SectionHeight(static_cast<int>(std::size(TasksShopSection::kPackKeys)), kTaskTileSize) +
        kPageBottom;
    return tab;
}

} // namespace bv
