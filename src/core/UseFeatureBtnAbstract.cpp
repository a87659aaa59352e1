/*
 * Common part of the buttons that spend a limited feature. InitBtn reads the feature named by
 * FeatureName, caches whether it is open and how many uses remain, dresses the button and connects
 * its click to UseFeature. CanUseFeature is the gate that decides whether a use may go ahead, and
 * SetUsesLeft keeps the counter and its label in step.
 */
#include "core/UseFeatureBtnAbstract.h"

#include "core/GameController.h"
#include "engine/ui/Widgets.h"
#include "progression/Feature.h"

#include <fmt/format.h>

namespace bv
{

const Feature* UseFeatureBtnAbstract::FindFeature() const
{
    const GameController* controller = GameController::instance.Get();
    return (controller && controller->Features) ? controller->Features->Find(FeatureName())
                                                : nullptr;
}

void UseFeatureBtnAbstract::InitBtn()
{
    // A game without the feature's entry offers nothing to buy: the button stays closed.
    const Feature* feature = FindFeature();
    FeatureAvailable = feature && feature->IsOpen();
    // FeatureAvailable is true only for a non-null feature, so the pointer is read only when it
    // exists.
    FeatureCounter = FeatureAvailable ? feature->CurrentValue() : 0;
    LvlReq = FeatureRequiredLevel(feature);
    m_screenCenter = ScreenCenterInWorld();

    if (Image* image = m_image.Get())
        image->sprite = FeatureAvailable ? m_availableSprite : m_unavailableSprite;
    if (GameObject* label = m_label.Get())
        label->SetActive(FeatureAvailable);
    RefreshCounterText();

    // InitBtn may run again to refresh the values; without the flag each run would add another
    // listener and one click would use the feature several times.
    if (Button* button = UseBtn.Get(); button && !m_isBound)
    {
        button->AddListener(
            [self = RefAs<UseFeatureBtnAbstract>()]
            {
                if (UseFeatureBtnAbstract* b = self.Get())
                    b->UseFeature();
            });
        m_isBound = true;
    }
}

bool UseFeatureBtnAbstract::IsTutorialRunning()
{
    const GameController* controller = GameController::instance.Get();
    return controller && controller->IsTutorialRunning && controller->IsTutorialRunning();
}

void UseFeatureBtnAbstract::RefreshCounterText()
{
    if (Text* text = m_featureCounterText.Get())
        text->SetText(fmt::format("{}", FeatureCounter));
}

void UseFeatureBtnAbstract::ShowMessage(const AidMessageText& message) const
{
    AidMessage::Show(message, m_screenCenter);
}

void UseFeatureBtnAbstract::ShowNotAvailableMessage()
{
    // Read at the press: the player's level is asked only when the message is needed.
    m_featureNotAvailableText = FeatureNotAvailableMessage(FindFeature());
    ShowMessage(m_featureNotAvailableText);
}

bool UseFeatureBtnAbstract::CanUseFeature()
{
    // The tutorial check comes first so that a press during it is refused without a message; a
    // closed feature is reported before an empty counter, which is 0 for closed features too.
    if (IsTutorialRunning())
        return false;
    if (!FeatureAvailable)
    {
        ShowNotAvailableMessage();
        return false;
    }
    if (FeatureCounter == 0)
    {
        ShowMessage(m_featureEnded);
        return false;
    }
    return true;
}

void UseFeatureBtnAbstract::SetUsesLeft(int uses)
{
    FeatureCounter = uses;
    RefreshCounterText();
}

void UseFeatureBtnAbstract::OnCloned(const CloneMap& map)
{
    m_image = map.Remap(m_image);
    m_label = map.Remap(m_label);
    m_featureCounterText = map.Remap(m_featureCounterText);
    UseBtn = map.Remap(UseBtn);
    // The copied flag would speak for the template's button, so it is cleared to let the clone's
    // InitBtn connect its own.
    m_isBound = false;
}

} // namespace bv
