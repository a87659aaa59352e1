// The features screens through the real menu: what a tree button, the description panel and
// the description dialog show for a feature by its tier's level, its parent and its own
// level; the prices per level and per the game's place in the collection; an empty slot; the
// highlight; the back key; buying a level with the gold exactly there or one short, twice
// quickly, with the level's task; and the next game playing with what was bought.
#include "MenuFixture.h"

#include "core/GameController.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgFeatureDescription.h"
#include "menus/FeatureScreen.h"
#include "menus/FeatureTreeBtn.h"
#include "menus/FeatureUIDescription.h"
#include "menus/MainMenuDialogs.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/FeatureRules.h"
#include "progression/Task.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"
#include "services/Localization.h"
#include "services/ResourcesLoader.h"
#include "shop/ShopColors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

class FeaturesScreenTest : public MenuTest
{
protected:
    static Feature& FeatureOf(const std::string& game, const std::string& name)
    {
        Feature* feature = Balance::Instance().GetFeaturesDictionaryFor(game)->Find(name);
        EXPECT_NE(feature, nullptr) << game << " has no " << name;
        return *feature;
    }
    static void OpenScreen(const std::string& game)
    {
        Click("btn_features_" + game);
        ASSERT_TRUE(StepUntilOpened("FeatureScreen_" + game));
    }
    /// Found also while hidden.
    static FeatureScreen* Screen(const std::string& game)
    {
        return MainMenuDialogs::instance->GetFeatureScreen(Balance::Instance().FindGame(game)->id);
    }
    static std::string ButtonName(const std::string& game, int featureId)
    {
        return "btn_feature_" + game + "_" + std::to_string(featureId);
    }
    static FeatureTreeBtn* TreeButton(const std::string& game, int featureId)
    {
        const Ref<GameObject> board = GameObject::Find(ButtonName(game, featureId));
        if (!board || !board->transform().Parent())
            return nullptr;
        return board->transform().Parent()->gameObject().GetComponent<FeatureTreeBtn>();
    }
    static FeatureUIDescription* Panel(const std::string& game)
    {
        return Screen(game)->m_featureDescription.Get();
    }
    static DlgFeatureDescription* Dialog()
    {
        return MainMenuDialogs::instance->FeatureDescription();
    }
    static bool Shown(const Ref<Text>& text) { return text && text->gameObject().ActiveSelf(); }
    static bool Shown(const Ref<Button>& button)
    {
        return button && button->gameObject().ActiveSelf();
    }
    /// The tree buttons whose highlight shows.
    static std::vector<int> Highlighted(const std::string& game)
    {
        std::vector<int> ids;
        for (const FeatureScreen::FeatureHolder& holder : Screen(game)->m_features)
            if (holder.m_featureTreeBtn->m_hightLight->ActiveSelf())
                ids.push_back(holder.m_featureID);
        return ids;
    }
    static void OpenParents(const Feature& feature)
    {
        for (Feature* parent = Balance::Instance().GetFeature(feature.gameID, feature.parentID);
             parent; parent = Balance::Instance().GetFeature(parent->gameID, parent->parentID))
            if (parent->CurrentLevel() == 0)
                parent->SetLevel(1);
    }
    static void SetGold(int gold) { User::Instance().ChangeGold(gold - User::Gold()); }
    static std::string Lines(const std::vector<std::string>& lines)
    {
        std::string text;
        for (const std::string& line : lines)
            text += (text.empty() ? "" : "\n") + line;
        return text;
    }
};

struct AvailabilityCase
{
    const char* name;
    int playerLevel;
    std::vector<const char*> opened; // Korvid's features bought before
    const char* feature;
    bool available;
    bool parentMissing;
    int levelMissing; // the level asked for when the player's is below it, else 0
};

class FeatureAvailabilityTest : public FeaturesScreenTest,
                                public ::testing::WithParamInterface<AvailabilityCase>
{
};

