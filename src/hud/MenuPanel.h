#pragma once
// The game's sliding panel of quick settings: music, sounds and vibration switchers. The
// panel slides in and out on the animator bool "Unhide". The music and sounds switchers show
// and change the player's settings (the same ones the menu's settings dialog changes); the
// vibration switcher switches the scene's vibration.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Animator;
class GameObject;
class UISwitcher;

class MenuPanel : public Behaviour<MenuPanel>
{
public:
    Ref<Animator> m_animator;
    /// Shown and hidden with the panel when there is no animator.
    Ref<GameObject> m_panel;
    Ref<UISwitcher> m_musicSwitcher;
    Ref<UISwitcher> m_soundsSwitcher;
    Ref<UISwitcher> m_vibrationSwitcher;

    void Start() override;
    void OnCloned(const CloneMap& map) override;

    /// Slides the panel in when it is out and out when it is in.
    void UnhideMenu();
    [[nodiscard]] bool IsUnhidden() const { return m_isUnhidden; }

    void OnMusicSwitcherDown();
    void OnSoundsSwitcherDown();
    void OnVibrationSwitcherDown();

private:
    void ShowSettings();

    bool m_isUnhidden = false;
};

} // namespace bv
