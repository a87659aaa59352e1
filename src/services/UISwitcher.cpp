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
        if (VibrationController* vibration = VibrationController::instance.Get())
            vibration->m_isOn = state;
    Store(isVibrationController ? (state ? 1 : 0) : (state ? 0 : 1));
    ShowState();
}

void UISwitcher::Store(int value) const
{
    // Every scene start sets the state it has just read back, and each durable set waits for
    // the device: a value already there is left alone. A missing key reads as 0, so writing 0
    // for it changes nothing a kill could take back, and it rides in the store's batch.
    KeyValueStore& store = KeyValueStore::Current();
    const std::string key = Key();
    if (!store.HasKey(key))
    {
        if (value == 0)
            store.SetIntBatched(key, value);
        else
            store.SetInt(key, value);
    }
    else if (store.GetInt(key, value == 0 ? 1 : 0) != value)
    {
        store.SetInt(key, value);
    }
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
