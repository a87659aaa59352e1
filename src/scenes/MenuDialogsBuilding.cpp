/*
 * Builds the main menu's dialogs in code and wires them up before anything is shown.
 * AddMenuDialogs runs the builders in turn and stores the results in one MainMenuDialogs
 * component. A typical builder makes a panel, adds its dialog component to the panel's root, hands
 * over the texts, images and buttons the dialog will fill, and binds presses to its methods.
 * Positions are worked out from the layout constants at the top, so a changed size moves the
 * neighbours that are computed from it. The button, toggle, picture and animation helpers outside
 * the unnamed namespaces also serve other builders.
 */
#include "scenes/MenuDialogsBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "hud/PopUpText.h"
#include "menus/DlgExitApp.h"
#include "menus/DlgHelp.h"
#include "menus/DlgInputName.h"
#include "menus/DlgKeys.h"
#include "menus/DlgLocalization.h"
#include "menus/DlgLvlUp.h"
#include "menus/DlgPreviewGames.h"
#include "menus/DlgRateUs.h"
#include "menus/DlgRemoveTask.h"
#include "menus/DlgSettings.h"
#include "menus/DlgUpdateTerms.h"
#include "menus/GameShopUI.h"
#include "menus/MainMenuDialogs.h"
#include "online/OnlineSettings.h"
#include "scenes/FeaturesBuilding.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/LocalizationDialogBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogParts.h"
#include "scenes/ProfileTabBuilding.h"
#include "scenes/SceneBuilding.h"
#include "scenes/ShopTabBuilding.h"
#include "services/Localization.h"
#include "services/OnButtonClickTrigger.h"
#include "services/ResourcesLoader.h"
#include "services/UISwitcher.h"
#include "services/ads/AdManager.h"
#include "shop/DlgBuyGame.h"
#include "shop/DlgGoToShop.h"
#include "shop/DlgRewardedVideo.h"

#include <string>