TEST_P(FeatureAvailabilityTest, TheButtonPanelAndDialogShowWhatTheFeatureWaitsFor)
{
    const AvailabilityCase& c = GetParam();
    for (const char* opened : c.opened)
        FeatureOf("Korvid", opened).SetLevel(1);
    ReachLevel(c.playerLevel);
    EnterMenu();
    OpenScreen("Korvid");
    const Feature& feature = FeatureOf("Korvid", c.feature);
    FeatureTreeBtn* button = TreeButton("Korvid", feature.id);
    ASSERT_NE(button, nullptr);

    // The tree: the level only while available, the lit board then, the feature's own icon.
    EXPECT_EQ(Shown(button->m_featureLevelText), c.available);
    EXPECT_EQ(button->m_featureLevelText->text,
              "0 / " + std::to_string(feature.values ? feature.values->size() : 1));
    EXPECT_EQ(button->m_board->sprite, ResourcesLoader::GetFeatureBoardSprite(c.available));
    EXPECT_EQ(button->m_gameIcon->sprite,
              ResourcesLoader::GetFeatureIconSprite(feature.resourceKey, c.available));
    EXPECT_EQ(button->m_idsText->text, "");

    std::vector<std::string> waitsFor;
    if (c.parentMissing)
        waitsFor.push_back(Localization::Get("dlg_features_parentRequired"));
    if (c.levelMissing > 0)
        waitsFor.push_back(Localization::GetWithFormat("dlg_features_lvlRequired", c.levelMissing));

    Click(ButtonName("Korvid", feature.id));
    EXPECT_EQ(Highlighted("Korvid"), std::vector<int>{feature.id});
    const FeatureUIDescription* panel = Panel("Korvid");
    EXPECT_TRUE(Shown(panel->m_featureName));
    EXPECT_EQ(panel->m_featureName->text, c.available ? feature.GetGeneratedNameTranslate() : "");
    EXPECT_EQ(Shown(panel->m_levelRequaredText), !c.available);
    if (!c.available)
    {
        EXPECT_EQ(panel->m_levelRequaredText->text, Lines(waitsFor));
    }
    EXPECT_EQ(panel->m_featureDescription->text,
              c.available ? feature.GetDescriptionTranslate() : "");
    EXPECT_EQ(Shown(panel->m_buyFeatureBtn), c.available);

    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    const DlgFeatureDescription* dialog = Dialog();
    EXPECT_FALSE(dialog->IsAssistant());
    EXPECT_EQ(dialog->m_featureName->text, c.available
                                               ? feature.GetGeneratedNameTranslate()
                                               : Localization::Get("dlg_featureDescription_title"));
    EXPECT_EQ(dialog->m_featureDescription->text,
              c.available ? feature.GetDescriptionTranslate() : Lines(waitsFor));
    EXPECT_EQ(dialog->m_featureDescription->color.g,
              (c.available ? kAvaliableColor : kUnavaliableColor).g);
    EXPECT_EQ(Shown(dialog->m_buyButton), c.available);
    EXPECT_EQ(Shown(dialog->m_okButton), !c.available);
}

// Korvid is the first game owned: its tiers open at levels 1, 3, 6 and 10. NextFigure is the
// root; HoldZone and Combo hang from it, RollBack from SkipFigure.
INSTANTIATE_TEST_SUITE_P(
    Korvid, FeatureAvailabilityTest,
    ::testing::Values(
        AvailabilityCase{"RootAtItsTiersLevel", 1, {}, "NextFigure", true, false, 0},
        AvailabilityCase{"RootBelowItsTiersLevel", 0, {}, "NextFigure", false, false, 1},
        AvailabilityCase{"ChildOfAClosedParentAtItsLevel", 1, {}, "HoldZone", false, true, 0},
        AvailabilityCase{"ChildOfAnOpenedParent", 1, {"NextFigure"}, "HoldZone", true, false, 0},
        AvailabilityCase{
            "OpenedParentButTheLevelTooLow", 2, {"NextFigure"}, "Combo", false, false, 3},
        AvailabilityCase{"BothMissing", 2, {}, "Combo", false, true, 3},
        AvailabilityCase{"HigherTierAtItsLevel", 3, {"NextFigure"}, "Combo", true, false, 0},
        AvailabilityCase{
            "DeepChildWithItsParentOnly", 10, {"SkipFigure"}, "RollBack", true, false, 0}),
    [](const ::testing::TestParamInfo<AvailabilityCase>& info)
    { return std::string(info.param.name); });

