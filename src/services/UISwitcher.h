#pragma once
// An on/off toggle of the settings that remembers itself: its state is stored as an integer
// under the name of the toggle's object. The vibration toggle stores 1 for on (never switched:
// off) and switches the scene's vibration; every other toggle stores 1 for off (never
// switched: on). Name toggle objects apart from the Settings keys, which mean the opposite.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class GameObject;

class UISwitcher : public Behaviour<UISwitcher>
{
public:
    /// The toggle's object: its name is the stored key; its Animator (bool "isOn", trigger
    /// "Pressed") and its Toggle, when it has them, show the state. Empty: this object.
    Ref<GameObject> mySwitcher;
    /// What the toggle is about (set by the scene, read by nothing here).
    Ref<GameObject> targetObject;
    bool isMusicController = false;
    bool isSoundsController = false;
    bool isVibrationController = false;
    /// An "off" mark on the toggle, shown exactly while the state is off (or none).
    Ref<GameObject> offMark;

    [[nodiscard]] bool SwitcherState() const { return m_switcherState; }
    /// Stores the state (and for vibration, switches the scene's vibration), then shows it.
    void SetSwitcherState(bool state);
    /// What a press does: the "Pressed" animation and the other state.
    void ChangeSwitcherState();

    /// Reads the stored state, once the scene's other components have woken.
    void Start() override;
    void OnCloned(const CloneMap& map) override;

    /// The stored key: the toggle object's name.
    [[nodiscard]] std::string Key() const;

private:
    [[nodiscard]] GameObject& Switcher() const;
    void ShowState();
    /// Stores `value` under Key() unless it is there already.
    void Store(int value) const;

    bool m_switcherState = false;
};

} // namespace bv