namespace bv
{

namespace
{

// ---- Layout (canvas reference units) --------------------------------------------------
constexpr float kOpenSeconds = 0.16f;
// Opening grows a dialog from nine tenths of its size to full size.
constexpr float kOpenStartScale = 0.9f;
constexpr float kCloseCrossSize = 96.0f;
constexpr Vec2 kRowButtonSize{360.0f, 140.0f};
constexpr float kRowButtonsGap = 40.0f;
constexpr float kRowButtonsBottom = 70.0f;
// Kept free at both sides of a label, so a 360 wide row button leaves 312 for its text.
constexpr float kButtonTextMargin = 24.0f;
// The header's settings button, under the header's right end.
constexpr Vec2 kSettingsButtonSize{120.0f, 120.0f};
constexpr Vec2 kSettingsButtonAt{-40.0f, -230.0f};
// Level-up.
constexpr Vec2 kLvlUpSize{860.0f, 1120.0f};
// The pack view is 180 tall and ends at 510. The new game view runs from 560 to 860, which leaves
// 40 above the level picture, whose top is 220 from the bottom of the 1120 tall panel.
constexpr float kPackTop = 330.0f;
constexpr Vec2 kDifficultyBarSize{420.0f, 34.0f};
constexpr float kNewGameTop = 560.0f;
constexpr float kNewGameIconSize = 200.0f;
constexpr float kNewGameBand = 320.0f; // the view and its gap, left out when no game opens
// Name.
constexpr Vec2 kInputNameSize{900.0f, 980.0f};
// Placed at 520 from the top the field ends at 650, and the row button below it begins at 770 in
// the 980 tall panel.
constexpr Vec2 kFieldSize{720.0f, 130.0f};
// Rating, help, removal, exit.
constexpr Vec2 kRateUsSize{900.0f, 860.0f};
constexpr Vec2 kHelpSize{900.0f, 1200.0f};
// The keys page: one line a key, small enough for the longest language to keep them apart.
constexpr Vec2 kKeysSize{980.0f, 1500.0f};
constexpr float kKeysFontSize = 40.0f;
constexpr float kKeysMinFontSize = 28.0f;
constexpr Vec2 kRemoveTaskSize{900.0f, 720.0f};
// The message area of AddDialogPanel comes out at 0 for this height, which does no harm because
// BuildExitApp hides the message.
constexpr Vec2 kExitAppSize{860.0f, 470.0f}; // a title and a row of buttons
// Buying a game, and the way to the shop when the gold is short.
constexpr Vec2 kBuyGameSize{900.0f, 1060.0f};
constexpr float kBuyGameIconSize = 300.0f;
constexpr Vec2 kGoToShopSize{860.0f, 760.0f};
constexpr float kGoToShopPictureSize = 150.0f;
// The free pack for an advert: the pack's box over the offer.
constexpr Vec2 kRewardedVideoSize{860.0f, 860.0f};
constexpr float kRewardedVideoPictureSize = 220.0f;
// Settings: two columns of toggles, then two of links, then the developer group.
constexpr float kSettingsWidth = 980.0f;
constexpr Vec2 kSettingButtonSize{420.0f, 112.0f};
// Distance of a column's centre from the panel's centre. With buttons 420 wide this leaves 30
// between the columns and 55 at each side of the 980 wide panel.
constexpr float kSettingColumnX = 225.0f;
// A button's 112 plus a gap of 16.
constexpr float kSettingRowStep = 128.0f;
constexpr float kSettingsTogglesTop = 190.0f;
// Seven toggles at two a row; the last cell stays empty. One more toggle still fits, a ninth needs
// another row here.
constexpr int kToggleRows = 4;
// Eleven buttons at two a row: the two with version labels and the nine commands. The rows decide
// where the id line goes and how tall a development panel is.
constexpr int kDeveloperRows = 6;
// Rows of links the panel is built for (the keys page's button fills the fourth); a shown
// consent button adds one when the rows overflow.
constexpr int kLinkRows = 4;
constexpr float kSettingIconSize = 64.0f;
constexpr float kSettingOffMarkSize = 52.0f;
constexpr float kSettingInset = 18.0f;
// Games preview: three columns of tiles.
constexpr Vec2 kPreviewSize{1000.0f, 1300.0f};
// Three tiles and two gaps take 3 * 290 + 2 * 24 = 918 of the panel's 1000.
constexpr Vec2 kTileSize{290.0f, 380.0f};
constexpr float kTileGap = 24.0f;
constexpr float kTilesTop = 220.0f;
// The short message.
constexpr Vec2 kMessageSize{860.0f, 200.0f};
constexpr float kMessageSeconds = 2.2f;
// Above the dialogs at 50 and below the loading overlay at 100, so a message shows over an open
// dialog but not over loading.
constexpr int kMessageCanvasOrder = 70;
// ----------------------------------------------------------------------------------------

template <class T> void Bind(Button& button, T& target, void (T::*action)())
{
    // T is deduced from the target and from the method, and the two must agree. A method inherited
    // from DlgAbstract therefore needs a target typed as DlgAbstract, as in BuildExitApp.
    BindButton(button, target.template RefAs<T>(), action);
}

/// The bottom row's one button, which closes the dialog.
void AddOkRowButton(const DialogParts& parts, DlgAbstract& dialog)
{
    Bind(AddRowButton("btn_ok", &parts.panel->transform(), 0.0f, art::kPositive,
                      Localization::Get("btn_ok")),
         dialog, &DlgAbstract::CloseDlg);
}

} // namespace

// The dialog pieces the shop's builder shares.

Button& AddTextButton(const std::string& name, Transform* parent, const UIRect& rect, Color color,
                      const std::string& label, float fontSize)
{
    // The label is the first child made here, and TextOf relies on finding a text among the
    // button's direct children. The face's sprite is uncoloured and takes its colour from the
    // tint.
    Ref<GameObject> object = AddUi(name, parent, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    face.color = color;
    // Clear of the rounded edges: the longest translation shrinks inside this.
    UIRect inner = StretchedRect();
    inner.position = {kButtonTextMargin, 10.0f}; // margins of a stretched rect
    Ref<GameObject> textObject = AddUi("txt_" + name, &object->transform(), inner);
    auto& text = AddText(*textObject, label, fontSize, art::kText, true);
    text.wrap = false;
    // The floor follows the size asked for: a 50 label may shrink to 20, a settings label of 40 to
    // 16.
    text.minFontSize = fontSize * 0.4f;
    object->AddComponent<OnButtonClickTrigger>();
    return object->AddComponent<Button>();
}

/// A button of the bottom row at `x` from the panel's bottom centre.
Button& AddRowButton(const std::string& name, Transform* panel, float x, Color color,
                     const std::string& label)
{
    // The x is measured from the bottom centre: 0 for a single button, -RowOffset() and
    // RowOffset() for a pair.
    UIRect rect = AnchoredRect({0.5f, 0.0f}, {x, kRowButtonsBottom}, kRowButtonSize);
    return AddTextButton(name, panel, rect, color, label);
}

// Half a button and half a gap, (360 + 40) / 2 = 200. A pair at -200 and 200 then spans 760 in all
// with 40 between the buttons, so the panel must be wider than that.
float RowOffset()
{
    return (kRowButtonSize.x + kRowButtonsGap) / 2.0f;
}

// Looks at the direct children in order and returns the first text, or null when there is none.
// Callers that use the result at once count on a button made by AddTextButton, which has a label
// even when its wording is empty.
Text* TextOf(Button& button)
{
    for (Transform* child : button.transform().Children())
        if (Text* text = child->gameObject().GetComponent<Text>())
            return text;
    return nullptr;
}

/// The panel with its title and message, its one button removed (each dialog makes its own).
DialogParts AddMenuDialogPanel(const std::string& name, Transform* layer, Vec2 size)
{
    // The settings not named here keep their defaults, so the root starts hidden. Dialog
    // components are added to that hidden root afterwards.
    DialogParts parts = AddDialogPanel(name, layer, {.size = size, .titleSize = 76.0f});
    if (Button* button = parts.button.Get())
        Destroy(button->gameObject());
    // The destroyed button's references are cleared, so a builder that asks the parts for a button
    // or its label finds none.
    parts.button.Reset();
    parts.buttonText.Reset();
    if (Text* title = parts.title.Get())
    {
        // A title stays on one line and shrinks from 76 down to 44 instead of wrapping into the
        // message.
        title->wrap = false;
        title->minFontSize = 44.0f;
    }
    AddOpeningAnimation(*parts.root);
    return parts;
}

/// The cross in the panel's top right corner; the title keeps clear of it.
void AddCloseCross(const DialogParts& parts, DlgAbstract& dialog)
{
    // The title is centred, so room for the cross comes off both sides to keep it in the middle: a
    // 900 wide panel leaves 900 - 2 * (96 + 30) = 648. This replaces the width AddDialogPanel gave
    // it.
    const float panelWidth = parts.panel->GetComponent<UIRect>()->size.x;
    if (Text* title = parts.title.Get())
        if (UIRect* rect = title->gameObject().GetComponent<UIRect>())
            rect->size.x = panelWidth - 2.0f * (kCloseCrossSize + 30.0f);
    Button& close = AddHudIconButton(
        "btn_close", &parts.panel->transform(),
        AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {kCloseCrossSize, kCloseCrossSize}),
        art::Icon::Close, art::kPanelBorder);
    // The press is not bound here; the dialog is handed the button and deals with it through
    // m_closeButton.
    dialog.m_closeButton = close.RefAs<Button>();
}

/// The message area between the title and `bottom` (from the panel's bottom).
void FitMessage(const DialogParts& parts, float top, float bottom)
{
    // Changes the vertical place and height and leaves the width alone. Nothing clamps the result,
    // so top and bottom together must stay below the panel's height. The help dialog gets 1200 -
    // 200 - 250 = 750.
    Text* message = parts.message.Get();
    if (!message)
        return;
    UIRect* rect = message->gameObject().GetComponent<UIRect>();
    const float height = parts.panel->GetComponent<UIRect>()->size.y - top - bottom;
    // Offsets from the top edge run downwards as negative numbers, hence the sign.
    rect->position.y = -top;
    rect->size.y = height;
}

float RowButtonsTop()
{
    // 70 below the row, 140 for the buttons and 40 of air make 250, the usual bottom passed to
    // FitMessage.
    return kRowButtonsBottom + kRowButtonSize.y + 40.0f;
}

void HideText(Text* text)
{
    // The object is hidden, not destroyed, so references to the text in the parts stay usable.
    if (text)
        text->gameObject().SetActive(false);
}

// The picture starts without a sprite; the builder or the dialog sets one.
Image& AddPicture(const std::string& name, Transform* panel, float top, float size)
{
    auto& picture = AddUi(name, panel, TopRect({0.0f, -top}, {size, size}))->AddComponent<Image>();
    picture.preserveAspect = true;
    picture.raycastTarget = false;
    return picture;
}

Text& MakePriceLabel(Button& button, const std::string& iconName, art::Icon currency,
                     Color currencyColor, const PriceLook& look)
{
    // Needs a button that already has a label, such as one from AddTextButton, because the text is
    // used without a check.
    Text* price = TextOf(button);
    if (UIRect* rect = price->gameObject().GetComponent<UIRect>())
    {
        // The label stops filling the button and hangs from its middle by its left edge. With the
        // default look the number starts at -20 and the icon ends at -30, so 10 units separate
        // them however many digits the price has.
        rect->stretch = false;
        rect->anchor = {0.5f, 0.5f};
        rect->pivot = {0.0f, 0.5f};
        rect->position = {look.textX, 0.0f};
        rect->size = look.textSize;
    }
    price->align = TextAlign::Left;
    UIRect iconRect =
        AnchoredRect({0.5f, 0.5f}, {look.iconX, 0.0f}, {look.iconSize, look.iconSize});
    // The right edge is the icon's pivot, so a larger icon grows away from the number: at 76 wide
    // it spans -106 to -30.
    iconRect.pivot = {1.0f, 0.5f};
    AddHudIcon(iconName, &button.transform(), iconRect, currency, currencyColor);
    return *price;
}

Slider& AddDifficultyBar(const std::string& name, Transform* parent, const UIRect& rect,
                         bool catchesPresses)
{
    // The bar's own image is the track, and a stretched child is the fill that the slider is
    // given. Half the height as corner radius makes both ends round, 17 for the 34 tall bar.
    Ref<GameObject> bar = AddUi(name, parent, rect);
    auto& track = bar->AddComponent<Image>();
    track.color = art::kBoardBackground;
    track.cornerRadius = rect.size.y / 2.0f;
    track.raycastTarget = catchesPresses;
    Ref<GameObject> fillObject = AddUi("Fill", &bar->transform(), StretchedRect());
    auto& fill = fillObject->AddComponent<Image>();
    fill.color = art::kNegative;
    fill.cornerRadius = rect.size.y / 2.0f;
    fill.raycastTarget = catchesPresses;
    auto& slider = bar->AddComponent<Slider>();
    slider.fill = fill.RefAs<Image>();
    // The scale comes from the level-up dialog's constant, so bars in different dialogs show the
    // same difficulty at the same length.
    slider.maxValue = DlgLvlUp::kDifficultyMax;
    return slider;
}

namespace
{

// Builds the two award views, the pack with its difficulty and task count and the newly opened
// game, and hands them to the dialog. Headings are set here, while the count, the name and the
// icon stay empty until the dialog fills them.
void AddLvlUpAward(Transform* panel, DlgLvlUp& dialog)
{
    Ref<GameObject> pack = AddUi("PackView", panel, TopRect({0.0f, -kPackTop}, {760.0f, 180.0f}));
    Transform* t = &pack->transform();
    AddText(*AddUi("txt_difficulty", t, TopRect({0.0f, 0.0f}, {760.0f, 60.0f})),
            Localization::Get("dlg_lvlUp_difficulty"), 40.0f, art::kTextDim, false);
    // Measured from the bottom left of the 180 tall pack view, while the heading above it is
    // measured from the top.
    UIRect barRect = AnchoredRect({0.0f, 0.0f}, {60.0f, 40.0f}, kDifficultyBarSize);
    Slider& slider = AddDifficultyBar("sld_difficulty", t, barRect, true);
    auto& count = AddText(
        *AddUi("txt_tasksCount", t, AnchoredRect({1.0f, 0.0f}, {-60.0f, 10.0f}, {220.0f, 100.0f})),
        "", 72.0f, art::kGold, true);
    count.wrap = false;
    count.align = TextAlign::Right;
    dialog.m_packView = pack;
    dialog.m_difficultySlider = slider.RefAs<Slider>();
    dialog.m_countText = count.RefAs<Text>();

    Ref<GameObject> game =
        AddUi("NewGameView", panel, TopRect({0.0f, -kNewGameTop}, {760.0f, 300.0f}));
    Transform* g = &game->transform();
    AddText(*AddUi("txt_newGame", g, TopRect({0.0f, 0.0f}, {760.0f, 60.0f})),
            Localization::Get("dlg_lvlUp_newGame"), 40.0f, art::kTextDim, false);
    auto& icon =
        AddUi("img_newGame", g,
              AnchoredRect({0.0f, 0.0f}, {60.0f, 10.0f}, {kNewGameIconSize, kNewGameIconSize}))
            ->AddComponent<Image>();
    icon.preserveAspect = true;
    icon.raycastTarget = false;
    auto& name = AddText(
        *AddUi("txt_newGameName", g, AnchoredRect({1.0f, 0.0f}, {-40.0f, 60.0f}, {440.0f, 110.0f})),
        "", 64.0f, art::kText, true);
    name.wrap = false;
    name.minFontSize = 36.0f;
    dialog.m_newGameView = game;
    dialog.m_newGameName = name.RefAs<Text>();
    dialog.m_newGameIcon = icon.RefAs<Image>();
    // The dialog gets a function instead of a picture, since the game that opens is not known
    // while the menu is being built.
    dialog.m_gameIconOf = [](int gameId) { return ResourcesLoader::GetGameIconSprite(gameId); };
    dialog.m_panelRect = panel->gameObject().GetComponent<UIRect>()->RefAs<UIRect>();
    // The view's 300 plus a gap of 20. It goes to the dialog together with the panel's rect, as
    // the amount of height that belongs to the new game.
    dialog.m_newGameHeight = kNewGameBand;
}

// Starts from AddDialogPanel and not AddMenuDialogPanel, because it keeps the panel's own button
// as the picture of the level. The opening animation then has to be added here, and the title
// keeps the panel's settings for wrapping and shrinking.
Ref<DlgLvlUp> BuildLvlUp(Transform* layer)
{
    DialogParts parts = AddDialogPanel(
        "DlgLvlUp", layer, {.size = kLvlUpSize, .buttonName = "img_level", .titleSize = 90.0f});
    AddOpeningAnimation(*parts.root);
    auto& dialog = parts.root->AddComponent<DlgLvlUp>();
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    // The bottom margin is 1120 - 330 + 10 = 800, so the message gets 120 units and ends at 320,
    // 10 above the pack view.
    FitMessage(parts, 200.0f, kLvlUpSize.y - kPackTop + 10.0f);
    // The dialog closes on any tap, so its button is only a picture of the new level.
    if (Button* button = parts.button.Get())
        button->SetEnabled(false);
    // The button's label doubles as the level number, which the dialog writes.
    dialog.m_levelText = parts.buttonText;
    if (Text* level = parts.buttonText.Get())
        level->fontSize = 64.0f;
    AddLvlUpAward(&parts.panel->transform(), dialog);
    return dialog.RefAs<DlgLvlUp>();
}

Ref<DlgHelp> BuildHelp(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgHelp", layer, kHelpSize);
    auto& dialog = parts.root->AddComponent<DlgHelp>();
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    FitMessage(parts, 200.0f, RowButtonsTop());
    AddOkRowButton(parts, dialog);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgHelp>();
}

Ref<DlgKeys> BuildKeys(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgKeys", layer, kKeysSize);
    auto& dialog = parts.root->AddComponent<DlgKeys>();
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    if (Text* message = parts.message.Get())
    {
        // Left alignment makes the lines start at one edge. The area is 1500 - 200 - 250 = 1050
        // tall, and the text may shrink from 40 to 28 to fit it.
        message->align = TextAlign::Left;
        message->fontSize = kKeysFontSize;
        message->minFontSize = kKeysMinFontSize;
    }
    FitMessage(parts, 200.0f, RowButtonsTop());
    AddOkRowButton(parts, dialog);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgKeys>();
}

Ref<DlgInputName> BuildInputName(Transform* layer)
{
    // The names are bound by position to the members of MenuDialog, so their order matters. The
    // dialog member is a reference, so what is set through it reaches the component on the root.
    auto [parts, dialog, panel] =
        AddMenuDialog<DlgInputName>("DlgInputName", layer, kInputNameSize);
    dialog.m_title = parts.title;
    dialog.m_notice = parts.message;
    // The bottom margin of 980 - 480 = 500 ends the notice at 480, 40 above the name field.
    FitMessage(parts, 200.0f, kInputNameSize.y - 480.0f);

    Ref<GameObject> fieldObject = AddUi("inp_name", panel, TopRect({0.0f, -520.0f}, kFieldSize));
    auto& back = fieldObject->AddComponent<Image>();
    back.color = art::kBoardBackground;
    back.cornerRadius = 24.0f;
    UIRect inner = StretchedRect();
    // Margins of 30 at the sides. The typed text and the placeholder share this rect, so the hint
    // stands exactly where the name will appear.
    inner.position = {30.0f, 0.0f};
    auto& typed =
        AddText(*AddUi("txt_name", &fieldObject->transform(), inner), "", 56.0f, art::kText, false);
    typed.wrap = false;
    typed.minFontSize = 30.0f;
    auto& placeholder = AddText(*AddUi("txt_placeholder", &fieldObject->transform(), inner), "",
                                48.0f, art::kTextDim, false);
    placeholder.wrap = false;
    placeholder.minFontSize = 28.0f;
    auto& field = fieldObject->AddComponent<InputField>();
    field.textComponent = typed.RefAs<Text>();
    field.placeholder = placeholder.RefAs<Text>();
    // The limit is the dialog's own constant, so the field and the dialog agree on how long a name
    // may be.
    field.characterLimit = DlgInputName::kMaxNameLength;
    dialog.m_inputField = field.RefAs<InputField>();
    dialog.m_placeholder = placeholder.RefAs<Text>();

    // White leaves the sprite's colours as they are. The enabled and disabled looks below are
    // sprites with their colour already in them, and a tint would mix with it.
    Button& ok = AddRowButton("btn_ok", panel, 0.0f, Color::White(), Localization::Get("btn_ok"));
    dialog.m_okBtn = ok.RefAs<Button>();
    dialog.m_okBtnImage = ok.gameObject().GetComponent<Image>()->RefAs<Image>();
    dialog.m_enableBtnSprite = art::ButtonBackground(art::kPositive);
    dialog.m_disableBtnSprite = art::ButtonBackground(art::kPanelBorder);
    Bind(ok, dialog, &DlgInputName::OnOkBtnDown);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgInputName>();
}

Ref<DlgRateUs> BuildRateUs(Transform* layer)
{
    auto [parts, dialog, panel] = AddMenuDialog<DlgRateUs>("DlgRateUs", layer, kRateUsSize);
    dialog.m_title = parts.title;
    dialog.m_description = parts.message;
    FitMessage(parts, 200.0f, RowButtonsTop());
    // Both labels start empty and go to the dialog, which words them. No cross is added here, so
    // this button is the other choice beside rating.
    Button& later = AddRowButton("btn_later", panel, -RowOffset(), art::kAccent, "");
    Button& rate = AddRowButton("btn_rate", panel, RowOffset(), art::kPositive, "");
    dialog.m_secondBtnText = TextOf(later)->RefAs<Text>();
    dialog.m_rateBtnText = TextOf(rate)->RefAs<Text>();
    Bind(later, dialog, &DlgRateUs::OnSecondBtnDown);
    Bind(rate, dialog, &DlgRateUs::Rate);
    return dialog.RefAs<DlgRateUs>();
}

Ref<DlgRemoveTask> BuildRemoveTask(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgRemoveTask", layer, kRemoveTaskSize);
    auto& dialog = parts.root->AddComponent<DlgRemoveTask>();
    HideText(parts.title.Get());
    dialog.m_message = parts.message;
    // With the title hidden the message may start at 130 instead of 200, which gives it 720 - 130
    // - 250 = 340.
    FitMessage(parts, 130.0f, RowButtonsTop());
    Button& remove =
        AddRowButton("btn_remove", &parts.panel->transform(), 0.0f, art::kNegative, "");
    dialog.m_removeBtnText = TextOf(remove)->RefAs<Text>();
    Bind(remove, dialog, &DlgRemoveTask::RemoveTask);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgRemoveTask>();
}

Ref<DlgExitApp> BuildExitApp(Transform* layer)
{
    auto [parts, dialog, panel] = AddMenuDialog<DlgExitApp>("DlgExitApp", layer, kExitAppSize);
    dialog.m_title = parts.title;
    HideText(parts.message.Get());
    Button& stay = AddRowButton("btn_stay", panel, -RowOffset(), art::kAccent,
                                Localization::Get("dlg_exitApp_btn_stay"));
    // CloseDlg belongs to DlgAbstract, so the dialog is cast to that base for Bind to deduce a
    // single type.
    Bind(stay, static_cast<DlgAbstract&>(dialog), &DlgAbstract::CloseDlg);
    Button& exit = AddRowButton("btn_exit", panel, RowOffset(), art::kNegative, "");
    dialog.m_exitBtnText = TextOf(exit)->RefAs<Text>();
    Bind(exit, dialog, &DlgExitApp::ExitApp);
    return dialog.RefAs<DlgExitApp>();
}

Ref<DlgBuyGame> BuildBuyGame(Transform* layer)
{
    auto [parts, dialog, panel] = AddMenuDialog<DlgBuyGame>("DlgBuyGame", layer, kBuyGameSize);
    // The panel's title serves as the game's name and its message as the description.
    dialog.m_nameText = parts.title;
    dialog.m_descriptionText = parts.message;
    Image& icon = AddPicture("img_gameIcon", panel, 180.0f, kBuyGameIconSize);
    dialog.m_icon = icon.RefAs<Image>();
    // The picture runs from 180 to 480, so the text starts at 500 and gets 1060 - 500 - 250 = 310.
    // A larger icon takes its height from the text.
    FitMessage(parts, 180.0f + kBuyGameIconSize + 20.0f, RowButtonsTop());
    Button& buy = AddRowButton("btn_buyGame", panel, 0.0f, art::kPositive, "");
    // The text is 200 wide here instead of 220: starting at -20 it ends at 180, exactly the right
    // edge of a 360 wide button. The other values of PriceLook keep their defaults.
    Text& price = MakePriceLabel(buy, "img_coin", art::Icon::Coin, art::kGold,
                                 {.textSize = {200.0f, 100.0f}});
    dialog.m_priceText = price.RefAs<Text>();
    Bind(buy, dialog, &DlgBuyGame::OnBuyBtnDown);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgBuyGame>();
}

Ref<DlgGoToShop> BuildGoToShop(Transform* layer)
{
    auto [parts, dialog, panel] = AddMenuDialog<DlgGoToShop>("DlgGoToShop", layer, kGoToShopSize);
    if (Text* title = parts.title.Get())
        title->SetText(Localization::Get("dlg_goToShop_title"));
    dialog.m_description = parts.message;
    Image& picture = AddPicture("img_resource", panel, 170.0f, kGoToShopPictureSize);
    dialog.m_resourceImage = picture.RefAs<Image>();
    // Both currency sprites are handed over because the picture is left empty here; the resource
    // that is short is known when the dialog opens.
    dialog.m_goldSprite = art::IconSprite(art::Icon::Coin);
    dialog.m_gemsSprite = art::IconSprite(art::Icon::Gem);
    FitMessage(parts, 170.0f + kGoToShopPictureSize + 20.0f, RowButtonsTop());
    Button& go =
        AddRowButton("btn_goToShop", panel, 0.0f, art::kAccent, Localization::Get("btn_toShop"));
    // Unlike most buttons here this one is not bound to a method; the dialog receives the button
    // itself.
    dialog.m_goToShopBtn = go.RefAs<Button>();
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgGoToShop>();
}

Ref<DlgRewardedVideo> BuildRewardedVideo(Transform* layer)
{
    auto [parts, dialog, panel] =
        AddMenuDialog<DlgRewardedVideo>("DlgRewardedVideo", layer, kRewardedVideoSize);
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    Image& picture = AddPicture("img_videoPack", panel, 170.0f, kRewardedVideoPictureSize);
    picture.sprite = ResourcesLoader::Get<Sprite>("taskBox");
    // The picture ends at 390, and the text gets the 200 units between 410 and the row button's
    // margin.
    FitMessage(parts, 170.0f + kRewardedVideoPictureSize + 20.0f, RowButtonsTop());
    Button& watch =
        AddRowButton("btn_watch", panel, 0.0f, art::kPositive, Localization::Get("btn_watch"));
    Bind(watch, dialog, &DlgRewardedVideo::OnWatchBtnDown);
    dialog.m_activeWatchBtn = watch.gameObject().SelfRef();
    // A grey twin in exactly the same place as the watch button. The dialog holds both objects,
    // and one has to be hidden while the other shows.
    Button& inactive = AddRowButton("btn_watchInactive", panel, 0.0f, art::kPanelBorder,
                                    Localization::Get("btn_watch"));
    // The twin has no action bound and does not react to presses; it only shows that watching is
    // not possible at the moment.
    inactive.interactable = false;
    dialog.m_inactiveWatchBtn = inactive.gameObject().SelfRef();
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgRewardedVideo>();
}

// Places the tile by its index, left to right and then down, with the middle column on the panel's
// centre line. Index 0 lands at (-314, -220), and index 4, column 1 of row 1, at (0, -624).
Ref<GameShopUI> BuildTile(Transform* panel, int index)
{
    constexpr int kColumns = 3;
    const int column = index % kColumns;
    const int row = index / kColumns;
    const float x = (column - 1) * (kTileSize.x + kTileGap);
    const float y = -(kTilesTop + row * (kTileSize.y + kTileGap));
    Ref<GameObject> object =
        AddUi("GameShopUI_" + std::to_string(index), panel, TopRect({x, y}, kTileSize));
    // The cell is recorded beside the tile, in the same order as m_tiles. This finds the dialog
    // through the panel's parents, so the dialog component has to be on the root before the first
    // tile is built.
    if (DlgPreviewGames* dialog = panel->gameObject().GetComponentInParent<DlgPreviewGames>())
        dialog->m_tileCells.push_back({x, y});
    // No sprite is set: the background depends on the game, and m_backgroundOf supplies it.
    auto& background = object->AddComponent<Image>();
    object->AddComponent<Button>();
    object->AddComponent<OnButtonClickTrigger>();
    auto& tile = object->AddComponent<GameShopUI>();
    Transform* t = &object->transform();
    auto& icon =
        AddUi("img_icon", t, TopRect({0.0f, -24.0f}, {240.0f, 240.0f}))->AddComponent<Image>();
    icon.preserveAspect = true;
    // The icon covers much of the tile and must let presses through to the tile's button.
    icon.raycastTarget = false;
    auto& name = AddText(*AddUi("txt_name", t, TopRect({0.0f, -290.0f}, {260.0f, 90.0f})), "",
                         50.0f, art::kText, true);
    name.wrap = false;
    name.minFontSize = 30.0f;
    tile.m_icon = icon.RefAs<Image>();
    tile.m_background = background.RefAs<Image>();
    tile.m_nameText = name.RefAs<Text>();
    // Id 0 stands for a game that is not available: it gets the unavailable icon here and the grey
    // background below instead of a game's colour.
    tile.m_iconOf = [](int gameId) {
        return art::GameIcon(gameId,
                             gameId == 0 ? art::IconLook::Unavailable : art::IconLook::Normal);
    };
    tile.m_backgroundOf = [](int gameId)
    { return art::ButtonBackground(gameId == 0 ? art::kPanelBorder : art::GameColor(gameId)); };
    return tile.RefAs<GameShopUI>();
}

Ref<DlgPreviewGames> BuildPreviewGames(Transform* layer)
{
    DialogParts parts = AddMenuDialogPanel("DlgPreviewGames", layer, kPreviewSize);
    auto& dialog = parts.root->AddComponent<DlgPreviewGames>();
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    FitMessage(parts, 220.0f, 200.0f);
    // Six tiles make two full rows that end at 220 + 380 + 24 + 380 = 1004, above the OK button,
    // which begins at 1090.
    for (int i = 0; i < 6; ++i)
        dialog.m_tiles.push_back(BuildTile(&parts.panel->transform(), i));
    AddOkRowButton(parts, dialog);
    AddCloseCross(parts, dialog);
    return dialog.RefAs<DlgPreviewGames>();
}

/// A settings button at grid cell (column 0 or 1, row) below `top`.
UIRect SettingCell(int column, int row, float top)
{
    // For example, column 0 of row 2 below a top of 190 lies at (-225, -446). The result is
    // centred on the panel, so the columns mirror each other.
    return TopRect({(column == 0 ? -1.0f : 1.0f) * kSettingColumnX, -(top + row * kSettingRowStep)},
                   kSettingButtonSize);
}

Button& AddSettingButton(const std::string& name, Transform* panel, const UIRect& rect,
                         const std::string& label, Color color)
{
    return AddTextButton(name, panel, rect, color, label, 40.0f);
}

// Puts a UISwitcher on the toggle's own button object. Callers set one of the three flags, which
// says what the switch controls, and the switcher shares the toggle's off mark.
UISwitcher& AddSwitcher(const ToggleParts& toggle, bool music, bool sounds, bool vibration)
{
    auto& switcher = toggle.button->gameObject().AddComponent<UISwitcher>();
    switcher.isMusicController = music;
    switcher.isSoundsController = sounds;
    switcher.isVibrationController = vibration;
    switcher.offMark = toggle.offMark;
    return switcher;
}

// Stacks toggles, links and the developer group from the top down, each block starting where the
// one above ends. The panel's height follows from the row counts, so a new row in any block moves
// the ones below and lengthens the panel.
Ref<DlgSettings> BuildSettings(Transform* layer)
{
    const bool developer = OnlineSettings::Current().IsDevelopmentBuild();
    const float togglesBottom = kSettingsTogglesTop + kToggleRows * kSettingRowStep;
    const float linksTop = togglesBottom + 30.0f;
    const float linksBottom = linksTop + kLinkRows * kSettingRowStep;
    const float developerTop = linksBottom + 30.0f;
    // The toggles end at 702 and the links run from 732 to 1244, so the panel is 1274 tall. A
    // development build adds six rows, 60 for the id line and the same 30 below, 2132 in all.
    const float height =
        (developer ? developerTop + kDeveloperRows * kSettingRowStep + 60.0f : linksBottom) + 30.0f;
    DialogParts parts = AddMenuDialogPanel("DlgSettings", layer, {kSettingsWidth, height});
    auto& dialog = parts.root->AddComponent<DlgSettings>();
    dialog.m_isDevelopmentBuild = developer;
    dialog.m_title = parts.title;
    HideText(parts.message.Get());
    Transform* panel = &parts.panel->transform();
    const float top = kSettingsTogglesTop;

    using Kind = DlgSettings::ToggleKind;
    ToggleParts music = AddSettingToggle("switcher_music", panel, SettingCell(0, 0, top),
                                         art::Icon::Sound, "dlg_settings_music");
    ToggleParts sounds = AddSettingToggle("switcher_sounds", panel, SettingCell(1, 0, top),
                                          art::Icon::Sound, "dlg_settings_sounds");
    ToggleParts vibration = AddSettingToggle("switcher_vibration", panel, SettingCell(0, 1, top),
                                             art::Icon::Grid, "dlg_settings_vibration");
    ToggleParts hint = AddSettingToggle("btn_hint", panel, SettingCell(1, 1, top), art::Icon::Info,
                                        "dlg_settings_hint");
    ToggleParts notifications = AddSettingToggle("btn_notifications", panel, SettingCell(0, 2, top),
                                                 art::Icon::Clock, "dlg_settings_notifications");
    ToggleParts assistant = AddSettingToggle("btn_assistant", panel, SettingCell(1, 2, top),
                                             art::Icon::Person, "dlg_settings_assistant");
    ToggleParts analytics = AddSettingToggle("btn_analytics", panel, SettingCell(0, 3, top),
                                             art::Icon::List, "dlg_settings_analytics");
    // The listeners below capture this reference by value and look the dialog up on a press, so
    // they hold no bare pointer to it.
    const Ref<DlgSettings> ref = dialog.RefAs<DlgSettings>();
    // Files the off mark under the kind's number, so the dialog can find a toggle's mark by kind,
    // and sends the press to Toggle with the same kind.
    const auto bindToggle = [&dialog, &ref](const ToggleParts& toggle, Kind kind)
    {
        dialog.m_offMarks[static_cast<int>(kind)] = toggle.offMark;
        toggle.button->AddListener(
            [ref, kind]
            {
                if (DlgSettings* d = ref.Get())
                    d->Toggle(kind);
            });
    };
    bindToggle(music, Kind::Music);
    bindToggle(sounds, Kind::Sounds);
    bindToggle(hint, Kind::Hint);
    bindToggle(notifications, Kind::Notifications);
    bindToggle(assistant, Kind::Assistant);
    bindToggle(analytics, Kind::Analytics);
    // Music and sounds have both a switcher and an entry in m_offMarks, which point at the same
    // mark.
    dialog.m_musicSwitcher = AddSwitcher(music, true, false, false).RefAs<UISwitcher>();
    dialog.m_soundsSwitcher = AddSwitcher(sounds, false, true, false).RefAs<UISwitcher>();
    dialog.m_vibrationSwitcher = AddSwitcher(vibration, false, false, true).RefAs<UISwitcher>();
    // Vibration goes its own way: it has a switcher and its own method, and is not passed to
    // bindToggle, so no off mark is filed for it.
    Bind(*vibration.button, dialog, &DlgSettings::ToggleVibration);

    // The links fill their cells in this order, skipping the hidden ones (the consent button
    // shows only where the region needs it, the language button once the menu has a
    // language dialog).
    const Color link = art::kAccent;
    struct Link
    {
        const char* name;
        const char* labelKey;
        void (DlgSettings::*action)();
        Color color;
    };
    // The order counts twice: it is the order in which cells are filled, and the first two entries
    // are picked out by index below as the consent and language buttons.
    const Link links[] = {
        {"btn_consent", "dlg_settings_consent", &DlgSettings::OnConsentBtnDown, link},
        {"btn_language", "dlg_settings_language", &DlgSettings::OnLanguageBtnDown, link},
        {"btn_help", "dlg_settings_help", &DlgSettings::OnHelpBtnDown, link},
        {"btn_privacyPolicy", "dlg_settings_privacyPolicy", &DlgSettings::OnPrivacyPolicyBtnDown,
         link},
        {"btn_terms", "dlg_settings_terms", &DlgSettings::OnTermsBtnDown, link},
        {"btn_rate", "dlg_settings_rate", &DlgSettings::OnRateBtnDown, art::kPositive},
        {"btn_share", "dlg_settings_share", &DlgSettings::OnShareBtnDown, art::kPositive},
        {"btn_keys", "dlg_settings_keys", &DlgSettings::OnKeysBtnDown, link},
    };
    // One cell per link, two a row, so eight cells make the four rows of kLinkRows. Cell 3 is
    // column 1 of row 1. A further link needs this count and kLinkRows raised with it.
    for (int i = 0; i < 8; ++i)
        dialog.m_linkCells.push_back(SettingCell(i % 2, i / 2, linksTop).position);
    for (const Link& l : links)
    {
        // The links are all created in the first cell. Their real places come from m_linkCells,
        // once it is known which of them are shown.
        Button& button = AddSettingButton(l.name, panel, SettingCell(0, 0, linksTop),
                                          Localization::Get(l.labelKey), l.color);
        Bind(button, dialog, l.action);
        dialog.m_linkBtns.push_back(button.gameObject().SelfRef());
    }
    // These indexes follow the table above: 0 is consent, 1 is language. Reordering the table
    // without them would make the wrong buttons optional.
    dialog.m_consentBtn = dialog.m_linkBtns[0];
    dialog.m_panelRect = parts.panel->GetComponent<UIRect>()->RefAs<UIRect>();
    dialog.m_panelHeight = height;
    dialog.m_linkRowStep = kSettingRowStep;
    dialog.m_linkRows = kLinkRows;
    // The function itself is stored, not its answer, so the region is asked about when the dialog
    // needs it and not while the menu is built.
    dialog.m_isConsentRequired = &AdManager::IsConsentRegion;
    dialog.m_languageBtn = dialog.m_linkBtns[1];

    // The group stretches over the panel, so cells inside it are measured as on the panel itself.
    // It is built in either case, and being one object it can be switched as a whole.
    Ref<GameObject> group = AddUi("DebugModeBtns", panel, StretchedRect());
    dialog.m_debugModeBtns = group;
    Transform* g = &group->transform();
    Button& deleteData =
        AddSettingButton("btn_deleteData", g, SettingCell(0, 0, developerTop), "", art::kNegative);
    // The button's label is also where the dialog writes the app version; the next button does the
    // same for the balance version.
    dialog.m_appVersionText = TextOf(deleteData)->RefAs<Text>();
    Bind(deleteData, dialog, &DlgSettings::DeleteData);
    Button& balance = AddSettingButton("btn_updateBalance", g, SettingCell(1, 0, developerTop), "",
                                       art::kPanelBorder);
    dialog.m_balanceVersionText = TextOf(balance)->RefAs<Text>();
    Bind(balance, dialog, &DlgSettings::UpdateBalance);
    struct Command
    {
        const char* name;
        const char* label;
        void (DlgSettings::*action)();
    };
    // Developer commands are for the team only and stay in English.
    const Command commands[] = {
        {"btn_updateProfile", "Update profile", &DlgSettings::UpdateProfile},
        {"btn_deleteProfile", "Delete profile", &DlgSettings::DeleteProfile},
        {"btn_addLevel", "Add level", &DlgSettings::AddLevel},
        {"btn_showInputName", "Name dialog", &DlgSettings::ShowInputName},
        {"btn_showRateUs", "Rating dialog", &DlgSettings::ShowRateUs},
        {"btn_showHelp", "Help dialog", &DlgSettings::ShowHelp},
        {"btn_showPreview", "Games preview", &DlgSettings::ShowPreviewGames},
        {"btn_showInterstitial", "Interstitial", &DlgSettings::ShowInterstitial},
        {"btn_showRewardedVideo", "Video pack", &DlgSettings::ShowRewardedVideo},
    };
    // Cells 0 and 1 hold the two buttons above. The nine commands take cells 2 to 10, the last one
    // in column 0 of row 5, the sixth and final row.
    int cell = 2;
    for (const Command& command : commands)
    {
        Bind(AddSettingButton(command.name, g, SettingCell(cell % 2, cell / 2, developerTop),
                              command.label, art::kPanelBorder),
             dialog, command.action);
        ++cell;
    }
    // Directly under the last developer row, at 1274 + 6 * 128 = 2042. The line is 60 tall, the
    // same 60 that the panel's height allows for.
    const float idTop = developerTop + kDeveloperRows * kSettingRowStep;
    auto& id = AddText(*AddUi("txt_id", g, TopRect({0.0f, -idTop}, {880.0f, 60.0f})), "", 34.0f,
                       art::kTextDim, false);
    id.wrap = false;
    id.minFontSize = 20.0f;
    dialog.m_idText = id.RefAs<Text>();

    AddCloseCross(parts, dialog);
    // The reference taken before the toggles were bound still names this dialog.
    return ref;
}

void AddSettingsButton(Transform* root, DlgSettings& settings)
{
    Button& button = AddHudIconButton(
        "btn_settings", root, AnchoredRect({1.0f, 1.0f}, kSettingsButtonAt, kSettingsButtonSize),
        art::Icon::Gear, art::kPanelColor);
    // OpenDlg is a method of DlgAbstract, so the reference is taken as that base. The button sits
    // under the menu's root and not in the dialogs layer.
    BindButton(button, settings.RefAs<DlgAbstract>(), &DlgAbstract::OpenDlg);
}

} // namespace

ToggleParts AddSettingToggle(const std::string& name, Transform* panel, const UIRect& rect,
                             art::Icon icon, const std::string& labelKey)
{
    Ref<GameObject> object = AddUi(name, panel, rect);
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground(art::kPanelBorder);
    // The "off" mark is the toggle's first child, at the right end where nothing else draws.
    Ref<GameObject> off = AddUi("img_off", &object->transform(),
                                AnchoredRect({1.0f, 0.5f}, {-kSettingInset, 0.0f},
                                             {kSettingOffMarkSize, kSettingOffMarkSize}));
    auto& offImage = off->AddComponent<Image>();
    offImage.sprite = art::IconSprite(art::Icon::Close);
    offImage.color = art::kNegative;
    offImage.preserveAspect = true;
    // The mark and the icon lie on the button's face, and the mark must not take the press that
    // would switch it.
    offImage.raycastTarget = false;
    AddHudIcon(
        "img_icon", &object->transform(),
        AnchoredRect({0.0f, 0.5f}, {kSettingInset, 0.0f}, {kSettingIconSize, kSettingIconSize}),
        icon, art::kText);
    // The label gets what the icon and the mark leave: it starts at 2 * 18 + 64 = 100, and in a
    // 420 wide button it is 420 - 100 - 52 - 36 = 232 wide. A narrower rect shrinks the label
    // first.
    const float labelLeft = kSettingInset * 2.0f + kSettingIconSize;
    const float labelWidth = rect.size.x - labelLeft - kSettingOffMarkSize - 2.0f * kSettingInset;
    UIRect labelRect =
        AnchoredRect({0.0f, 0.5f}, {labelLeft, 0.0f}, {labelWidth, rect.size.y - 20.0f});
    auto& label = AddText(*AddUi("txt_label", &object->transform(), labelRect),
                          Localization::Get(labelKey), 42.0f, art::kText, true);
    label.wrap = false;
    label.minFontSize = 16.0f;
    label.align = TextAlign::Left;
    object->AddComponent<OnButtonClickTrigger>();
    // The mark is returned still active; showing the real setting is up to whoever receives it.
    return {&object->AddComponent<Button>(), off};
}

void AddOpeningAnimation(GameObject& dialogRoot)
{
    AddOpeningAnimation(dialogRoot, kOpenSeconds, kOpenStartScale);
}

// Gives the dialog's root a resting state at full scale and an opening state that grows to it. The
// opening trigger starts the growth and the end of the clip leads back to rest, so the dialog can
// be opened again.
Animator& AddOpeningAnimation(GameObject& dialogRoot, float seconds, float startScale)
{
    auto& animator = dialogRoot.AddComponent<Animator>();
    // Dialogs also open over a paused game.
    animator.unscaledTime = true;
    // Scale only: an alpha clip would set every graphic's alpha, the shade's and the clear
    // ones' too.
    AnimationClip idle{.name = "Idle", .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}}}}};
    // With the default values the scale goes from 0.9 to 1 in 0.16 seconds. The last key equals
    // the Idle scale, so the return to rest does not jump.
    AnimationClip open{.name = DlgAbstract::kOpenState,
                       .length = seconds,
                       .curves = {{AnimProperty::Scale, {{0.0f, startScale}, {seconds, 1.0f}}}}};
    // States are stored under their clip's name, and the transitions below refer to them by the
    // same text; renaming one means renaming both.
    animator.states[idle.name] = idle;
    animator.states[open.name] = open;
    animator.defaultState = idle.name;
    animator.transitions = {{.to = DlgAbstract::kOpenState, .trigger = DlgAbstract::kOpenState},
                            {.from = DlgAbstract::kOpenState, .to = "Idle", .atEnd = true}};
    return animator;
}

