/*
 * Passes the game's start and the hold switch on to whichever zones the scene has set, and runs
 * the popup that tells the player why an aid was refused. A refusal is built as a key with an
 * optional number, goes through the static Show to the scene's popup, and is there turned into
 * text, placed on the canvas and taken down by a timed routine. The free functions at the end
 * answer the zones' questions about the press and the main camera.
 */
#include "core/GameHeader.h"

#include "core/HoldZone.h"
#include "core/NextFigureZone.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/SingletonComponent.h"
#include "progression/Feature.h"
#include "progression/GamePrice.h"
#include "progression/User.h"
#include "services/Localization.h"

namespace bv
{

// ---- the header -----------------------------------------------------------------------

void GameHeader::Init()
{
    if (HoldZone* zone = m_holdZone.Get())
        zone->Init();
    if (NextFigureZone* zone = m_nextFigureZone.Get())
        zone->Init();
}

void GameHeader::SwitchFigures()
{
    if (HoldZone* zone = m_holdZone.Get())
        zone->SwitchFiguresIfHoldZoneAvaliable();
}

void GameHeader::OnCloned(const CloneMap& map)
{
    // Without the remap a cloned header would go on driving the zones of the object it was copied
    // from.
    m_holdZone = map.Remap(m_holdZone);
    m_nextFigureZone = map.Remap(m_nextFigureZone);
}

void GameHeader::Awake()
{
    // A second header removes its whole object and leaves the first one registered. OnDestroy
    // compares the owner for the same reason: the duplicate's end must not clear the reference to
    // the first.
    if (instance && !instance.Is(this))
    {
        Destroy(gameObject());
        return;
    }
    instance = RefAs<GameHeader>();
}

void GameHeader::OnDestroy()
{
    if (instance.Is(this))
        instance.Reset();
}

// ---- refusal texts --------------------------------------------------------------------

int FeatureRequiredLevel(const Feature* feature)
{
    return feature ? feature->GetTierValues().levelRequired : 0;
}

AidMessageText FeatureNotAvailableMessage(const Feature* feature)
{
    const int required = FeatureRequiredLevel(feature);
    // With a required level of 5, a player at level 3 gets the level text filled with 5; at level
    // 5 the shop text comes without a number.
    if (User::Instance().CurrentLevel().levelValue < required)
        return {"feature_notAvailable_text", required};
    return {"feature_needBuyInShop", std::nullopt};
}

// ---- the popup ------------------------------------------------------------------------

void AidMessage::Show(const AidMessageText& message, Vec2 worldPosition)
{
    if (AidMessage* popUp = instance.Get())
        popUp->ShowMessage(message, worldPosition);
}

std::string AidMessage::DisplayText(const AidMessageText& message)
{
    if (!message.argument)
        return Localization::Get(message.key);
    return Localization::GetWithFormat(message.key, *message.argument);
}

void AidMessage::ShowMessage(const AidMessageText& message, Vec2 worldPosition)
{
    m_shown = message;
    if (Text* text = m_text.Get())
        text->SetText(DisplayText(message));
    GameObject* shown = ShownObject();
    if (!shown)
        return;
    GameObject& object = *shown;
    // The rect is anchored at the screen's centre; the offset takes it to the point.
    if (UIRect* rect = object.GetComponent<UIRect>())
        if (const Camera* camera = Camera::Main())
        {
            const Vec2 screen = camera->WorldToScreenPoint(Vec3(worldPosition, 0.0f));
            const Vec2 center{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
            // Screen pixels become canvas units: on a 1080x1920 screen with scale 1.5, the point
            // (810, 960) lies (270, 0) from the centre and gives the position (180, 0). A scale of
            // zero would divide by zero, so the rect then stays where it was.
            const float scale = Canvas::ScaleFactor();
            if (scale > 0.0f)
                rect->position = (screen - center) * (1.0f / scale);
        }
    object.SetActive(true);
    // The previous message's routine has to go first, or its remaining time would take the new
    // message down early.
    StopRoutine(m_hide);
    m_hide = StartRoutine(HideLater());
}

Routine AidMessage::HideLater()
{
    co_await Wait::Seconds(m_showSeconds);
    Hide();
}

void AidMessage::Hide()
{
    m_shown.reset();
    if (GameObject* object = ShownObject())
        object->SetActive(false);
}

GameObject* AidMessage::ShownObject() const
{
    if (GameObject* panel = m_panel.Get())
        return panel;
    const Text* text = m_text.Get();
    return text ? &text->gameObject() : nullptr;
}

void AidMessage::OnCloned(const CloneMap& map)
{
    m_text = map.Remap(m_text);
    m_panel = map.Remap(m_panel);
}

void AidMessage::Awake()
{
    ClaimSceneInstance(instance, *this);
    Hide();
}

void AidMessage::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

// ---- helpers of the zones -------------------------------------------------------------

bool IsPressBeganOn(const GameObject& object)
{
    if (!Input::IsPressBegan() || !object.ActiveInHierarchy())
        return false;
    const Collider2D* collider = object.GetComponent<Collider2D>();
    const Camera* camera = Camera::Main();
    if (!collider || !camera)
        return false;
    return collider->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

Vec2 ScreenCenterInWorld()
{
    const Camera* camera = Camera::Main();
    return camera ? camera->transform().Position().XY() : Vec2{};
}

} // namespace bv
