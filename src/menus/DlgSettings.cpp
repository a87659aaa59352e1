/*
 * Shows the player's settings, changes them and runs the developer commands. Settings holds the
 * values: Toggle writes there, and RefreshMarks then copies them back to the marks and switchers.
 * Opening shows or hides the optional buttons before it lays out the links, because the layout
 * counts the active ones. Each developer command checks m_isDevelopmentBuild itself and does
 * nothing in other builds, even when called without its button.
 */
#include "menus/DlgSettings.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/DlgLvlUp.h"
#include "menus/DlgPreviewGames.h"
#include "menus/DlgRateUs.h"
#include "menus/ExternalPage.h"
#include "menus/MainMenuDialogs.h"
#include "menus/MainMenuHeader.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/SceneLoader.h"
#include "services/Settings.h"
#include "services/UISwitcher.h"
#include "services/ads/AdManager.h"
#include "store/Data.h"

#include <fmt/format.h>

#include <algorithm>

namespace bv
{

namespace
{

// An empty Ref is skipped, so a layout may leave out any of the objects passed here.
void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.Get())
        o->SetActive(active);
}

void Follow(const Ref<UISwitcher>& switcher, bool on)
{
    if (UISwitcher* s = switcher.Get())
        s->SetSwitcherState(on);
}

} // namespace

void DlgSettings::Awake()
{
    DlgAbstract::Awake();
    // Read here once, so m_isDevelopmentBuild must be set before Awake for the group to show.
    SetActive(m_debugModeBtns, m_isDevelopmentBuild);
    // The desktop is neither of the phone platforms.
    SetActive(m_iosBtns, false);
    SetActive(m_androidBtns, false);
    RefreshLabels();
    RefreshMarks();
}

void DlgSettings::OpenDlg()
{
    if (Text* text = m_title.Get())
        text->SetText(Localization::Get("dlg_settings_title"));
    // Hidden first, so that a missing callback or a negative answer also undoes what an earlier
    // opening showed.
    SetActive(m_consentBtn, false);
    if (m_isConsentRequired && m_isConsentRequired())
        SetActive(m_consentBtn, true);
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    // Shown only when the menu has a language dialog, since a press would otherwise open nothing.
    SetActive(m_languageBtn, dialogs && dialogs->LocalizationDlg());
    LayOutLinks();
    RefreshLabels();
    RefreshMarks();
    DlgAbstract::OpenDlg();
}

bool DlgSettings::IsOn(ToggleKind kind)
{
    switch (kind)
    {
    case ToggleKind::Music:
        return Settings::MusicOn();
    case ToggleKind::Sounds:
        return Settings::SoundsOn();
    case ToggleKind::Hint:
        return Settings::ShowHint();
    case ToggleKind::Notifications:
        return Settings::NotificationsOn();
    case ToggleKind::Assistant:
        return Settings::Assistant();
    case ToggleKind::Analytics:
        return Settings::AnalyticsOn();
    }
    // Reached only by a value outside the enum, which counts as off.
    return false;
}

void DlgSettings::Toggle(ToggleKind kind)
{
    const bool on = !IsOn(kind);
    switch (kind)
    {
    case ToggleKind::Music:
        // Listeners run before the setting is written, so during the event Settings::MusicOn still
        // gives the old value.
        EventManager::MusicStateWasChanged.SafeInvoke();
        Settings::SetMusicOn(on);
        break;
    case ToggleKind::Sounds:
        Settings::SetSoundsOn(on);
        break;
    case ToggleKind::Hint:
        Settings::SetShowHint(on);
        break;
    case ToggleKind::Notifications:
        Settings::SetNotificationsOn(on);
        break;
    case ToggleKind::Assistant:
        Settings::SetAssistant(on);
        break;
    case ToggleKind::Analytics:
        Settings::SetAnalyticsOn(on);
        break;
    }
    RefreshMarks();
}