void AddShortMessage()
{
    Ref<GameObject> canvas = AddCanvas("MessageCanvas", kMessageCanvasOrder);
    Ref<GameObject> panel = AddUi("ShortMessagePanel", &canvas->transform(),
                                  AnchoredRect({0.5f, 0.5f}, {}, kMessageSize));
    auto& back = panel->AddComponent<Image>();
    back.sprite = art::Panel();
    back.raycastTarget = false;
    UIRect inner = StretchedRect();
    inner.position = {30.0f, 15.0f};
    auto& text = AddText(*AddUi("txt_shortMessage", &panel->transform(), inner), "", 46.0f,
                         art::kText, true);
    text.minFontSize = 28.0f;
    // PopUpText sits on the canvas, which stays active, because the panel with the text and the
    // animator is switched off between messages.
    auto& popUp = canvas->AddComponent<PopUpText>();
    popUp.m_text = text.RefAs<Text>();
    popUp.m_panel = panel;
    auto& animator = panel->AddComponent<Animator>();
    // A message fades in and out at its normal pace over a paused game too.
    animator.unscaledTime = true;
    const float t = kMessageSeconds;
    AnimationClip idle{.name = "Idle", .curves = {{AnimProperty::Alpha, {{0.0f, 1.0f}}}}};
    // Fades in over 0.1 seconds, holds until 1.9 and fades out by 2.2. The hold depends on
    // kMessageSeconds, which has to stay above 0.4 to keep the keys in order.
    AnimationClip show{.name = "Show",
                       .length = t,
                       .curves = {{AnimProperty::Alpha,
                                   {{0.0f, 0.0f}, {0.1f, 1.0f}, {t - 0.3f, 1.0f}, {t, 0.0f}}}}};
    animator.states[idle.name] = idle;
    animator.states[show.name] = show;
    animator.defaultState = idle.name;
    animator.transitions = {{.to = "Show", .trigger = "Show"},
                            {.from = "Show", .to = "Idle", .atEnd = true}};
    const Ref<PopUpText> shown = popUp.RefAs<PopUpText>();
    // The state is checked so that only the end of Show hides the panel. The captured reference is
    // looked up first, as the component may be gone by then.
    animator.onClipEnd = [shown](const std::string& state)
    {
        if (PopUpText* p = shown.Get(); p && state == "Show")
            p->Hide();
    };
    popUp.m_animator = animator.RefAs<Animator>();
    // Hidden once everything is connected, so no empty panel shows before the first message.
    panel->SetActive(false);
}