struct PriceCase
{
    const char* name;
    const char* game;
    const char* feature;
    int storedLevel;
    int position; // the game's place among the owned games: which "Prices" entry prices it
};

class FeaturePriceTest : public FeaturesScreenTest, public ::testing::WithParamInterface<PriceCase>
{
};

TEST_P(FeaturePriceTest, TheNextLevelsPriceAndTheLevelReadTheSameOnPanelAndDialog)
{
    const PriceCase& c = GetParam();
    Feature& feature = FeatureOf(c.game, c.feature);
    // Its parents open, and the level of every tier.
    OpenParents(feature);
    feature.SetLevel(c.storedLevel);
    ReachLevel(20);
    ASSERT_EQ(User::ActiveGames().size(), 2u); // the free games: Korvid, then Zibba
    EnterMenu();
    OpenScreen(c.game);

    const Tier& tier = Balance::Instance().GetGamePricesFor(c.position).GetTierBy(feature.tier);
    const int levels = feature.values ? static_cast<int>(feature.values->size()) : 1;
    const int level = std::min(c.storedLevel, levels);
    const bool last = level >= levels;
    int price = 0;
    if (!last)
        price = levels == 1 ? tier.singlePrice : tier.multiplePrices[static_cast<size_t>(level)];

    const FeatureTreeBtn* button = TreeButton(c.game, feature.id);
    EXPECT_EQ(button->m_featureLevelText->text,
              std::to_string(level) + " / " + std::to_string(levels));
    Click(ButtonName(c.game, feature.id));
    const FeatureUIDescription* panel = Panel(c.game);
    EXPECT_TRUE(Shown(panel->m_priceText));
    EXPECT_EQ(panel->m_priceText->text, std::to_string(price));
    EXPECT_EQ(Shown(panel->m_buyFeatureBtn), !last);
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    EXPECT_EQ(Dialog()->m_featurePriceText->text, std::to_string(price));
    EXPECT_EQ(Shown(Dialog()->m_buyButton), !last);
    EXPECT_EQ(Shown(Dialog()->m_okButton), last);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, FeaturePriceTest,
    ::testing::Values(PriceCase{"OneLevelClosed", "Korvid", "HoldZone", 0, 1},
                      PriceCase{"OneLevelBought", "Korvid", "HoldZone", 1, 1},
                      PriceCase{"FirstOfFive", "Korvid", "Combo", 0, 1},
                      PriceCase{"SecondOfFive", "Korvid", "Combo", 1, 1},
                      PriceCase{"LastToBuy", "Korvid", "Combo", 4, 1},
                      PriceCase{"AllBought", "Korvid", "Combo", 5, 1},
                      // A stored level past the values counts as the last.
                      PriceCase{"StoredPastTheEnd", "Korvid", "Combo", 9, 1},
                      // The second game owned is priced by the second entry.
                      PriceCase{"SecondGameOneLevel", "Zibba", "HoldZone", 0, 2},
                      PriceCase{"SecondGameThirdLevel", "Zibba", "RowsDropBonus", 2, 2}),
    [](const ::testing::TestParamInfo<PriceCase>& info) { return std::string(info.param.name); });

