/*
 * Covers the next slot with an overlay when its feature is closed, and answers a press on that
 * overlay with a message. Init sets the overlay and the message position, so it has to run before
 * the first tap is handled.
 */
#include "core/NextFigureZone.h"

#include "core/GameController.h"
#include "progression/Feature.h"

namespace bv
{

void NextFigureZone::Init()
{
    const GameController* controller = GameController::instance.Get();
    // With no controller the slot counts as open, the opposite of the hold zone's default.
    m_available = !controller || controller->NextFigureAvailable;
    m_screenCenter = ScreenCenterInWorld();
    if (GameObject* overlay = m_blockLayer.Get())
        overlay->SetActive(!m_available);
}

void NextFigureZone::OnBlockLayerClick()
{
    // Read at the tap: the player's level is asked only when the message is needed.
    const GameController* controller = GameController::instance.Get();
    const Feature* feature =
        (controller && controller->Features) ? controller->Features->Find("NextFigure") : nullptr;
    m_messageText = FeatureNotAvailableMessage(feature);
    AidMessage::Show(m_messageText, m_screenCenter);
}

void NextFigureZone::Update()
{
    if (const GameObject* overlay = m_blockLayer.Get(); overlay && IsPressBeganOn(*overlay))
        OnBlockLayerClick();
}

void NextFigureZone::OnCloned(const CloneMap& map)
{
    m_blockLayer = map.Remap(m_blockLayer);
}

} // namespace bv
