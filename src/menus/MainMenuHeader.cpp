/*
 * Shows the player's gold, gems, experience and level at the top of the menu and keeps them
 * current. Init draws everything once and then subscribes; after that an event redraws just the
 * part it concerns, reading the totals from User each time. The header also offers the shop
 * shortcuts, a level-up button for development builds, and the points on screen where the counters
 * sit. Tutorials lock its buttons from start to end.
 */
#include "menus/MainMenuHeader.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "hud/GameUIController.h"
#include "menus/DlgLvlUp.h"
#include "menus/MainMenuDialogs.h"
#include "menus/TabsController.h"
#include "progression/User.h"

#include <fmt/format.h>

#include <algorithm>

namespace bv
{

void MainMenuHeader::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void MainMenuHeader::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

// Subscribing is left to Init, so after a disable the counters follow no events until Init is
// called again.
void MainMenuHeader::OnDisable()
{
    Subscribe(false);
}

void MainMenuHeader::Init()
{
    if (Button* button = m_addLvlBtn.Get())
        button->interactable = m_isDevelopmentBuild;
    // Drawn in full first, which picks up whatever changed while the header was not listening.
    RefreshHeader();
    Subscribe(true);
}

void MainMenuHeader::GoToShop(const std::string& shopSection)
{
    if (TabsController* tabs = TabsController::instance.Get())
        tabs->OpenShopTab(shopSection);
}

void MainMenuHeader::AddLevel()
{
    if (!m_isDevelopmentBuild)
        return;
    User& user = User::Instance();
    // Tops the experience up to what the next level needs: with 500 required and 420 held it adds
    // 80. With 530 held the difference is -30, which is raised to 0 so that no experience is taken
    // away.
    user.ChangeExperience(std::max(user.NextLevel().expRequired - User::Experience(), 0));
    if (!user.CanLevelUp())
        return; // the last level: nothing above it
    user.LevelUp();
    RefreshHeader();
    if (const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get())
        if (DlgLvlUp* dialog = dialogs->LvlUpDlg())
            dialog->OpenDlg(user.CurrentLevel());
}

namespace
{

// The icon is preferred, the label stands in for it, and with neither the result is a default
// Vec2, so a caller gets a point in every case.
Vec2 WorldPointOr(const Ref<Image>& icon, const Ref<Text>& label)
{
    if (Image* image = icon.Get())
        return GameEffects::WorldPointOf(image->gameObject());
    if (Text* text = label.Get())
        return GameEffects::WorldPointOf(text->gameObject());
    return {};
}

} // namespace

Vec2 MainMenuHeader::GetGoldFieldPosition() const
{
    return WorldPointOr(m_goldIcon, m_goldCountText);
}

Vec2 MainMenuHeader::GetGemFieldPosition() const
{
    return WorldPointOr(m_gemsIcon, m_gemsCountText);
}

Vec2 MainMenuHeader::GetExpFieldPosition() const
{
    return WorldPointOr(m_expIcon, m_expCountText);
}

void MainMenuHeader::OnTutorialStart(TutorialScenario /*scenario*/)
{
    SetButtonsInteractable(false);
}

void MainMenuHeader::OnTutorialEnd(TutorialScenario /*scenario*/)
{
    SetButtonsInteractable(true);
}

void MainMenuHeader::SetButtonsInteractable(bool interactable)
{
    for (const Ref<Button>* ref : {&m_goToGoldBtn, &m_goToGemsBtn})
        if (Button* button = ref->Get())
            button->interactable = interactable;
    // Needs its own condition: the end of a tutorial passes true, which must not free this button
    // outside a development build.
    if (Button* button = m_addLvlBtn.Get())
        button->interactable = interactable && m_isDevelopmentBuild;
}

void MainMenuHeader::RefreshHeader()
{
    RefreshGold();
    RefreshGems();
    RefreshExperience();
}

void MainMenuHeader::RefreshGold()
{
    if (Text* text = m_goldCountText.Get())
        text->SetText(fmt::format("{}", User::Gold()));
}

void MainMenuHeader::RefreshGems()
{
    if (Text* text = m_gemsCountText.Get())
        text->SetText(fmt::format("{}", User::Gems()));
}

// Level-up events are what redraw this part; a plain gain of experience has no subscription here
// and shows at the next full refresh or level-up.
void MainMenuHeader::RefreshExperience()
{
    const User& user = User::Instance();
    const int required = user.NextLevel().expRequired;
    if (Slider* slider = m_exprienceSlider.Get())
    {
        // The new maximum goes in before the value, so that the value is set against the range of
        // the coming level and not the previous one.
        slider->maxValue = static_cast<float>(required);
        slider->SetValue(static_cast<float>(User::Experience()));
    }
    if (Text* text = m_expCountText.Get())
        text->SetText(fmt::format("{}/{}", User::Experience(), required));
    if (Text* text = m_levelText.Get())
        text->SetText(fmt::format("{}", user.CurrentLevel().levelValue));
}

// The delta is ignored and the total read afresh, so a missed change can't leave the counter off
// for good. User must hold the new total before the event is sent.
void MainMenuHeader::OnGoldChanged(int /*delta*/)
{
    RefreshGold();
}

void MainMenuHeader::OnGemsChanged(int /*delta*/)
{
    RefreshGems();
}

void MainMenuHeader::OnLevelUp(const Level& /*level*/)
{
    RefreshExperience();
}

void MainMenuHeader::Subscribe(bool on)
{
    // Makes repeated calls harmless: a second Init does not subscribe twice, and a disable before
    // any Init does not unsubscribe what was never attached.
    if (on == m_subscribed)
        return;
    m_subscribed = on;
    if (on)
    {
        EventManager::GoldHadBeenChangedOnEvent.Subscribe(this, &MainMenuHeader::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &MainMenuHeader::OnGemsChanged);
        EventManager::LevelUpEvent.Subscribe(this, &MainMenuHeader::OnLevelUp);
        EventManager::TutorialScenarioStartEvent.Subscribe(this, &MainMenuHeader::OnTutorialStart);
        EventManager::TutorialScenarioEndEvent.Subscribe(this, &MainMenuHeader::OnTutorialEnd);
    }
    else
    {
        EventManager::GoldHadBeenChangedOnEvent.Unsubscribe(this, &MainMenuHeader::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &MainMenuHeader::OnGemsChanged);
        EventManager::LevelUpEvent.Unsubscribe(this, &MainMenuHeader::OnLevelUp);
        EventManager::TutorialScenarioStartEvent.Unsubscribe(this,
                                                             &MainMenuHeader::OnTutorialStart);
        EventManager::TutorialScenarioEndEvent.Unsubscribe(this, &MainMenuHeader::OnTutorialEnd);
    }
}

} // namespace bv
