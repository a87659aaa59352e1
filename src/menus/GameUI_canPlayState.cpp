/*
 * Fills the face of an owned game and keeps its two badges and its new-record mark current. Init
 * sets everything for one game; while enabled, the face recounts features on purchases and
 * level-ups and hides the mark when the records dialog opens for its game. The achievements badge
 * has no event here: it is recounted through RefreshAchievementsCount, which the card reaches from
 * the callback it gives to the achievements dialog.
 */
#include "menus/GameUI_canPlayState.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/MainMenuDialogs.h"
#include "progression/AchievementRules.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/FeatureRules.h"
#include "progression/GameOperations.h"
#include "progression/Record.h"
#include "services/ResourcesLoader.h"

#include <fmt/format.h>

namespace bv
{

namespace
{

void ShowBadge(const Ref<Image>& badge, const Ref<Text>& label, int count)
{
    // A count of 0 hides the image, while the text is still set to "0".
    if (Image* image = badge.Get())
        image->gameObject().SetActive(count > 0);
    if (Text* text = label.Get())
        text->SetText(fmt::format("{}", count));
}

} // namespace

void GameUI_canPlayState::Init(const Game& game)
{
    m_game = game;
    m_achievementList = GetAchievements(game);
    if (Image* icon = m_gameIcon.Get())
        icon->sprite = ResourcesLoader::GetBlueGameIconSprite(game.id);
    if (Text* title = m_gameTitle.Get())
        title->SetText(game.GetNameTranslate());
    if (GameObject* mark = m_recordNewLabel.Get())
        mark->SetActive(GetGameRecord(game).IsNewRecord());
    RefreshFeaturesCount();
    RefreshAchievementsCount();
}

int GameUI_canPlayState::FeaturesWaiting() const
{
    // The card can enable the face before its first Init, and an event may then ask for a count
    // with no game set.
    if (!m_game)
        return 0;
    // Read afresh: a feature bought since Init is at its new level in the configuration.
    const FeatureDictionary* features = Balance::Instance().GetFeaturesDictionaryFor(m_game->name);
    if (!features)
        return 0;
    int count = 0;
    // Of three features, one unavailable, one at its last level and one available with levels
    // left, only the last counts.
    for (const auto& [key, feature] : *features)
        if (FeatureRules::IsAvailabe(feature) && !feature.IsLastLevel())
            ++count;
    return count;
}

int GameUI_canPlayState::AchievementsWaiting() const
{
    int count = 0;
    // An achievement counts while its current task is done and something is still to be awarded;
    // once completely awarded it drops out.
    for (const Achievement& achievement : m_achievementList)
        if (AchievementRules::CurrentTaskIsDone(achievement) &&
            !AchievementRules::IsCompletelyAwarded(achievement))
            ++count;
    return count;
}

void GameUI_canPlayState::RefreshFeaturesCount()
{
    ShowBadge(m_featuresCount, m_featuresCountText, FeaturesWaiting());
}

void GameUI_canPlayState::RefreshAchievementsCount()
{
    // AchievementsWaiting counts the stored list, so the list is fetched again first.
    if (m_game)
        m_achievementList = GetAchievements(*m_game);
    ShowBadge(m_achievemntsCount, m_achievemntsCountText, AchievementsWaiting());
}

void GameUI_canPlayState::OnEnable()
{
    // Each subscription needs its match in OnDisable. A purchase or level-up that comes while the
    // face is disabled is not counted until the next refresh.
    EventManager::FeatureHasBeenBoughtEvent.Subscribe(this, &GameUI_canPlayState::OnFeatureBought);
    EventManager::LevelUpEvent.Subscribe(this, &GameUI_canPlayState::OnLevelUp);
    EventManager::DlgHasBeenOpenedEvent.Subscribe(this, &GameUI_canPlayState::OnDlgOpened);
}

void GameUI_canPlayState::OnDisable()
{
    EventManager::FeatureHasBeenBoughtEvent.Unsubscribe(this,
                                                        &GameUI_canPlayState::OnFeatureBought);
    EventManager::LevelUpEvent.Unsubscribe(this, &GameUI_canPlayState::OnLevelUp);
    EventManager::DlgHasBeenOpenedEvent.Unsubscribe(this, &GameUI_canPlayState::OnDlgOpened);
}

void GameUI_canPlayState::OnFeatureBought(const Feature& /*feature*/)
{
    RefreshFeaturesCount();
}

void GameUI_canPlayState::OnLevelUp(const Level& /*level*/)
{
    RefreshFeaturesCount();
}

void GameUI_canPlayState::OnDlgOpened(DlgAbstract& dialog)
{
    const MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    // RecordsGameId is read during the event, so the dialogs must know their game before the
    // opening is announced, or this test would compare with an earlier one.
    if (!m_game || !dialogs || !dialogs->IsRecordsDialog(dialog) ||
        dialogs->RecordsGameId() != m_game->id)
        return;
    Record record = GetGameRecord(*m_game);
    record.SetIsNewRecord(false);
    // Hidden here directly, since outside this handler only Init touches the mark.
    if (GameObject* mark = m_recordNewLabel.Get())
        mark->SetActive(false);
}

void GameUI_canPlayState::OnCloned(const CloneMap& map)
{
    m_gameIcon = map.Remap(m_gameIcon);
    m_gameTitle = map.Remap(m_gameTitle);
    // PlayStateButtons reads this list, so without the remapping a copied card would hand out the
    // source's buttons.
    for (Ref<Button>& button : m_btns)
        button = map.Remap(button);
    m_recordNewLabel = map.Remap(m_recordNewLabel);
    m_featuresCount = map.Remap(m_featuresCount);
    m_featuresCountText = map.Remap(m_featuresCountText);
    m_achievemntsCount = map.Remap(m_achievemntsCount);
    m_achievemntsCountText = map.Remap(m_achievemntsCountText);
}

} // namespace bv