void DlgSettings::ToggleVibration()
{
    // Vibration is no ToggleKind: only its switcher is told to change, and RefreshMarks does not
    // touch it.
    if (UISwitcher* switcher = m_vibrationSwitcher.Get())
        switcher->ChangeSwitcherState();
}

void DlgSettings::OnConsentBtnDown()
{
    // The form belongs to the advertising platform; the adverts reload once it is answered.
    if (AdManager::HasInstance())
        AdManager::Instance().ShowConsentFlow();
    else
        Log::Info("Settings: no advertising platform to ask for consent");
}

void DlgSettings::OnHelpBtnDown()
{
    // The result is not needed: a failure has already been shown to the player, and the event is
    // raised either way.
    SendSupportMail();
    EventManager::BtnSupportDownEvent.SafeInvoke();
}

void DlgSettings::OnPrivacyPolicyBtnDown()
{
    OpenExternalPage(OnlineSettings::Current().privacyPolicyUrl);
}

void DlgSettings::OnTermsBtnDown()
{
    OpenExternalPage(OnlineSettings::Current().termsOfServiceUrl);
}

void DlgSettings::OnRateBtnDown()
{
    EventManager::RateBtnDownEvent.SafeInvoke(false);
    // The key is shared with the rating prompt, so rating from here also stops CanIShowRateUs from
    // offering it. It is stored before the page is tried and stays set if the page cannot be
    // opened.
    Data::SetBool(true, DlgRateUs::kAlreadyRatedKey);
    OpenExternalPage(OnlineSettings::Current().rateUsUrl);
}

void DlgSettings::OnShareBtnDown()
{
    EventManager::ShareBtnDownEvent.SafeInvoke(false);
}

void DlgSettings::OnKeysBtnDown()
{
    if (DlgAbstract* keys = m_keysDlg.Get())
        keys->OpenDlg();
}

void DlgSettings::OnLanguageBtnDown()
{
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgAbstract* language = dialogs->LocalizationDlg())
            language->OpenDlg();
}

void DlgSettings::DeleteData()
{
    if (!m_isDevelopmentBuild)
        return;
    // The data goes first, so that the start-up scene begins on the emptied store.
    Data::DeleteAllData();
    CloseDlg();
    SceneLoader::LoadScene(SceneLoader::kStartUpScene);
}

void DlgSettings::UpdateBalance()
{
    if (!m_isDevelopmentBuild)
        return;
    // Nothing is fetched here; going back to the start-up scene is the whole command.
    CloseDlg();
    SceneLoader::LoadScene(SceneLoader::kStartUpScene);
}

void DlgSettings::UpdateProfile()
{
    if (!m_isDevelopmentBuild)
        return;
    if (!ServerConnector::HasInstance())
    {
        ShowShortMessage("dlg_settings_noServer");
        return;
    }
    ServerConnector::Instance().UpdateProfile(nullptr);
}

void DlgSettings::DeleteProfile()
{
    if (!m_isDevelopmentBuild)
        return;
    if (!ServerConnector::HasInstance())
    {
        ShowShortMessage("dlg_settings_noServer");
        return;
    }
    ServerConnector::Instance().DeleteProfileFromServer();
}

void DlgSettings::AddLevel()
{
    if (!m_isDevelopmentBuild)
        return;
    User& user = User::Instance();
    // Adds just the experience that is missing: with 100 required and 70 held it adds 30. With 120
    // held the difference is -20, and the maximum turns it into 0 so that nothing is taken away.
    user.ChangeExperience(std::max(0, user.NextLevel().expRequired - User::Experience()));
    // When the level-up is refused, the header stays as it is and no dialog opens.
    if (!user.CanLevelUp())
        return;
    user.LevelUp();
    if (MainMenuHeader* header = MainMenuHeader::instance.Get())
        header->RefreshHeader();
    // LevelUp has already run, so CurrentLevel is the level just reached.
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgLvlUp* dialog = dialogs->LvlUpDlg())
            dialog->OpenDlg(user.CurrentLevel());
}

