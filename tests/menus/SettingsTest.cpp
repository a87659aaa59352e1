// The settings dialog: its toggles with their events and "off" marks, vibration, the pages
// and the mail it opens, and the developer group that only development builds show.
#include "MenuFixture.h"

#include "engine/Event.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgHelp.h"
#include "menus/DlgSettings.h"
#include "menus/MainMenuDialogs.h"
#include "online/OnlineSettings.h"
#include "services/Localization.h"
#include "services/Settings.h"
#include "services/UISwitcher.h"
#include "store/Data.h"

#include <gtest/gtest.h>

#include <optional>

#include <functional>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

using Kind = DlgSettings::ToggleKind;

// Clicks the settings dialog's buttons by name and checks what follows: the stored setting, its
// off mark, the events raised and the addresses opened. SetUp enters the menu and opens the
// dialog, so a test body begins with it on screen; tests about what an opening shows close it and
// click the settings button again. The dialog is reached through MainMenuDialogs::instance, which
// is dereferenced directly, so the menu must have been entered first.
DlgSettings& SettingsDlg()
{
    return *MainMenuDialogs::instance->Settings();
}

class SettingsTest : public MenuTest
{
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        EnterMenu();
        Click("btn_settings");
        ASSERT_TRUE(StepUntilOpened("DlgSettings"));
    }

    // The marks are indexed by the numeric value of the toggle kind, so the array must keep the
    // enum's order. A missing mark reads as not shown.
    static bool OffMarkShown(Kind kind)
    {
        const GameObject* mark = SettingsDlg().m_offMarks[static_cast<int>(kind)].Get();
        return mark && mark->ActiveInHierarchy();
    }
};

// Clicks each toggle twice, off and back on, and expects the setting, the mark and the event to
// agree after both clicks.
TEST_F(SettingsTest, EachToggleFlipsItsSettingAnnouncesItAndShowsItsOffMark)
{
    const struct
    {
        const char* button;
        Kind kind;
        Event<bool>* event;
    } toggles[] = {
        {"switcher_music", Kind::Music, &EventManager::ChangeMusicStateEvent},
        {"switcher_sounds", Kind::Sounds, &EventManager::ChangeSoundsStateEvent},
        {"btn_hint", Kind::Hint, &EventManager::ChangeHintStateEvent},
        {"btn_notifications", Kind::Notifications, &EventManager::ChangeNotificationsStateEvent},
        {"btn_assistant", Kind::Assistant, &EventManager::ChangeAssistantStateEvent},
        // Read by the analytics at each event: nothing to announce.
        {"btn_analytics", Kind::Analytics, nullptr},
    };
    for (const auto& t : toggles)
    {
        SCOPED_TRACE(t.button);
        // The expected sequence begins with off, so it holds only from a setting that is on.
        ASSERT_TRUE(DlgSettings::IsOn(t.kind)) << "a fresh profile has every setting on";
        EXPECT_FALSE(OffMarkShown(t.kind));
        std::vector<bool> raised;
        // Optional because the analytics toggle has no event to subscribe to. Being declared after
        // the vector it is destroyed before it, so the listener never outlives what it writes to.
        std::optional<ScopedSubscription> listen;
        if (t.event)
            listen.emplace(*t.event, [&](bool on) { raised.push_back(on); });
        for (const bool expected : {false, true})
        {
            Click(t.button);
            EXPECT_EQ(DlgSettings::IsOn(t.kind), expected);
            EXPECT_EQ(OffMarkShown(t.kind), !expected);
        }
        if (t.event)
            EXPECT_EQ(raised, (std::vector<bool>{false, true}));
    }
}

// MusicStateWasChanged is raised while the old value is still stored, despite its name;
// ChangeMusicStateEvent follows with the new one. A listener that reads Settings in the first
// event sees the state being left.
TEST_F(SettingsTest, MusicIsAnnouncedAsChangingBeforeItFlips)
{
    // Both listeners write to one list, which is what shows their relative order. The first click,
    // from on to off, gives "changing:on" and then "now:off".
    std::vector<std::string> order;
    ScopedSubscription before(
        EventManager::MusicStateWasChanged,
        [&] { order.push_back(Settings::MusicOn() ? "changing:on" : "changing:off"); });
    ScopedSubscription after(EventManager::ChangeMusicStateEvent,
                             [&](bool on) { order.push_back(on ? "now:on" : "now:off"); });
    Click("switcher_music");
    Click("switcher_music");
    EXPECT_EQ(order,
              (std::vector<std::string>{"changing:on", "now:off", "changing:off", "now:on"}));
}

TEST_F(SettingsTest, MarksShowTheStoredSettingsWhenTheDialogOpens)
{
    // The settings change behind a closed dialog, so the marks can be right only if opening reads
    // the stored values.
    SettingsDlg().CloseDlg();
    Settings::SetShowHint(false);
    Settings::SetMusicOn(false);
    Click("btn_settings");
    EXPECT_TRUE(OffMarkShown(Kind::Hint));
    EXPECT_TRUE(OffMarkShown(Kind::Music));
    // An untouched setting keeps its mark hidden, so opening does not simply show them all.
    EXPECT_FALSE(OffMarkShown(Kind::Sounds));
    // The music switcher keeps the same state under its own key (1 means off).
    EXPECT_EQ(KeyValueStore::Current().GetInt("switcher_music", -1), 1);
}