TEST_F(FeaturesScreenTest, TheTitleNamesTheGameAndTheFirstSlotIsHighlightedAtEachOpening)
{
    ReachLevel(1);
    EnterMenu();
    OpenScreen("Zibba");
    EXPECT_EQ(Screen("Zibba")->m_title->text,
              Localization::GetWithFormat(
                  "dlg_features_title", Balance::Instance().FindGame("Zibba")->GetNameTranslate()));
    const int first = Screen("Zibba")->m_features.front().m_featureID;
    EXPECT_EQ(Highlighted("Zibba"), std::vector<int>{first});
    // The panel describes the highlighted feature.
    ASSERT_TRUE(Panel("Zibba")->ShownFeature());
    EXPECT_EQ(Panel("Zibba")->ShownFeature()->id, first);

    const Feature& holdZone = FeatureOf("Zibba", "HoldZone");
    Click(ButtonName("Zibba", holdZone.id));
    EXPECT_EQ(Highlighted("Zibba"), std::vector<int>{holdZone.id});
    DlgAbstract::CloseAllScreens();
    EXPECT_FALSE(IsShown("FeatureScreen_Zibba"));

    // A level bought meanwhile shows at the next opening, and the highlight is back on top.
    FeatureOf("Zibba", "NextFigure").SetLevel(1);
    OpenScreen("Zibba");
    EXPECT_EQ(Highlighted("Zibba"), std::vector<int>{first});
    EXPECT_EQ(TreeButton("Zibba", FeatureOf("Zibba", "NextFigure").id)->m_featureLevelText->text,
              "1 / 1");
    EXPECT_TRUE(TreeButton("Zibba", holdZone.id)->m_featureLevelText->gameObject().ActiveSelf());
}

TEST_F(FeaturesScreenTest, EachGamesCardOpensItsOwnScreenWithAButtonPerFeature)
{
    ReachLevel(20);
    User::Instance().ChangeGold(100000);
    EnterMenu();
    for (const std::string game : {"Korvid", "Zibba"})
    {
        OpenScreen(game);
        EXPECT_TRUE(Screen(game)->IsInited());
        for (const auto& [key, feature] : *Balance::Instance().GetFeaturesDictionaryFor(game))
        {
            const FeatureTreeBtn* button = TreeButton(game, feature.id);
            ASSERT_NE(button, nullptr) << game << " " << key;
            ASSERT_TRUE(button->GetFeature());
            EXPECT_EQ(button->GetFeature()->nameKey, feature.nameKey);
        }
        DlgAbstract::CloseAllScreens();
    }
    EXPECT_FALSE(Screen("Dravik")->IsInited());
}

TEST_F(FeaturesScreenTest, ASlotWhoseFeatureTheConfigurationLacksShowsNoLabelsAndOpensNothing)
{
    Json config = Json::parse(Balance::LoadShippedText());
    const int rollBack = config["Features"]["Korvid"]["RollBack"]["id"];
    config["Features"]["Korvid"].erase("RollBack");
    Balance::SetShippedTextOverride(config.dump());
    Balance::Shutdown();
    ReachLevel(20);
    EnterMenu();
    Balance::SetShippedTextOverride(std::nullopt);
    OpenScreen("Korvid");
    const FeatureTreeBtn* button = TreeButton("Korvid", rollBack);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->GetFeature());
    EXPECT_FALSE(Shown(button->m_featureLevelText));
    EXPECT_FALSE(Shown(button->m_idsText));
    Click(ButtonName("Korvid", rollBack));
    StepFrames(2);
    EXPECT_FALSE(IsOpen("DlgFeatureDescription"));
    EXPECT_EQ(Highlighted("Korvid"), std::vector<int>{rollBack});
    EXPECT_FALSE(Shown(Panel("Korvid")->m_featureName));
    EXPECT_FALSE(Shown(Panel("Korvid")->m_priceText));
    EXPECT_EQ(Panel("Korvid")->m_featureDescription->text, Localization::Get("dlg_mess_demo"));
    Balance::Shutdown();
}

