/*
 * Equips a game scene with its aids: covers over the hold and next slots, a message popup,
 * roll-back and skip buttons, and the hint. AddGameAids registers the covers' sorting layer, fits
 * out the header, finds or makes the canvas and puts the popup on it, then creates the "GameAids"
 * object, whose GameAidsStarter collects the buttons. The settings switch single aids on or off.
 * AddHintMarkerAnimation stands apart from that sequence and prepares the marker of a cell
 * template.
 */
#include "scenes/GameAids.h"
#include "core/GameAidsStarter.h"
#include "engine/ui/KeyFocus.h"
#include "scenes/SceneBuilding.h"

#include "art/Catalogue.h"
#include "art/Colors.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "core/GameInitializer.h"
#include "core/Hint.h"
#include "core/HoldZone.h"
#include "core/NextFigureZone.h"
#include "core/RollBack.h"
#include "core/UseRollbackBtn.h"
#include "core/UseSkipFigureBtn.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "games/dravik/RollBackDravik.h"
#include "hud/PopUpText.h"
#include "services/OnButtonClickTrigger.h"

#include <memory>
#include <string>
#include <vector>

namespace bv
{

namespace
{

// ---- Settings of the aids' looks ------------------------------------------------------
constexpr const char* kOverlayLayer = "AidsOverlay";
// Opaque: a closed slot hides its figure, it does not tease it.
constexpr Color kOverlayColor = Color::Rgb(16, 19, 30);
// The lock's side in the world, whatever the icon's resolution; MakeOverlay turns it into a scale.
constexpr float kLockSize = 0.9f; // world units
constexpr Color kLockColor = Color::Rgb(150, 158, 186);
// Used for a button's first face and for its unavailable sprite, so a new button looks closed
// until its state is set.
constexpr Color kButtonClosed = Color::Rgb(70, 78, 106);
constexpr float kBadgeSize = 72.0f; // reference units
constexpr float kPopUpWidth = 860.0f;
constexpr float kPopUpHeight = 150.0f;
// Shared by AidMessage and by the "Show" clip of PopUpText, so both kinds of message stay equally
// long.
constexpr float kPopUpSeconds = 2.0f;
// The hint marker: fades in, then breathes until it is switched off.
constexpr float kHintFadeIn = 0.3f;
// One breath goes from 0.6 down to 0.25 and back to 0.6 in 1.2 seconds.
constexpr float kHintLow = 0.25f;
constexpr float kHintHigh = 0.6f;
constexpr float kHintBreath = 1.2f;
// ----------------------------------------------------------------------------------------

Transform& FindOrMakeCanvas()
{
    // The canvas is found by its name, so a scene that names its canvas otherwise would get a
    // second one.
    if (GameObject* canvas = GameObject::Find("Canvas").Get())
        return canvas->transform();
    Ref<GameObject> canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Gives the new canvas a rectangle for the anchors of the popup and the corner buttons to
    // refer to.
    canvas->AddComponentInstance(std::make_shared<UIRect>(StretchedRect()));
    return canvas->transform();
}

// Builds a closed slot's cover with its tap area and a lock. The lock is a child, so switching the
// cover off removes picture, tap area and lock together.
Ref<GameObject> MakeOverlay(const std::string& name, Vec2 at, const GameAidsSettings& settings)
{
    Ref<GameObject> overlay = GameObject::Create(name);
    // This is the physics layer, for the tap area; the drawing order comes from the sorting layer
    // set on the renderers below.
    overlay->SetLayer(settings.overlayLayer);
    overlay->transform().SetPosition({at.x, at.y, -1.0f});
    const int pixels = static_cast<int>(settings.zoneSize * art::kPixelsPerUnit);
    auto& face = overlay->AddComponent<SpriteRenderer>();
    face.sprite = art::RoundedRect(pixels, pixels, 28, kOverlayColor);
    face.sortingLayer = kOverlayLayer;
    // A trigger: thrown cells fly through it.
    auto& area = overlay->AddComponent<BoxCollider2D>();
    area.isTrigger = true;
    // The same side as the picture, so the whole visible cover reacts to a tap.
    area.size = {settings.zoneSize, settings.zoneSize};

    Ref<GameObject> lock = GameObject::Create(name + "_Lock", &overlay->transform());
    // An icon at scale 1 is kIconPixels / kPixelsPerUnit units wide, so multiplying by the inverse
    // of that leaves exactly kLockSize.
    lock->transform().SetLocalScale(kLockSize * art::kPixelsPerUnit / art::kIconPixels);
    auto& icon = lock->AddComponent<SpriteRenderer>();
    icon.sprite = art::IconSprite(art::Icon::Lock);
    icon.color = kLockColor;
    icon.sortingLayer = kOverlayLayer;
    // Both pictures share a sorting layer; the order puts the lock over the face.
    icon.sortingOrder = 1;
    return overlay;
}

// Reuses the header and whatever GameHeader or HoldZone it already carries, so that references to
// them made earlier stay good.
void AddHeaderZones(const GameAidsSettings& settings)
{
    Ref<GameObject> header = GameObject::Find("GameHeader");
    if (!header)
        header = GameObject::Create("GameHeader");
    GameHeader* gameHeader = header->GetComponent<GameHeader>();
    if (!gameHeader)
        gameHeader = &header->AddComponent<GameHeader>();

    // Without a hold zone the header's m_holdZone is left as it was, and no cover is made for it.
    if (settings.hasHoldZone)
    {
        HoldZone* holdZone = header->GetComponent<HoldZone>();
        if (!holdZone)
            holdZone = &header->AddComponent<HoldZone>();
        gameHeader->m_holdZone = holdZone->RefAs<HoldZone>();
        holdZone->m_blockLayer = MakeOverlay("HoldZoneOverlay", settings.holdZone, settings);
    }
    // Added without looking for an existing one, so the header must not have a NextFigureZone yet
    // when this runs.
    auto& nextZone = header->AddComponent<NextFigureZone>();
    nextZone.m_blockLayer = MakeOverlay("NextFigureZoneOverlay", settings.nextZone, settings);
    gameHeader->m_nextFigureZone = nextZone.RefAs<NextFigureZone>();
}

// One panel and one text serve two components: AidMessage and PopUpText.
void AddPopUp(Transform& canvas)
{
    Ref<GameObject> panel = AddUi("AidMessagePanel", &canvas,
                                  AnchoredRect({0.5f, 0.5f}, {}, {kPopUpWidth, kPopUpHeight}));
    auto& back = panel->AddComponent<Image>();
    back.sprite = art::Panel();
    back.raycastTarget = false;
    Ref<GameObject> label = AddUi("txt_aidMessage", &panel->transform(), StretchedRect());
    auto& text = label->AddComponent<Text>();
    text.fontSize = 52.0f;
    text.color = art::kText;
    text.bold = true;

    // The components sit on an object of their own, so switching the panel off does not switch
    // them off with it.
    Ref<GameObject> object = GameObject::Create("AidMessage");
    auto& popUp = object->AddComponent<AidMessage>();
    popUp.m_text = text.RefAs<Text>();
    popUp.m_panel = panel;
    popUp.m_showSeconds = kPopUpSeconds;

    // The scene's other short messages use the same panel, so two popups never overlap.
    auto& popUpText = object->AddComponent<PopUpText>();
    popUpText.m_text = text.RefAs<Text>();
    popUpText.m_panel = panel;
    auto& animator = panel->AddComponent<Animator>();
    // Holds alpha and scale at 1, so the panel returns to full size and opacity after "Show" has
    // faded it to 0.
    AnimationClip idle{
        .name = "Idle",
        .curves = {{AnimProperty::Alpha, {{0.0f, 1.0f}}}, {AnimProperty::Scale, {{0.0f, 1.0f}}}}};
    const float t = kPopUpSeconds;
    // The panel pops from 0.7 to 1.05 at 0.12 s and settles at 1 by 0.2 s. It is opaque from 0.1 s
    // to 1.7 s and gone at 2 s. The fade counts back from t, so t has to stay above 0.4 for the
    // keys to remain in order.
    AnimationClip show{
        .name = "Show",
        .length = t,
        .curves = {
            {AnimProperty::Scale, {{0.0f, 0.7f}, {0.12f, 1.05f}, {0.2f, 1.0f}}},
            {AnimProperty::Alpha, {{0.0f, 0.0f}, {0.1f, 1.0f}, {t - 0.3f, 1.0f}, {t, 0.0f}}}}};
    animator.states[idle.name] = idle;
    animator.states[show.name] = show;
    animator.defaultState = idle.name;
    // The first transition names no source state, so the trigger is not tied to "Idle".
    animator.transitions = {{.to = "Show", .trigger = "Show"},
                            {.from = "Show", .to = "Idle", .atEnd = true}};
    const Ref<PopUpText> shown = popUpText.RefAs<PopUpText>();
    // The callback holds a Ref and checks it, because the animator belongs to the panel and may
    // still run when the PopUpText is gone. The end of any clip other than "Show" is ignored.
    animator.onClipEnd = [shown](const std::string& state)
    {
        if (PopUpText* p = shown.Get(); p && state == "Show")
            p->Hide();
    };
    popUpText.m_animator = animator.RefAs<Animator>();
}

// Builds a corner button of the given type with its icon and counter badge. `side` is -1 for the
// left corner and 1 for the right. ButtonType has to offer the sprite, image, label and counter
// fields set below and convert to UseFeatureBtnAbstract.
template <class ButtonType>
Ref<UseFeatureBtnAbstract> AddFeatureButton(Transform& canvas, const std::string& name,
                                            art::Icon icon, float side, Key key,
                                            const GameAidsSettings& settings)
{
    const Vec2 anchor{side < 0.0f ? 0.0f : 1.0f, 0.0f};
    // The sign turns the offset inwards: with 60 from the side, the left button gets x = 60 and
    // the right one x = -60.
    const Vec2 at{-side * settings.buttonsFromSide, settings.buttonsFromBottom};
    Ref<GameObject> object =
        AddUi(name, &canvas, AnchoredRect(anchor, at, {settings.buttonSize, settings.buttonSize}));
    auto& face = object->AddComponent<Image>();
    face.sprite = art::ButtonBackground(kButtonClosed);
    auto& button = object->AddComponent<Button>();
    object->AddComponent<ButtonShortcut>().key = key;
    object->AddComponent<OnButtonClickTrigger>();

    const float iconSize = settings.buttonSize * 0.6f;
    Ref<GameObject> iconObject = AddUi(name + "_Icon", &object->transform(),
                                       AnchoredRect({0.5f, 0.5f}, {}, {iconSize, iconSize}));
    auto& iconImage = iconObject->AddComponent<Image>();
    iconImage.sprite = art::IconSprite(icon);
    iconImage.color = art::kText;
    iconImage.raycastTarget = false;

    // Pushed 16 out past the button's top right corner, so it hides less of the icon.
    Ref<GameObject> badge =
        AddUi(name + "_Counter", &object->transform(),
              AnchoredRect({1.0f, 1.0f}, {16.0f, 16.0f}, {kBadgeSize, kBadgeSize}));
    auto& badgeFace = badge->AddComponent<Image>();
    badgeFace.sprite = art::Circle(static_cast<int>(kBadgeSize), art::kAccent);
    badgeFace.raycastTarget = false;
    Ref<GameObject> count = AddUi(name + "_CounterText", &badge->transform(), StretchedRect());
    auto& countText = count->AddComponent<Text>();
    countText.fontSize = 40.0f;
    countText.bold = true;
    countText.color = art::kText;

    auto& useButton = object->AddComponent<ButtonType>();
    useButton.m_availableSprite = art::ButtonBackground(art::kAccent);
    useButton.m_unavailableSprite = art::ButtonBackground(kButtonClosed);
    useButton.m_image = face.RefAs<Image>();
    useButton.m_label = badge;
    useButton.m_featureCounterText = countText.RefAs<Text>();
    useButton.UseBtn = button.RefAs<Button>();
    // Hidden last, once the references are set; the counter's text is a child and disappears with
    // it.
    badge->SetActive(false);
    // The type of useButton depends on the template parameter, so `template` is needed for the
    // compiler to read the angle bracket as an argument list.
    return useButton.template RefAs<UseFeatureBtnAbstract>();
}

} // namespace

void AddHintMarkerAnimation(GameObject& marker)
{
    // The alpha is set directly because the "Idle" clip has no curves and would leave a visible
    // picture visible.
    if (auto* renderer = marker.GetComponent<SpriteRenderer>())
        renderer->color = Color::White().WithAlpha(0.0f);
    auto& animator = marker.AddComponent<Animator>();
    AnimationClip idle{.name = "Idle"};
    // Ends at the alpha where "HintLoop" begins, 0.6, so the change from one to the other does not
    // show.
    AnimationClip on{.name = "HintOn",
                     .length = kHintFadeIn,
                     .curves = {{AnimProperty::Alpha, {{0.0f, 0.0f}, {kHintFadeIn, kHintHigh}}}}};
    AnimationClip breathe{
        .name = "HintLoop",
        .length = kHintBreath,
        .loop = true,
        .curves = {
            {AnimProperty::Alpha,
             {{0.0f, kHintHigh}, {kHintBreath / 2.0f, kHintLow}, {kHintBreath, kHintHigh}}}}};
    // Off at once: a marker hidden half-way through a fade would keep its alpha.
    AnimationClip off{
        .name = "HintOff", .length = 0.0f, .curves = {{AnimProperty::Alpha, {{0.0f, 0.0f}}}}};
    // The animator takes copies under the clips' own names; the transitions below refer to these
    // names, so a renamed clip must be renamed there too.
    for (AnimationClip* clip : {&idle, &on, &breathe, &off})
        animator.states[clip->name] = *clip;
    animator.defaultState = "Idle";
    // "HintOn" passes into the loop by itself. "HintOff" has no way out except the "HintOn"
    // trigger, so the marker stays at alpha 0 until it is called for again.
    animator.transitions = {
        {.to = "HintOn", .trigger = "HintOn"},
        {.to = "HintOff", .trigger = "HintOff"},
        {.from = "HintOn", .to = "HintLoop", .atEnd = true},
    };
}

void AddGameAids(const GameAidsSettings& settings)
{
    // Comes first because the covers made in AddHeaderZones name this layer.
    SortingLayers::Add(kOverlayLayer);
    AddHeaderZones(settings);

    Transform& canvas = FindOrMakeCanvas();
    AddPopUp(canvas);

    Ref<GameObject> aids = GameObject::Create("GameAids");
    auto& starter = aids->AddComponent<GameAidsStarter>();
    if (settings.rollBack)
    {
        // The scene gets one of the two roll-back components, never both; the button is the same
        // for either.
        if (settings.dravikRollBack)
            aids->AddComponent<RollBackDravik>();
        else
            aids->AddComponent<RollBack>();
        starter.m_featureButtons.push_back(AddFeatureButton<UseRollbackBtn>(
            canvas, "btn_rollBack", art::Icon::Undo, -1.0f, Key::RollBack, settings));
    }
    // Skip takes the right corner whether or not roll-back is present on the left, so the buttons
    // keep their places.
    if (settings.skipFigure)
        starter.m_featureButtons.push_back(AddFeatureButton<UseSkipFigureBtn>(
            canvas, "btn_skipFigure", art::Icon::Skip, 1.0f, Key::Skip, settings));
    // The hint has no button, so nothing is added to the starter's list for it.
    if (settings.hint)
        aids->AddComponent<Hint>().m_hintDelay = settings.hintDelay;
}

} // namespace bv
