/*
 * Fills the profile card's labels and keeps them current while the tab is enabled. Init takes the
 * feature and game counts, draws the card and subscribes; from then on each event handler adjusts
 * what it must and redraws. The two counts are held here, while the other numbers are read afresh
 * from the statistics and the user at each redraw. Subscribing is guarded by a flag, because both
 * Init and OnEnable ask for it.
 */
#include "menus/TabProfile.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/DlgInputName.h"
#include "menus/DlgLocalization.h"
#include "menus/MainMenuDialogs.h"
#include "progression/GameStatistics.h"
#include "progression/User.h"
#include "services/Localization.h"

namespace bv
{

namespace
{

// A label the scene left unset is skipped, so a card may show fewer numbers.
void SetNumber(const Ref<Text>& label, int value)
{
    if (Text* text = label.Get())
        text->SetText(std::to_string(value));
}

} // namespace

void TabProfile::Init()
{
    if (Button* edit = m_edirButton.Get())
        if (Text* caption = edit->gameObject().GetComponentInChildren<Text>())
            caption->SetText(Localization::Get("btn_edit"));
    // Both counts must be taken before RefreshStatistics, which prints the stored members and does
    // not count again.
    m_featuresOpenedCount = GameStatistics::TotalOpenedFeaturesCount();
    m_openedGamesCount = static_cast<int>(User::ActiveGames().size());
    ShowEditNameButton();
    RefreshStatistics();
    // Set before subscribing, so that later calls of OnEnable know the counts exist.
    m_initialised = true;
    Subscribe();
}

void TabProfile::ShowUserName(const std::string& name)
{
    Text* label = m_userName.Get();
    if (!label)
        return;
    // Until the player gives a name, the card says so rather than showing a hole.
    label->SetText(name.empty() ? Localization::Get("tab_profile_noName") : name);
    // Set on both branches, so the colour returns to normal once a name replaces the placeholder.
    label->color = name.empty() ? m_noNameColor : m_nameColor;
}

void TabProfile::RefreshStatistics()
{
    ShowUserName(User::UserName());
    SetNumber(m_featuresOpened, m_featuresOpenedCount);
    SetNumber(m_gamesOpened, m_openedGamesCount);
    SetNumber(m_bestScore, GameStatistics::BestScore());
    SetNumber(m_tasksComplete, GameStatistics::TotalCompletedTasksCount());
    SetNumber(m_gamesPlayed, GameStatistics::TotalGamesPlayedCount());
    SetNumber(m_totalHightScores, GameStatistics::GetTotalBestScores());
    SetNumber(m_playerLevel, User::Instance().CurrentLevel().levelValue);
}

void TabProfile::ShowEditNameButton()
{
    // One free naming: once a name has been given, the button goes.
    if (Button* edit = m_editUserNameBtn.Get())
        edit->gameObject().SetActive(User::ChangeNameCount() <= 0);
}

void TabProfile::OnEditUserNameBtnDown()
{
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    if (DlgInputName* dialog = dialogs ? dialogs->InputNameDlg() : nullptr)
        dialog->OpenDlg();
}

void TabProfile::OnLocalizationBtnDown()
{
    // The menu's own dialog comes first; without the menu or its dialog, the scene's dialog is
    // tried and its result dropped.
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    if (DlgAbstract* dialog = dialogs ? dialogs->LocalizationDlg() : nullptr)
        dialog->OpenDlg();
    else
        (void)DlgLocalization::OpenSceneDialog();
}

void TabProfile::OnEnable()
{
    // Before Init there are no counts for the handlers to raise, so the first subscription is left
    // to Init.
    if (m_initialised)
        Subscribe();
}

void TabProfile::OnDisable()
{
    Unsubscribe();
}

void TabProfile::Subscribe()
{
    // Keeps a second call from registering the handlers twice, which would count one opened
    // feature as two.
    if (m_subscribed)
        return;
    m_subscribed = true;
    EventManager::UserNameHasBeenChangedEvent.Subscribe(this, &TabProfile::OnUserNameChanged);
    EventManager::NewFeatureHasBeenOpenedEvent.Subscribe(this, &TabProfile::OnFeatureOpened);
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &TabProfile::OnGameAdded);
    EventManager::LevelUpEvent.Subscribe(this, &TabProfile::OnLevelUp);
}

void TabProfile::Unsubscribe()
{
    if (!m_subscribed)
        return;
    m_subscribed = false;
    EventManager::UserNameHasBeenChangedEvent.Unsubscribe(this, &TabProfile::OnUserNameChanged);
    EventManager::NewFeatureHasBeenOpenedEvent.Unsubscribe(this, &TabProfile::OnFeatureOpened);
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &TabProfile::OnGameAdded);
    EventManager::LevelUpEvent.Unsubscribe(this, &TabProfile::OnLevelUp);
}

void TabProfile::OnUserNameChanged(const std::string& name)
{
    ShowUserName(name);
    ShowEditNameButton();
}

void TabProfile::OnFeatureOpened(const Feature& /*feature*/)
{
    // Raised by one rather than recounted, so each event must stand for exactly one feature.
    ++m_featuresOpenedCount;
    RefreshStatistics();
}

void TabProfile::OnGameAdded(const Game& /*game*/)
{
    ++m_openedGamesCount;
    RefreshStatistics();
}

void TabProfile::OnLevelUp(const Level& /*level*/)
{
    RefreshStatistics();
}

} // namespace bv