TEST_F(FeaturesScreenTest, TheBackKeyClosesTheDescriptionFirstThenTheScreen)
{
    ReachLevel(1);
    EnterMenu();
    OpenScreen("Korvid");
    Click(ButtonName("Korvid", FeatureOf("Korvid", "NextFigure").id));
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    MainMenuDialogs::instance->OnBackKey();
    EXPECT_FALSE(IsOpen("DlgFeatureDescription"));
    EXPECT_TRUE(IsOpen("FeatureScreen_Korvid"));
    MainMenuDialogs::instance->OnBackKey();
    EXPECT_FALSE(IsOpen("FeatureScreen_Korvid"));
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
}

TEST_F(FeaturesScreenTest, ThePanelsBuyButtonOpensTheDescriptionWithoutBuying)
{
    ReachLevel(1);
    EnterMenu();
    OpenScreen("Korvid");
    const Feature& nextFigure = FeatureOf("Korvid", "NextFigure");
    const int gold = User::Gold();
    Click("btn_buyFeaturePanel");
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    ASSERT_TRUE(Dialog()->ShownFeature());
    EXPECT_EQ(Dialog()->ShownFeature()->id, nextFigure.id);
    EXPECT_EQ(nextFigure.CurrentLevel(), 0);
    EXPECT_EQ(User::Gold(), gold);
}

TEST_F(FeaturesScreenTest, APurchaseRefreshesTheScreenOfItsGameOnly)
{
    ReachLevel(1);
    User::Instance().ChangeGold(1000);
    EnterMenu();
    OpenScreen("Korvid");
    Feature& korvidRoot = FeatureOf("Korvid", "NextFigure");
    const Feature& korvidHold = FeatureOf("Korvid", "HoldZone");
    Click(ButtonName("Korvid", korvidHold.id));
    DlgAbstract::CloseLastDlg(); // the description; the screen stays
    ASSERT_TRUE(IsOpen("FeatureScreen_Korvid"));
    const FeatureTreeBtn* hold = TreeButton("Korvid", korvidHold.id);
    ASSERT_FALSE(Shown(hold->m_featureLevelText));

    // Another game's feature bought meanwhile (the assistant buys without the screen).
    FeatureRules::BuyFeature(FeatureOf("Zibba", "NextFigure"));
    EXPECT_EQ(Panel("Korvid")->ShownFeature()->id, korvidHold.id);
    EXPECT_FALSE(Shown(hold->m_featureLevelText));
    EXPECT_EQ(TreeButton("Korvid", korvidRoot.id)->m_featureLevelText->text, "0 / 1");

    // One of its own: the tree follows at once, and the panel shows what was bought.
    FeatureRules::BuyFeature(korvidRoot);
    EXPECT_EQ(TreeButton("Korvid", korvidRoot.id)->m_featureLevelText->text, "1 / 1");
    EXPECT_TRUE(Shown(hold->m_featureLevelText));
    EXPECT_EQ(hold->m_board->sprite, ResourcesLoader::GetFeatureBoardSprite(true));
    ASSERT_TRUE(Panel("Korvid")->ShownFeature());
    EXPECT_EQ(Panel("Korvid")->ShownFeature()->id, korvidRoot.id);
    EXPECT_EQ(Panel("Korvid")->m_priceText->text, "0");
    EXPECT_FALSE(Shown(Panel("Korvid")->m_buyFeatureBtn));
}

struct FeatureBuyCase
{
    const char* name;
    int goldShort; // gold the player lacks: 0 has exactly the price
};

class FeatureBuyTest : public FeaturesScreenTest,
                       public ::testing::WithParamInterface<FeatureBuyCase>
{
};

