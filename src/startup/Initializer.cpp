/*
 * Brings up the main menu in a fixed order while input is off, then hands it to the player. Start
 * handles the first run and launches InitRoutine, which waits for the level-up routine, and
 * through it the rate-us prompt, before it offers the tutorials. SetInput keeps m_inputOn in step
 * with the event system; InitRoutine and OnDestroy read the flag to see whether input must still
 * be turned on.
 */
#include "startup/Initializer.h"

#include "engine/Device.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgLvlUp.h"
#include "menus/MainMenuHeader.h"
#include "menus/TabAbstract.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "store/Data.h"

namespace bv
{

namespace
{

bool IsTaskBoxViewOpen()
{
    // An unset hook counts as no open view, so the wait in TryToOpenLvlUpDlg cannot hang on it.
    const auto& hook = RunState::Current().startUp.isTaskBoxViewOpen;
    return hook && hook();
}

bool IsDialogOrBoxOpen()
{
    return DlgAbstract::IsAnyDlgOpen() || IsTaskBoxViewOpen();
}

void InitTab(const Ref<TabAbstract>& tab)
{
    if (TabAbstract* present = tab.Get())
        present->Init();
}

} // namespace

void Initializer::Awake()
{
    SetInput(false);
}

void Initializer::Start()
{
    FirstInit();
    StartRoutine(InitRoutine());
}

void Initializer::OnDestroy()
{
    // Leaving the menu before its entry finished must not leave the next scene untouchable.
    if (!m_inputOn)
        SetInput(true);
}

void Initializer::FirstInit()
{
    if (Data::GetBool(kFirstInitKey))
        return;
    // Recorded before the event is raised, so a handler that calls FirstInit again does not raise
    // it twice.
    Data::SetBool(true, kFirstInitKey);
    EventManager::FirstInitEvent.SafeInvoke(true);
}

Routine Initializer::InitRoutine()
{
    Device::SetTargetFrameRate(kTargetFrameRate);
    StartUpServices& services = RunState::Current().startUp;
    if (services.openTabImmediately)
        services.openTabImmediately(FirstOpenedTabIndex());
    InitTab(m_shopTab);
    InitTab(m_gamesTab);
    InitTab(m_tasksTab);
    InitTab(m_profileTab);
    if (MainMenuHeader* header = m_header.Get())
        header->Init();

    co_await TryToOpenLvlUpDlg();

    if (services.offerMenuTutorials)
        services.offerMenuTutorials();
    // Already true after a level-up, which turned input on for its dialog; the delay is then
    // skipped.
    if (!m_inputOn)
    {
        co_await Wait::Seconds(kInputDelay);
        SetInput(true);
    }
    m_done = true;
}

Routine Initializer::TryToOpenLvlUpDlg()
{
    User& user = User::Instance();
    if (!user.CanLevelUp())
        co_return;
    user.LevelUp();
    if (DlgLvlUp* dialog = m_dlgLvlUp.Get())
        dialog->OpenDlg(user.CurrentLevel());
    // Input has to be on before the wait, or the player could not close the dialog that the wait
    // depends on.
    SetInput(true);
    co_await Wait::While(&IsDialogOrBoxOpen);
    co_await TryToOpenRateUsDlg();
}

Routine Initializer::TryToOpenRateUsDlg()
{
    const StartUpServices& services = RunState::Current().startUp;
    if (!services.canShowRateUs || !services.canShowRateUs())
        co_return;
    if (services.openRateUs)
        services.openRateUs();
    co_await Wait::While(&DlgAbstract::IsAnyDlgOpen);
}

void Initializer::SetInput(bool on)
{
    m_inputOn = on;
    EventSystem::SetEnabled(on);
}

} // namespace bv
