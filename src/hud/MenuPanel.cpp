/*
 * Drives a panel that toggles between hidden and shown, through an animator or, failing that, by
 * activating an object. The switchers are refreshed from the stored settings at the start and at
 * each opening, and a press flips the switcher first and then stores its new state. Missing
 * widgets are skipped.
 */
#include "hud/MenuPanel.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "foundation/EventManager.h"
#include "services/AudioController.h"
#include "services/Settings.h"
#include "services/UISwitcher.h"

namespace bv
{

void MenuPanel::Start()
{
    // Hidden here only without an animator; with one, the panel object is left as the scene has
    // it.
    if (GameObject* panel = m_panel.Get(); panel && !m_animator)
        panel->SetActive(false);
    ShowSettings();
}

void MenuPanel::UnhideMenu()
{
    m_isUnhidden = !m_isUnhidden;
    if (m_isUnhidden)
        ShowSettings();
    if (Animator* animator = m_animator.Get())
        animator->SetBool("Unhide", m_isUnhidden);
    else if (GameObject* panel = m_panel.Get())
        panel->SetActive(m_isUnhidden);
}

void MenuPanel::OnMusicSwitcherDown()
{
    UISwitcher* switcher = m_musicSwitcher.Get();
    if (!switcher)
        return;
    switcher->ChangeSwitcherState();
    EventManager::MusicStateWasChanged.SafeInvoke();
    // Has to come before PlayMusic: the track started by the setting's event would otherwise
    // replace the game's.
    Settings::SetMusicOn(switcher->SwitcherState());
    // The setting's event starts the menu's track; in a game the game's track plays.
    if (switcher->SwitcherState())
        if (AudioController* audio = AudioController::GetInstance())
            audio->PlayMusic("GameMusic", true);
}

void MenuPanel::OnSoundsSwitcherDown()
{
    UISwitcher* switcher = m_soundsSwitcher.Get();
    if (!switcher)
        return;
    switcher->ChangeSwitcherState();
    Settings::SetSoundsOn(switcher->SwitcherState());
}

void MenuPanel::OnVibrationSwitcherDown()
{
    // Only the switcher itself changes: no setting is written here, and ShowSettings does not
    // refresh this one.
    if (UISwitcher* switcher = m_vibrationSwitcher.Get())
        switcher->ChangeSwitcherState();
}

void MenuPanel::ShowSettings()
{
    // The settings dialog of the menu may have changed them since the switchers were made.
    if (UISwitcher* switcher = m_musicSwitcher.Get())
        switcher->SetSwitcherState(Settings::MusicOn());
    if (UISwitcher* switcher = m_soundsSwitcher.Get())
        switcher->SetSwitcherState(Settings::SoundsOn());
}

void MenuPanel::OnCloned(const CloneMap& map)
{
    m_animator = map.Remap(m_animator);
    m_panel = map.Remap(m_panel);
    m_musicSwitcher = map.Remap(m_musicSwitcher);
    m_soundsSwitcher = map.Remap(m_soundsSwitcher);
    m_vibrationSwitcher = map.Remap(m_vibrationSwitcher);
}

} // namespace bv