TEST_P(FeatureBuyTest, TheDialogChargesExactlyThePriceOrOffersTheShop)
{
    ReachLevel(1);
    EnterMenu();
    Feature& root = FeatureOf("Korvid", "NextFigure");
    const Feature& hold = FeatureOf("Korvid", "HoldZone");
    const int price = root.CurrentPrice();
    ASSERT_GT(price, 0);
    SetGold(price - GetParam().goldShort);
    std::vector<std::pair<std::string, int>> spent;
    std::vector<bool> bought;
    const EventToken spending = EventManager::CoinsSpendingEvent.Subscribe(
        [&](const std::string& reason, int amount) { spent.emplace_back(reason, amount); });
    const EventToken buying = EventManager::Analitycs_FeatureBoughtEvent.Subscribe(
        [&](const Feature&, bool isAssistant) { bought.push_back(isAssistant); });

    OpenScreen("Korvid");
    Click(ButtonName("Korvid", root.id));
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    EXPECT_EQ(Dialog()->m_featurePriceText->color.g,
              (GetParam().goldShort > 0 ? kUnavaliableColor : kAvaliableColor).g);
    Click("btn_buyFeature");
    StepFrames(1);
    EventToken a = spending;
    EventToken b = buying;
    EventManager::CoinsSpendingEvent.Unsubscribe(a);
    EventManager::Analitycs_FeatureBoughtEvent.Unsubscribe(b);

    EXPECT_FALSE(IsOpen("DlgFeatureDescription"));
    EXPECT_TRUE(IsOpen("FeatureScreen_Korvid"));
    const FeatureTreeBtn* rootButton = TreeButton("Korvid", root.id);
    const FeatureTreeBtn* holdButton = TreeButton("Korvid", hold.id);
    if (GetParam().goldShort == 0)
    {
        EXPECT_EQ(User::Gold(), 0);
        EXPECT_EQ(root.CurrentLevel(), 1);
        EXPECT_EQ(spent, (std::vector<std::pair<std::string, int>>{{"Feature[1_1]", price}}));
        EXPECT_EQ(bought, std::vector<bool>{false});
        // The screen follows: the level, the child it opened, the panel on the bought one.
        EXPECT_EQ(rootButton->m_featureLevelText->text, "1 / 1");
        EXPECT_TRUE(Shown(holdButton->m_featureLevelText));
        EXPECT_EQ(holdButton->m_board->sprite, ResourcesLoader::GetFeatureBoardSprite(true));
        EXPECT_EQ(Panel("Korvid")->m_priceText->text, "0");
        EXPECT_FALSE(Shown(Panel("Korvid")->m_buyFeatureBtn));
        EXPECT_FALSE(IsOpen("DlgGoToShop"));
    }
    else
    {
        EXPECT_EQ(User::Gold(), price - GetParam().goldShort);
        EXPECT_EQ(root.CurrentLevel(), 0);
        EXPECT_TRUE(spent.empty());
        EXPECT_TRUE(bought.empty());
        EXPECT_EQ(rootButton->m_featureLevelText->text, "0 / 1");
        EXPECT_FALSE(Shown(holdButton->m_featureLevelText));
        ASSERT_TRUE(StepUntilOpened("DlgGoToShop"));
        EXPECT_EQ(TextOf("txt_message"), Localization::Get("dlg_goToShop_gold"));
    }
}

INSTANTIATE_TEST_SUITE_P(Balances, FeatureBuyTest,
                         ::testing::Values(FeatureBuyCase{"ExactlyThePrice", 0},
                                           FeatureBuyCase{"OneGoldShort", 1}),
                         [](const ::testing::TestParamInfo<FeatureBuyCase>& info)
                         { return std::string(info.param.name); });

TEST_F(FeaturesScreenTest, ABuyPressedTwiceQuicklyChargesOneLevel)
{
    ReachLevel(3);
    FeatureOf("Korvid", "NextFigure").SetLevel(1);
    EnterMenu();
    Feature& combo = FeatureOf("Korvid", "Combo");
    const int first = combo.CurrentPrice();
    SetGold(10 * first); // enough for a second level, had it been charged
    OpenScreen("Korvid");
    Click(ButtonName("Korvid", combo.id));
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    Button* buy = EventSystem::FindButton("btn_buyFeature");
    ASSERT_NE(buy, nullptr);
    buy->Click();
    buy->Click();
    StepFrames(1);
    EXPECT_EQ(combo.CurrentLevel(), 1);
    EXPECT_EQ(User::Gold(), 9 * first);
}