void DlgSettings::ShowInputName()
{
    if (m_isDevelopmentBuild)
        EventManager::OpenDlgInutNameBtnDown.SafeInvoke();
}

void DlgSettings::ShowRateUs()
{
    if (!m_isDevelopmentBuild)
        return;
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgRateUs* dialog = dialogs->RateUsDlg())
            dialog->OpenDlg();
}

void DlgSettings::ShowHelp()
{
    if (!m_isDevelopmentBuild)
        return;
    // When the configuration has no game 1, no event is raised.
    if (const Game* game = Balance::Instance().FindGame(1))
        EventManager::OpenDlgGameHelpBtnDown.SafeInvoke(*game);
}

void DlgSettings::ShowPreviewGames()
{
    if (!m_isDevelopmentBuild)
        return;
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgPreviewGames* dialog = dialogs->PreviewGamesDlg())
            dialog->OpenDlg();
}

void DlgSettings::ShowInterstitial()
{
    // Without an AdManager the command ends before CloseDlg, so the settings stay open.
    if (!m_isDevelopmentBuild || !AdManager::HasInstance())
        return;
    CloseDlg();
    AdManager::Instance().InterstitialShow();
}

void DlgSettings::ShowRewardedVideo()
{
    if (!m_isDevelopmentBuild)
        return;
    // The settings close before the offer opens, and they close even when there are no menu
    // dialogs to show it.
    CloseDlg();
    if (MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        dialogs->OpenRewardedVideo(Balance::Instance().GetTaskPack("VideoPack"), false);
}

void DlgSettings::RefreshMarks()
{
    // The index is cast straight to ToggleKind, so kToggleCount and the order of m_offMarks must
    // follow the enum: 0 is Music and 5 is Analytics. A new toggle needs all three extended, and a
    // case in both switches.
    for (int i = 0; i < kToggleCount; ++i)
        SetActive(m_offMarks[i], !IsOn(static_cast<ToggleKind>(i)));
    Follow(m_musicSwitcher, Settings::MusicOn());
    Follow(m_soundsSwitcher, Settings::SoundsOn());
}

// Packs the active link buttons into consecutive cells, then fits the panel to the rows used. The
// height is worked out from m_panelHeight and not from the current size, so repeated openings do
// not add up.
void DlgSettings::LayOutLinks()
{
    size_t cell = 0;
    for (const Ref<GameObject>& button : m_linkBtns)
    {
        GameObject* object = button.Get();
        // A hidden button takes no cell, so the next shown one moves up into it. Buttons left over
        // when the cells run out keep their position and do not count towards the rows.
        if (!object || !object->ActiveSelf() || cell >= m_linkCells.size())
            continue;
        if (UIRect* rect = object->GetComponent<UIRect>())
            rect->position = m_linkCells[cell];
        ++cell;
    }
    // Two links make a row, rounded up: 5 links give (5 + 1) / 2 = 3 rows. With m_linkRows at 2
    // and a step of 40 the extra height is 40; with 2 rows or fewer it is 0.
    const int rows = static_cast<int>((cell + 1) / 2);
    const float extra = static_cast<float>(std::max(0, rows - m_linkRows)) * m_linkRowStep;
    if (UIRect* panel = m_panelRect.Get())
        panel->size.y = m_panelHeight + extra;
    // The position is set outright, not shifted, so the group's resting place has to be its
    // parent's origin; with no extra row it returns there.
    if (GameObject* group = m_debugModeBtns.Get())
        group->transform().SetLocalPosition({0.0f, -extra, 0.0f});
}

void DlgSettings::RefreshLabels()
{
    // These three labels are put together in code and do not go through Localization.
    if (Text* text = m_balanceVersionText.Get())
        text->SetText(fmt::format("Update balance (balance ver: {})", Balance::GetCurrVersion()));
    if (Text* text = m_appVersionText.Get())
        text->SetText(fmt::format("Delete data (app ver: {})", Device::AppVersion()));
    if (Text* text = m_idText.Get())
        text->SetText("ID: " + User::ID());
}

} // namespace bv