// Adds two links between the message and the panel's own button. The message ends 400 above the
// bottom, the links take the strips from 380 to 300 and from 300 to 220, and the button's top is
// at 220. These numbers fit only a panel that still has the button from AddDialogPanel.
void AddUpdateTermsLinks(const DialogParts& parts, DlgUpdateTerms& dialog)
{
    Transform* panel = &parts.panel->transform();
    FitMessage(parts, 210.0f, 400.0f);
    const auto addLink = [panel](const std::string& name, float top)
    {
        Ref<GameObject> object = AddUi(name, panel, TopRect({0.0f, -top}, {700.0f, 80.0f}));
        // A fully clear image gives the button the whole 700 by 80 strip to press, not just the
        // letters.
        object->AddComponent<Image>().color = Color::White().WithAlpha(0.0f);
        auto& text = AddText(*AddUi("txt_" + name, &object->transform(), StretchedRect()), "",
                             44.0f, art::kAccent, false);
        text.wrap = false;
        text.minFontSize = 28.0f;
        object->AddComponent<OnButtonClickTrigger>();
        // The button is needed just long enough to bind it, so a plain pointer will do; the text
        // is kept by the dialog and goes out as a Ref.
        return std::pair<Button*, Ref<Text>>{&object->AddComponent<Button>(), text.RefAs<Text>()};
    };
    const float height = parts.panel->GetComponent<UIRect>()->size.y;
    auto [terms, termsText] = addLink("btn_termsLink", height - 380.0f);
    auto [privacy, privacyText] = addLink("btn_privacyLink", height - 300.0f);
    dialog.m_termsLinkText = termsText;
    dialog.m_privacyLinkText = privacyText;
    Bind(*terms, dialog, &DlgUpdateTerms::OnTermsLinkDown);
    Bind(*privacy, dialog, &DlgUpdateTerms::OnPrivacyPolicyLinkDown);
}