TEST_F(FeaturesScreenTest, ALevelWithATaskHandsItOutAndClosesTheDialogs)
{
    ReachLevel(3);
    FeatureOf("Korvid", "NextFigure").SetLevel(1);
    EnterMenu();
    Feature& combo = FeatureOf("Korvid", "Combo");
    ASSERT_TRUE(combo.taskIDs && combo.taskIDs->size() >= 2);
    SetGold(10000);
    for (int level = 1; level <= 2; ++level)
    {
        const int taskId = (*combo.taskIDs)[static_cast<size_t>(level - 1)];
        const auto count = [](int id)
        {
            const std::vector<Task>& tasks = User::Instance().ActiveTasks();
            return std::count_if(tasks.begin(), tasks.end(),
                                 [id](const Task& task) { return task.id == id; });
        };
        const size_t tasksBefore = User::Instance().ActiveTasks().size();
        const auto sameBefore = count(taskId);
        OpenScreen("Korvid");
        Click(ButtonName("Korvid", combo.id));
        ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
        Click("btn_buyFeature");
        StepFrames(1);
        EXPECT_EQ(combo.CurrentLevel(), level);
        EXPECT_EQ(User::Instance().ActiveTasks().size(), tasksBefore + 1);
        // The task of the level just bought.
        EXPECT_EQ(count(taskId), sameBefore + 1);
        EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    }
}

TEST_F(FeaturesScreenTest, TheNextGamePlaysWithTheLevelsBought)
{
    RegisterKorvidScene();
    ReachLevel(3);
    EnterMenu();
    const auto playKorvid = []
    {
        Click("btn_play_Korvid");
        for (int frame = 0; frame < 600; ++frame)
        {
            const GameController* controller = GameController::instance.Get();
            if (controller && controller->Features && !controller->IsPause)
                return true;
            StepFrames(1);
        }
        return false;
    };
    ASSERT_TRUE(playKorvid());
    EXPECT_FALSE(GameController::instance->NextFigureAvailable);
    EXPECT_EQ(GameController::instance->MaxCombo, 1);

    EnterMenu();
    SetGold(10000);
    OpenScreen("Korvid");
    for (const char* name : {"NextFigure", "Combo"})
    {
        Click(ButtonName("Korvid", FeatureOf("Korvid", name).id));
        ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
        Click("btn_buyFeature");
        StepFrames(1);
        DlgAbstract::CloseAllScreens();
        OpenScreen("Korvid");
    }
    DlgAbstract::CloseAllScreens();
    ASSERT_TRUE(playKorvid());
    EXPECT_TRUE(GameController::instance->NextFigureAvailable);
    EXPECT_EQ(GameController::instance->MaxCombo, FeatureOf("Korvid", "Combo").values->front());
}

TEST_F(FeaturesScreenTest, TheAssistantsOfferBuysAsTheAssistants)
{
    ReachLevel(1);
    EnterMenu();
    Feature& root = FeatureOf("Korvid", "NextFigure");
    SetGold(root.CurrentPrice());
    std::vector<bool> bought;
    const EventToken buying = EventManager::Analitycs_FeatureBoughtEvent.Subscribe(
        [&](const Feature&, bool isAssistant) { bought.push_back(isAssistant); });
    // The assistant opens the dialog without a features screen under it.
    EventManager::OpenDlgFeatureDescriptionBtnClick.SafeInvoke(root, true);
    ASSERT_TRUE(StepUntilOpened("DlgFeatureDescription"));
    EXPECT_TRUE(Dialog()->IsAssistant());
    Click("btn_buyFeature");
    EventToken copy = buying;
    EventManager::Analitycs_FeatureBoughtEvent.Unsubscribe(copy);
    EXPECT_EQ(bought, std::vector<bool>{true});
    EXPECT_EQ(root.CurrentLevel(), 1);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
}

} // namespace
} // namespace bv::test