TEST_F(SettingsTest, VibrationStartsOffAndIsRememberedOn)
{
    const UISwitcher& vibration = *SettingsDlg().m_vibrationSwitcher;
    EXPECT_FALSE(vibration.SwitcherState());
    EXPECT_TRUE(vibration.offMark->ActiveInHierarchy());
    Click("switcher_vibration");
    EXPECT_TRUE(vibration.SwitcherState());
    EXPECT_FALSE(vibration.offMark->ActiveInHierarchy());
    // Here 1 means on, the reverse of the music switcher's key. The default of -1 tells a key that
    // was never written from a stored 0.
    EXPECT_EQ(KeyValueStore::Current().GetInt("switcher_vibration", -1), 1);
}

TEST_F(SettingsTest, PagesAndTheHelpMailGoToTheirAddresses)
{
    const OnlineSettings& settings = OnlineSettings::Current();
    int supportEvents = 0;
    ScopedSubscription onSupport(EventManager::BtnSupportDownEvent, [&] { ++supportEvents; });
    Click("btn_privacyPolicy");
    Click("btn_terms");
    Click("btn_help");
    const std::vector<std::string> urls = OpenedUrls();
    // Stops before the indexing below if a click opened nothing; the addresses are listed in click
    // order.
    ASSERT_EQ(urls.size(), 3u);
    EXPECT_EQ(urls[0], settings.privacyPolicyUrl);
    EXPECT_EQ(urls[1], settings.termsOfServiceUrl);
    // Just the start of the mail link is compared, up to the subject's value.
    EXPECT_TRUE(urls[2].starts_with("mailto:" + settings.supportEmail + "?subject=")) << urls[2];
    EXPECT_EQ(supportEvents, 1);
}

TEST_F(SettingsTest, WithoutAMailProgramThePlayerIsTold)
{
    // Makes opening an address fail, as it does where no mail program is set up.
    s_urlOpens = false;
    Click("btn_help");
    EXPECT_EQ(ShortMessage(), Localization::Get("message_cannotOpenMail"));
}

TEST_F(SettingsTest, RatingFromTheSettingsEndsThePrompt)
{
    std::vector<bool> rate;
    std::vector<bool> share;
    ScopedSubscription onRate(EventManager::RateBtnDownEvent, [&](bool a) { rate.push_back(a); });
    ScopedSubscription onShare(EventManager::ShareBtnDownEvent,
                               [&](bool a) { share.push_back(a); });
    Click("btn_rate");
    Click("btn_share");
    // Both events carry false when raised from this dialog.
    EXPECT_EQ(rate, std::vector<bool>{false});
    EXPECT_EQ(share, std::vector<bool>{false});
    EXPECT_TRUE(Data::GetBool("AlreadyRated"));
    // Exactly one address: rating opens its page and sharing opens none.
    EXPECT_EQ(OpenedUrls(), std::vector<std::string>{OnlineSettings::Current().rateUsUrl});
}

TEST_F(SettingsTest, OnlyADevelopmentBuildHasTheDeveloperGroup)
{
    for (const bool development : {false, true})
    {
        SCOPED_TRACE(development);
        OnlineSettings settings = OnlineSettings::Current();
        // Held false in both passes, so developerMode alone decides the outcome.
        settings.isDebugBuild = false;
        settings.developerMode = development;
        OnlineSettings::Set(settings);
        // The screens are closed and the menu entered again so that the dialog is judged under the
        // settings just put in place.
        DlgAbstract::CloseAllScreens();
        EnterMenu();
        Click("btn_settings");
        EXPECT_EQ(IsShown("DebugModeBtns"), development);
        EXPECT_EQ(EventSystem::FindButton("btn_deleteData") != nullptr, development);
        // The language dialog is always there; consent waits for an advertising platform.
        EXPECT_TRUE(IsShown("btn_language"));
        EXPECT_FALSE(IsShown("btn_consent"));
        // The developer commands do nothing in a player's build, even when called.
        Data::SetInt(7, "Probe");
        SettingsDlg().DeleteData();
        // In a development build the deletion removes the value and the read falls back to 0;
        // otherwise the stored 7 must survive the call.
        EXPECT_EQ(Data::GetInt("Probe"), development ? 0 : 7);
    }
}

TEST_F(SettingsTest, TheLanguageButtonOpensTheLanguageDialog)
{
    // Checked before the reference below is taken from the pointer.
    ASSERT_NE(MainMenuDialogs::instance->LocalizationDlg(), nullptr);
    DlgAbstract& language = *MainMenuDialogs::instance->LocalizationDlg();
    SettingsDlg().CloseDlg();
    Click("btn_settings");
    ASSERT_TRUE(IsShown("btn_language"));
    Click("btn_language");
    EXPECT_TRUE(language.IsOpened());
}

} // namespace
} // namespace bv::test
