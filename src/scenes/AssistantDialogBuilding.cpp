/*
 * Builds the assistant's dialog under a given layer: a panel, a close cross, a fixed column of
 * cards and the scale clips for opening and closing. The builder only lays out objects and fills
 * the fields of DlgAssistant and AssistantUI; which cards show, and with what words, is left to
 * those components. Control comes back through two callbacks: a press on the menu's button opens
 * the dialog, and the end of the closing clip tells it that closing is finished. Both look the
 * dialog up through a Ref and do nothing when it is gone.
 */
#include "scenes/AssistantDialogBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Widgets.h"
#include "menus/AssistantUI.h"
#include "menus/DlgAssistant.h"
#include "scenes/GameHudBuilding.h"
#include "scenes/MenuBuilding.h"
#include "scenes/MenuDialogsBuilding.h"
#include "scenes/SceneBuilding.h"
#include "services/OnButtonClickTrigger.h"
#include "services/ResourcesLoader.h"

#include <string>

namespace bv
{

namespace
{
// ---- Scene settings -------------------------------------------------------------------
// The dialog's panel and its column of cards (reference pixels); the number of cards is the
// most suggestions shown at once.
constexpr Vec2 kPanelSize{1000.0f, 1560.0f};
// The column has to fit the panel: each card takes 236 + 22 = 258 pixels, so the fifth starts at
// 200 + 4 * 258 = 1232 and ends at 1468 of 1560. A sixth would end at 1726, so raising the count
// also needs a taller panel or smaller cards.
constexpr int kCardsCount = 5;
constexpr float kCardsTop = 200.0f;
constexpr Vec2 kCardSize{920.0f, 236.0f};
constexpr float kCardSpacing = 22.0f;
constexpr float kCardIconSize = 170.0f;
constexpr Vec2 kCardButtonSize{250.0f, 110.0f};
constexpr float kStarSize = 46.0f;
constexpr int kStarsCount = 6; // the most stages an achievement has
constexpr int kRateStars = 5;
// Opening grows the panel from a little smaller; closing shrinks it before it goes.
constexpr float kOpenSeconds = 0.18f;
constexpr float kOpenStartScale = 0.9f;
constexpr float kCloseSeconds = 0.15f;
constexpr float kCloseEndScale = 0.85f;
// ----------------------------------------------------------------------------------------

void AddOpenAndCloseAnimation(DlgAssistant& dialog)
{
    // The opening helper supplies the animator, and the closing state is added to that same one,
    // so one component drives the panel's scale both ways.
    Animator& animator = AddOpeningAnimation(dialog.gameObject(), kOpenSeconds, kOpenStartScale);
    AnimationClip close{
        .name = DlgAssistant::kCloseState,
        .length = kCloseSeconds,
        .curves = {{AnimProperty::Scale, {{0.0f, 1.0f}, {kCloseSeconds, kCloseEndScale}}}}};
    animator.states[close.name] = close;
    // The trigger has the same name as the state it leads to, so setting kCloseState on the
    // animator starts the shrink.
    animator.transitions.push_back(
        {.to = DlgAssistant::kCloseState, .trigger = DlgAssistant::kCloseState});
    const Ref<DlgAssistant> shown = dialog.RefAs<DlgAssistant>();
    animator.onClipEnd = [shown](const std::string& state)
    {
        // The callback is given the name of the state that ended, so the check keeps the end of
        // another clip, such as the opening, from counting as a close.
        if (DlgAssistant* assistant = shown.Get(); assistant && state == DlgAssistant::kCloseState)
            assistant->OnCloseClipEnded();
    };
}

// Builds one hidden card and returns its AssistantUI. `index` sets both its place in the column
// and the numbers in its object names, so each card needs its own, counted from 0 at the top.
Ref<AssistantUI> AddCard(Transform* column, int index)
{
    // Offsets grow downwards as negative y: card 0 sits at -200, card 1 at -458.
    UIRect rect = TopRect({0.0f, -(kCardsTop + index * (kCardSize.y + kCardSpacing))}, kCardSize);
    Ref<GameObject> object = AddUi("AssistantCard_" + std::to_string(index), column, rect);
    auto& back = object->AddComponent<Image>();
    back.color = art::kPanelColor;
    back.cornerRadius = 28.0f;
    auto& card = object->AddComponent<AssistantUI>();
    Transform* t = &object->transform();

    // Anchored rects are placed by the edge or corner they are anchored to.
    UIRect iconRect = AnchoredRect({0.0f, 0.5f}, {32.0f, 0.0f}, {kCardIconSize, kCardIconSize});
    auto& icon = AddUi("img_mainIcon", t, iconRect)->AddComponent<Image>();
    icon.preserveAspect = true;
    // The picture is decoration and must not take presses; the same goes for the stars and the
    // currency icon below.
    icon.raycastTarget = false;
    card.m_mainIcon = icon.RefAs<Image>();

    // The rating stars take the picture's place on the rating card.
    Ref<GameObject> rateStars = AddUi("img_rateUsStars", t, iconRect);
    for (int i = 0; i < kRateStars; ++i)
    {
        // Centres the row on the middle star: with five stars x runs -68, -34, 0, 34, 68, while y
        // alternates 14 and -14 to make a zigzag. At 40 pixels wide, neighbours overlap by 6.
        const float x = (i - (kRateStars - 1) / 2.0f) * 34.0f;
        const float y = (i % 2 == 0) ? 14.0f : -14.0f;
        AddHudIcon("img_rateStar", &rateStars->transform(),
                   AnchoredRect({0.5f, 0.5f}, {x, y}, {40.0f, 40.0f}), art::Icon::Star, art::kGold);
    }
    card.m_rateUsStars = rateStars;

    const float textLeft = 32.0f + kCardIconSize + 24.0f;
    // The text gets what the picture and button leave: 920 - 226 - 250 - 48 = 396 pixels. The 48
    // is the button's 24 pixel margin plus an equal gap before it.
    const float textWidth = kCardSize.x - textLeft - kCardButtonSize.x - 48.0f;
    UIRect textRect = AnchoredRect({0.0f, 0.5f}, {textLeft, 22.0f}, {textWidth, 150.0f});
    Text& description =
        AddText(*AddUi("txt_description", t, textRect), "", 40.0f, art::kText, true);
    description.minFontSize = 24.0f;
    card.m_description = description.RefAs<Text>();

    UIRect starsRect = AnchoredRect({0.0f, 0.5f}, {textLeft, -78.0f}, {textWidth, kStarSize});
    Ref<GameObject> stars = AddUi("img_stars", t, starsRect);
    for (int i = 0; i < kStarsCount; ++i)
    {
        // Stars run from the left edge in steps of 54 pixels, so six take 5 * 54 + 46 = 316 of the
        // row's 396.
        UIRect starRect =
            AnchoredRect({0.0f, 0.5f}, {i * (kStarSize + 8.0f), 0.0f}, {kStarSize, kStarSize});
        auto& star = AddUi("img_star", &stars->transform(), starRect)->AddComponent<Image>();
        star.preserveAspect = true;
        star.raycastTarget = false;
        card.m_stars.push_back(star.RefAs<Image>());
    }
    card.m_startsParrent = stars;
    card.m_activeStar = ResourcesLoader::Get<Sprite>(ResourcesLoader::kActiveStar);
    card.m_unactiveSprite = ResourcesLoader::GetSprite(ResourcesLoader::kUnactiveStar, 1);

    UIRect buttonRect = AnchoredRect({1.0f, 0.5f}, {-24.0f, 0.0f}, kCardButtonSize);
    Ref<GameObject> button = AddUi("btn_assistantUse_" + std::to_string(index), t, buttonRect);
    auto& face = button->AddComponent<Image>();
    face.sprite = art::ButtonBackground();
    // The face picture is the shared white one, so the green comes from tinting this Image and
    // leaves the sprite itself untouched.
    face.color = art::kPositive;
    button->AddComponent<OnButtonClickTrigger>();
    card.m_useButton = button->AddComponent<Button>().RefAs<Button>();
    Text& label = AddText(*AddUi("txt_btnMain", &button->transform(), StretchedRect()), "", 44.0f,
                          art::kText, true);
    label.wrap = false;
    label.minFontSize = 24.0f;
    card.m_btnMainText = label.RefAs<Text>();
    // Price and currency icon sit side by side on the same face that the label covers in full. All
    // the texts start empty here.
    Text& price = AddText(*AddUi("txt_price", &button->transform(),
                                 AnchoredRect({0.5f, 0.5f}, {-30.0f, 0.0f}, {150.0f, 90.0f})),
                          "", 46.0f, art::kText, true);
    price.wrap = false;
    price.minFontSize = 24.0f;
    card.m_priceText = price.RefAs<Text>();
    auto& currency = AddUi("img_currency", &button->transform(),
                           AnchoredRect({0.5f, 0.5f}, {70.0f, 0.0f}, {62.0f, 62.0f}))
                         ->AddComponent<Image>();
    currency.preserveAspect = true;
    currency.raycastTarget = false;
    card.m_btnCurrencyIcon = currency.RefAs<Image>();

    // Nothing is shown with these yet; the card keeps them as the pictures to choose from.
    card.m_coinIcon = art::IconSprite(art::Icon::Coin);
    card.m_gemIcon = art::IconSprite(art::Icon::Gem);
    card.m_shareIcon = Resources::LoadSprite("icons/brickvale");
    // Cards start hidden, so an unfilled one never shows its empty texts.
    object->SetActive(false);
    return card.RefAs<AssistantUI>();
}
} // namespace

Ref<DlgAssistant> AddAssistantDialog(Transform* layer, const Ref<GameObject>& openButton)
{
    DialogParts parts = AddDialogPanel("DlgAssistant", layer, {.size = kPanelSize});
    // One button a card; the panel's own button is the close cross's place.
    if (Button* own = parts.button.Get())
        own->gameObject().SetActive(false);
    if (Text* message = parts.message.Get())
        message->gameObject().SetActive(false);
    Transform* panel = &parts.panel->transform();
    Button& close = AddHudIconButton("btn_closeAssistant", panel,
                                     AnchoredRect({1.0f, 1.0f}, {-24.0f, -24.0f}, {96.0f, 96.0f}),
                                     art::Icon::Close, art::kNegative);
    auto& dialog = parts.root->AddComponent<DlgAssistant>();
    dialog.m_closeButton = close.RefAs<Button>();
    dialog.m_title = parts.title;
    dialog.m_openDlgBtn = openButton;
    // Cards are added from top to bottom, so an element's position in m_viewElements is also its
    // row on the panel.
    for (int i = 0; i < kCardsCount; ++i)
        dialog.m_viewElements.push_back(AddCard(panel, i));
    AddOpenAndCloseAnimation(dialog);

    // With an empty `openButton` the dialog is still built and returned, just without a press that
    // opens it.
    if (GameObject* button = openButton.Get())
    {
        // The disc was a picture only; now it takes the press.
        if (Image* disc = button->GetComponent<Image>())
            disc->raycastTarget = true;
        button->AddComponent<OnButtonClickTrigger>();
        auto& press = button->AddComponent<Button>();
        const Ref<DlgAssistant> shown = dialog.RefAs<DlgAssistant>();
        press.AddListener(
            [shown]
            {
                // A press while the dialog is already open is ignored, so it isn't opened twice.
                if (DlgAssistant* assistant = shown.Get(); assistant && !assistant->IsOpened())
                    assistant->OpenDlg();
            });
    }
    return dialog.RefAs<DlgAssistant>();
}

} // namespace bv
