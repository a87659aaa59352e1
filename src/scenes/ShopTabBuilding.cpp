#include "scenes/ShopTabBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/GameObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "menus/MainMenuDialogs.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogParts.h"
#include "scenes/SceneBuilding.h"
#include "services/Localization.h"
#include "shop/DlgBuyGold.h"
#include "shop/DlgBuyTaskPack.h"
#include "shop/DlgSpeedUpTimerTask.h"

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
constexpr Vec2 kBuyTaskPackSize{900.0f, 1040.0f};
constexpr float kPackRowsTop = 190.0f;
constexpr Vec2 kDifficultyBarSize{440.0f, 34.0f};
constexpr float kAwardRowStep = 100.0f;
// Speeding up a box.
constexpr Vec2 kSpeedUpSize{860.0f, 680.0f};
// ----------------------------------------------------------------------------------------

struct PriceButton
{
    Button* button = nullptr;
    Ref<Text> price;
};

/// A bottom-row buy button showing the price after the currency's icon.
PriceButton AddPriceButton(const std::string& name, Transform* panel, art::Icon currency,
                           Color currencyColor)
{
    Button& buy = AddRowButton(name, panel, 0.0f, art::kPositive, "");
    Text* price = TextOf(buy);
    if (UIRect* rect = price->gameObject().GetComponent<UIRect>())
    {
        rect->stretch = false;
        rect->anchor = {0.5f, 0.5f};
        rect->pivot = {0.0f, 0.5f};
        rect->position = {-20.0f, 0.0f};
        rect->size = kPriceTextSize;
    }
    price->align = TextAlign::Left;
    UIRect iconRect = AnchoredRect({0.5f, 0.5f}, {-30.0f, 0.0f}, {kPriceIconSize, kPriceIconSize});
    iconRect.pivot = {1.0f, 0.5f};
    AddHudIcon("img_currency", &buy.transform(), iconRect, currency, currencyColor);
    return {&buy, price->RefAs<Text>()};
}

/// A small caption line across the panel at `top`.
Text& AddCaption(const std::string& name, Transform* panel, float top, float width)
{
    Text& caption = AddText(*AddUi(name, panel, TopRect({0.0f, -top}, {width, 60.0f})), "", 40.0f,
                            art::kTextDim, false);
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

Slider& AddDifficultyBar(const std::string& name, Transform* parent, const UIRect& rect)
{
    Ref<GameObject> bar = AddUi(name, parent, rect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    track.cornerRadius = rect.size.y / 2.0f;
    track.raycastTarget = false;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kNegative;
    fill.cornerRadius = rect.size.y / 2.0f;
    fill.raycastTarget = false;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    slider.maxValue = 5.0f; // difficulties run from 0 to 5
    return slider;
}

Ref<DlgBuyGold> BuildBuyGold(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgBuyGold", layer, kBuyGoldSize);
    auto& dialog = parts.root->AddComponent<DlgBuyGold>();
    Transform* panel = &parts.panel->transform();
    if (Text* title = parts.title.Get())
        title->gameObject().SetActive(false);
    auto& picture = AddUi("img_goldPack", panel,
                          TopRect({0.0f, -90.0f}, {kBuyGoldPictureSize, kBuyGoldPictureSize}))
                        ->AddComponent<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    dialog.m_image = picture.RefAs<Image>();
    dialog.m_message = parts.message;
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
    DialogParts parts = AddMenuDialogPanel("DlgBuyTaskPack", layer, kBuyTaskPackSize);
    auto& dialog = parts.root->AddComponent<DlgBuyTaskPack>();
    Transform* panel = &parts.panel->transform();
    dialog.m_name = parts.title;
    if (Text* message = parts.message.Get())
        message->gameObject().SetActive(false);
    const float width = kBuyTaskPackSize.x - 120.0f;

    float top = kPackRowsTop;
    dialog.m_difficultyCaption = AddCaption("txt_difficulty", panel, top, width).RefAs<Text>();
    top += 80.0f;
    // The difficulty bar on the left, the number of tasks on the right of the same row.
    UIRect barRect = TopRect({-90.0f, -top - 20.0f}, kDifficultyBarSize);
    dialog.m_hardLvlSlider = AddDifficultyBar("sld_difficulty", panel, barRect).RefAs<Slider>();
    Text& count = AddText(*AddUi("txt_tasksCount", panel,
                                 TopRect({kDifficultyBarSize.x / 2.0f + 60.0f, -top + 10.0f},
                                         {200.0f, 100.0f})),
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

    PriceButton buy = AddPriceButton("btn_buyTaskPack", panel, art::Icon::Gem, art::kGem);
    dialog.m_buyBtn = buy.button->RefAs<Button>();
    dialog.m_price = buy.price;
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgBuyTaskPack>();
}

Ref<DlgSpeedUpTimerTask> BuildSpeedUpTimerTask(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgSpeedUpTimerTask", layer, kSpeedUpSize);
    auto& dialog = parts.root->AddComponent<DlgSpeedUpTimerTask>();
    Transform* panel = &parts.panel->transform();
    if (Text* title = parts.title.Get())
        title->gameObject().SetActive(false);
    AddHudIcon("img_clock", panel, TopRect({0.0f, -70.0f}, {150.0f, 150.0f}), art::Icon::Clock,
               art::kGem);
    dialog.m_message = parts.message;
    FitMessage(parts, 250.0f, RowButtonsTop());
    PriceButton speedUp = AddPriceButton("btn_speedUp", panel, art::Icon::Gem, art::kGem);
    dialog.m_price = speedUp.price;
    BindButton(*speedUp.button, dialog.RefAs<DlgSpeedUpTimerTask>(),
               &DlgSpeedUpTimerTask::OnSpeedUpBtnDown);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgSpeedUpTimerTask>();
}

} // namespace

void AddShopDialogs(Transform* layer, MainMenuDialogs& dialogs)
{
    dialogs.m_dlgBuyGold = BuildBuyGold(layer);
    dialogs.m_dlgBuyTaskPack = BuildBuyTaskPack(layer);
    dialogs.m_dlgSpeedUpTimerTask = BuildSpeedUpTimerTask(layer);
}

} // namespace bv
