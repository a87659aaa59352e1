#include "menus/MainMenuHeader.h"

#include "engine/ui/Slider.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "progression/User.h"

#include <fmt/format.h>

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

void MainMenuHeader::OnDisable()
{
    Subscribe(false);
}

void MainMenuHeader::Init()
{
    RefreshHeader();
    Subscribe(true);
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

void MainMenuHeader::RefreshExperience()
{
    const User& user = User::Instance();
    const int required = user.NextLevel().expRequired;
    if (Slider* slider = m_exprienceSlider.Get())
    {
        slider->maxValue = static_cast<float>(required);
        slider->SetValue(static_cast<float>(User::Experience()));
    }
    if (Text* text = m_expCountText.Get())
        text->SetText(fmt::format("{}/{}", User::Experience(), required));
    if (Text* text = m_levelText.Get())
        text->SetText(fmt::format("{}", user.CurrentLevel().levelValue));
}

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
    if (on == m_subscribed)
        return;
    m_subscribed = on;
    if (on)
    {
        EventManager::GoldHadBeenChangedOnEvent.Subscribe(this, &MainMenuHeader::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &MainMenuHeader::OnGemsChanged);
        EventManager::LevelUpEvent.Subscribe(this, &MainMenuHeader::OnLevelUp);
    }
    else
    {
        EventManager::GoldHadBeenChangedOnEvent.Unsubscribe(this, &MainMenuHeader::OnGoldChanged);
        EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &MainMenuHeader::OnGemsChanged);
        EventManager::LevelUpEvent.Unsubscribe(this, &MainMenuHeader::OnLevelUp);
    }
}

} // namespace bv
