#include "services/UISwitcher.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Toggle.h"
#include "services/VibrationController.h"

namespace bv
{

void UISwitcher::Start()
{
    const int stored = KeyValueStore::Current().GetInt(Key(), 0);
    SetSwitcherState(isVibrationController ? stored != 0 : stored == 0);
}

void UISwitcher::SetSwitcherState(bool state)
{
    m_switcherState = state;
    if (isVibrationController)
    {
        if (VibrationController* vibration = VibrationController::instance.Get())
            vibration->m_isOn = state;
        KeyValueStore::Current().SetInt(Key(), state ? 1 : 0);
    }
    else
    {
        KeyValueStore::Current().SetInt(Key(), state ? 0 : 1);
    }
    ShowState();
}

void UISwitcher::ChangeSwitcherState()
{
    if (Animator* animator = Switcher().GetComponent<Animator>())
        animator->SetTrigger("Pressed");
    SetSwitcherState(!m_switcherState);
}

void UISwitcher::OnCloned(const CloneMap& map)
{
    mySwitcher = map.Remap(mySwitcher);
    targetObject = map.Remap(targetObject);
    offMark = map.Remap(offMark);
}

std::string UISwitcher::Key() const
{
    return Switcher().Name();
}

GameObject& UISwitcher::Switcher() const
{
    GameObject* target = mySwitcher.Get();
    return target ? *target : gameObject();
}

void UISwitcher::ShowState()
{
    GameObject& target = Switcher();
    if (Animator* animator = target.GetComponent<Animator>())
        animator->SetBool("isOn", m_switcherState);
    if (Toggle* toggle = target.GetComponent<Toggle>())
        toggle->SetIsOnWithoutNotify(m_switcherState);
    if (GameObject* mark = offMark.Get())
        mark->SetActive(!m_switcherState);
}

} // namespace bv