// Puts the dialogs under `layer` and the settings button under `root`, and returns the level-up
// dialog for the caller to connect. Builders run one after another, so a step that needs an
// earlier dialog, such as the keys page or the settings button, must come after it.
Ref<DlgLvlUp> AddMenuDialogs(Transform* layer, Transform* root)
{
    Ref<GameObject> object = GameObject::Create("MainMenuDialogs");
    auto& dialogs = object->AddComponent<MainMenuDialogs>();
    dialogs.m_dlgHelp = BuildHelp(layer);
    dialogs.m_dlgInputName = BuildInputName(layer);
    dialogs.m_dlgLvlUp = BuildLvlUp(layer);
    dialogs.m_rateUsDlg = BuildRateUs(layer);
    dialogs.m_dlgRemoveTask = BuildRemoveTask(layer);
    dialogs.m_dlgSettings = BuildSettings(layer);
    dialogs.m_rewardedDlg = BuildRewardedVideo(layer);
    // The keys page is opened from the settings, so its reference goes to that dialog and not to
    // the shared list.
    if (DlgSettings* settings = dialogs.m_dlgSettings.Get())
        if (DlgKeys* keys = BuildKeys(layer).Get())
            settings->m_keysDlg = keys->RefAs<DlgAbstract>();
    dialogs.m_exitAppDlg = BuildExitApp(layer);
    dialogs.m_previewGamesDlg = BuildPreviewGames(layer);
    dialogs.m_dlgAddGame = BuildBuyGame(layer);
    dialogs.m_dlgGoToShop = BuildGoToShop(layer);
    dialogs.m_dlgRecords = AddRecordsDialog(layer);
    dialogs.m_dlgAchievement = AddAchievementsDialog(layer);
    // The shop's builder receives the whole component and adds its own dialogs to it.
    AddShopDialogs(layer, dialogs);
    const FeatureDialogs features = AddFeatureDialogs(layer);
    dialogs.m_featureScreens = features.screens;
    dialogs.m_featureDescription = features.description;
    // The language dialog may be absent. The reference is then empty and m_localizationDlg stays
    // unset.
    if (Ref<DlgLocalization> language = AddLocalizationDialog();
        DlgLocalization* shown = language.Get())
        dialogs.m_localizationDlg = shown->RefAs<DlgAbstract>();
    if (DlgSettings* settings = dialogs.m_dlgSettings.Get())
        AddSettingsButton(root, *settings);
    AddShortMessage();
    return dialogs.m_dlgLvlUp;
}

} // namespace bv
