/*
 * Turns a button press into a static event, carrying a step number and the tutorial it is meant
 * for, so the button needs no pointer to a scenario.
 */
#include "tutorials/SetTutorialStepOnClick.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace bv
{

void SetTutorialStepOnClick::Awake()
{
    Button* button = gameObject().GetComponent<Button>();
    if (!button)
        return;
    // The button keeps the closure, so the closure holds a Ref and looks the component up at each
    // press.
    Ref<SetTutorialStepOnClick> self = RefAs<SetTutorialStepOnClick>();
    button->AddListener(
        [self]
        {
            if (SetTutorialStepOnClick* target = self.Get(); target && target->IsActiveAndEnabled())
                target->OnClick();
        });
}

void SetTutorialStepOnClick::OnClick()
{
    SetTutorialStepEvent.SafeInvoke(m_setStep, m_scenario);
}

} // namespace bv
