// The controller's rules: score and combo over real board moves, feature defaults, the
// pause, and the end-of-game check with real figures and the spawner.
#include "BoardFixture.h"

#include "core/BacklightFigure.h"
#include "core/FigureSpawner.h"
#include "core/GameTimer.h"
#include "engine/GameObject.h"
#include "games/korvid/FigureKorvid.h"
#include "games/korvid/FigureSpawnerKorvid.h"
#include "games/korvid/KorvidFigureHolder.h"
#include "progression/Feature.h"

#include <gtest/gtest.h>

#include <climits>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace bv::test
{

namespace
{

// Earned by every move, even one that clears nothing: the move with 0 lines in the first score
// case expects exactly 4.
constexpr int kDrawingScore = 4;

// The first entry of rowsScores is the price of one cleared row. With the rows bonus bought, the
// list is also the bonus table: 10 for one row, 30 for two, 60 for three.
Game ScoringGame(std::vector<int> rowsScores = {10, 30, 60})
{
    Game game;
    game.id = 1;
    game.name = "Korvid";
    game.drawingScore = kDrawingScore;
    game.rowsScores = std::move(rowsScores);
    return game;
}

struct FeatureSetting
{
    const char* name;
    int value;
    int level; // 0: present but not bought
};

// Builds a dictionary in which each feature has a single value. A level of 0 still makes an entry,
// which the controller treats differently from a missing one.
FeatureDictionary MakeFeatures(const std::vector<FeatureSetting>& settings)
{
    FeatureDictionary features;
    for (const FeatureSetting& s : settings)
    {
        Feature feature;
        feature.values = std::vector<int>{s.value};
        // The level goes to the entry inside the dictionary, through the reference that Set
        // returns, not to the local feature.
        Feature& stored = features.Set(s.name, feature);
        stored.SetLevel(s.level);
    }
    return features;
}

/// Board art of `rows` rows, 2 columns, whose lowest `cleared` rows lack only their right
/// cell; the move fills those cells (or one empty cell when nothing is to be cleared).
std::string ArtClearing(int rows, int cleared)
{
    std::string art;
    for (int y = rows - 1; y >= 0; --y)
    {
        // For 3 rows with 1 cleared this gives "..", ".." and "#." from the top down; with 0
        // cleared all rows are empty.
        art += y < cleared ? "#." : "..";
        if (y > 0)
            art += '\n';
    }
    return art;
}

// Must match ArtClearing, which leaves the gaps in column 1: clearing 2 rows takes (1, 0) and (1,
// 1). With nothing to clear, the one cell at (0, 0) leaves its row half empty.
std::vector<Vec2> MoveClearing(int cleared)
{
    if (cleared == 0)
        return {{0, 0}};
    std::vector<Vec2> move;
    for (int y = 0; y < cleared; ++y)
        move.push_back({1, static_cast<float>(y)});
    return move;
}

// One run of moves with its expected results. A move is worth the drawing score plus combo times
// (rows times 10 plus rows bonus). Three rows at combo 2 with a bonus limit of 2 take the second
// bonus, 30, and give 4 + 2 * (3 * 10 + 30) = 124. The combo grows with each clearing move up to
// its feature's value, and a move that clears nothing starts it again.
struct ScoreCase
{
    const char* name;
    std::vector<FeatureSetting> features;
    // Rows cleared by each move, 0 for none; scores has one entry for each of these.
    std::vector<int> linesPerMove;
    std::vector<int> scores;      // added by each move
    // The event comes only from a combo of 2 up, and again at the limit: four clearing moves with
    // limit 3 give 2, 3, 3.
    std::vector<int> comboEvents; // MakeComboEvent payloads, in order
    int comboAfter;
};

// GoogleTest finds this by the argument's type and prints the case's name instead of its raw
// bytes.
void PrintTo(const ScoreCase& c, std::ostream* os)
{
    *os << c.name;
}

// drawingScore 4, rowsScores {10, 30, 60}.
const std::vector<ScoreCase> kScoreCases = {
    {"NothingClearedScoresTheDrawingScoreAndResetsTheCombo",
     {{"Combo", 3, 1}},
     {1, 0, 1},
     {14, 4, 14},
     {},
     1},
    {"WithoutTheComboFeatureNoComboEvent", {}, {1, 1, 1}, {14, 14, 14}, {}, 1},
    {"ComboFeaturePresentButNotBought", {{"Combo", 3, 0}}, {1, 1}, {14, 14}, {}, 1},
    {"ComboCappedAtItsFeatureValue",
     {{"Combo", 3, 1}},
     {1, 1, 1, 1},
     {14, 24, 34, 34},
     {2, 3, 3},
     3},
    {"SecondClearingMoveWithRowsBonus",
     {{"Combo", 2, 1}, {"RowsDropBonus", 2, 1}},
     {1, 3},
     {24, 4 + 2 * (3 * 10 + 30)},
     {2},
     2},
    {"RowsBonusCappedByTheLengthOfTheScores",
     {{"RowsDropBonus", 10, 1}},
     {5},
     {4 + 5 * 10 + 60},
     {},
     1},
    {"RowsBonusNotBoughtGivesNothing", {{"RowsDropBonus", 10, 0}}, {2}, {24}, {}, 1},
};

class ScoreTest : public BoardTest, public ::testing::WithParamInterface<ScoreCase>
{
};

} // namespace

// Plays each move of the case on a freshly drawn board, so only the combo and the total score
// carry over from one move to the next.
TEST_P(ScoreTest, MovesScoreAndCombo)
{
    const ScoreCase& c = GetParam();
    constexpr int kRows = 6;
    BuildBoard(ArtClearing(kRows, 0));
    FeatureDictionary features = MakeFeatures(c.features);
    InitController(ScoringGame(), &features);

    std::vector<int> comboEvents;
    ScopedSubscription comboToken(GameController::MakeComboEvent,
                                  [&](int combo) { comboEvents.push_back(combo); });
    std::vector<int> scores;
    ScopedSubscription moveToken(Grid::PlayerMoveEvent,
                                 [&](int score, int, int) { scores.push_back(score); });

    int total = 0;
    for (int lines : c.linesPerMove)
    {
        // The previous move may still have rows falling and cells thrown out. SetArt needs a cell
        // at every place, so the board has to come to rest first.
        Settle();
        SetArt(ArtClearing(kRows, lines));
        m_grid->PlayerMove(MoveClearing(lines));
        // Read straight after the call, so the score event has to be raised inside PlayerMove and
        // not some frames later.
        total += scores.empty() ? 0 : scores.back();
    }
    comboToken.Reset();
    moveToken.Reset();

    EXPECT_EQ(scores, c.scores);
    EXPECT_EQ(comboEvents, c.comboEvents);
    EXPECT_EQ(m_controller->ComboCounter, c.comboAfter);
    // The running score must equal the sum of the scores announced move by move.
    EXPECT_EQ(GameController::CurrScore(), total);
}

// Case names become part of the test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Scoring, ScoreTest, ::testing::ValuesIn(kScoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

namespace
{

struct FeatureCase
{
    const char* name;
    // Without a value the controller is given a null dictionary, which is not the same input as an
    // empty one.
    std::optional<std::vector<FeatureSetting>> features; // none: the game has no entry
    bool nextFigure;
    bool holdZone;
    int maxCombo;
    int rowsBonus;
    int singleBlock;
};

void PrintTo(const FeatureCase& c, std::ostream* os)
{
    *os << c.name;
}

// A missing feature and one that is not bought differ for the two switches: next figure and hold
// zone are on when missing but off at level 0. For the numbers both cases give the same: combo 1,
// rows bonus 0 and single block 0.
const std::vector<FeatureCase> kFeatureCases = {
    {"GameWithoutFeatures", std::nullopt, true, true, 1, 0, 0},
    {"AllAbsent", std::vector<FeatureSetting>{}, true, true, 1, 0, 0},
    {"AllPresentNoneBought",
     std::vector<FeatureSetting>{{"NextFigure", 1, 0},
                                 {"HoldZone", 1, 0},
                                 {"Combo", 4, 0},
                                 {"RowsDropBonus", 3, 0},
                                 {"SingleBlock", 20, 0}},
     false, false, 1, 0, 0},
    {"AllBought",
     std::vector<FeatureSetting>{{"NextFigure", 1, 1},
                                 {"HoldZone", 1, 1},
                                 {"Combo", 4, 1},
                                 {"RowsDropBonus", 3, 1},
                                 {"SingleBlock", 20, 1}},
     true, true, 4, 3, 20},
};

class FeatureDefaultsTest : public BoardTest, public ::testing::WithParamInterface<FeatureCase>
{
};

} // namespace

// Initialises the controller and compares the five settings it took from the features with the
// case.
TEST_P(FeatureDefaultsTest, ReadWithTheirDefaults)
{
    const FeatureCase& c = GetParam();
    std::optional<FeatureDictionary> features;
    if (c.features)
        features = MakeFeatures(*c.features);
    // Start from the opposite of every expectation, so that nothing passes by accident.
    m_controller->NextFigureAvailable = !c.nextFigure;
    m_controller->HoldZoneAvailable = !c.holdZone;
    m_controller->MaxCombo = -1;
    InitController(ScoringGame(), features ? &*features : nullptr);
    EXPECT_EQ(m_controller->NextFigureAvailable, c.nextFigure);
    EXPECT_EQ(m_controller->HoldZoneAvailable, c.holdZone);
    EXPECT_EQ(m_controller->MaxCombo, c.maxCombo);
    EXPECT_EQ(m_controller->MaxDropRowsBonus, c.rowsBonus);
    EXPECT_EQ(m_controller->SingleBlockSpawnChance, c.singleBlock);
}

INSTANTIATE_TEST_SUITE_P(Features, FeatureDefaultsTest, ::testing::ValuesIn(kFeatureCases),
                         [](const auto& info) { return std::string(info.param.name); });

class ControllerTest : public BoardTest
{
protected:
    /// A live figure of this shape, one block child per point of the shape.
    static Ref<Figure> MakeFigure(KorvidShape shape)
    {
        Ref<GameObject> root = GameObject::Create(std::string(KorvidFigureHolder::Name(shape)));
        auto& figure = root->AddComponent<FigureKorvid>();
        // Set before LoadShapes, which takes no argument and so can learn the shape only from the
        // figure.
        figure.m_shapeType = shape;
        figure.LoadShapes();
        for (const Vec2Int p : KorvidFigureHolder::Points(shape))
        {
            Ref<GameObject> block = GameObject::Create("Block", &root->transform());
            block->transform().SetLocalPosition({float(p.x), float(p.y)});
        }
        return figure.RefAs<Figure>();
    }
};

TEST_F(ControllerTest, FigureFitsWhereEveryGhostBlockIsOnAFreeCell)
{
    BuildBoard("....\n"
               ".#..\n"
               "....");
    Ref<Figure> square = MakeFigure(KorvidShape::Figure_O_0);
    // The fit is judged by where the ghost is, not the figure: the loop below moves only the
    // ghost, and the answer changes with it.
    square->InstantiateBacklightFigure();
    ASSERT_TRUE(square->backlightFigure.IsValid());
    Transform& ghost = square->backlightFigure->transform();
    // Ghost anchor (the block at (0, 0)) in world units; blocks round to the nearest cell.
    const std::vector<std::pair<Vec2, bool>> cases = {
        {{2.0f, 0.0f}, true},   {{2.4f, 1.4f}, true},  {{0.0f, 0.0f}, false},
        {{-0.4f, 0.4f}, false}, {{3.0f, 0.0f}, false}, {{2.0f, 2.0f}, false},
        {{-1.0f, 1.0f}, false}, {{2.0f, 0.5f}, true},  {{2.0f, 1.6f}, false},
    };
    // The filled cell is (1, 1). Anchor (2.4, 1.4) rounds to (2, 1) and the square takes columns 2
    // to 3 and rows 1 to 2, all free. Anchor (-0.4, 0.4) rounds to (0, 0) and hits the filled
    // cell; (2, 1.6) rounds up to row 2 and sticks out at the top.
    for (const auto& [anchor, fits] : cases)
    {
        ghost.SetPosition({anchor, 0.0f});
        EXPECT_EQ(m_grid->CanIPutTheFigure(*square), fits) << anchor.x << "," << anchor.y;
    }
}

// A pause turns off the whole inputs object, and each change is announced exactly once with the
// new state.
TEST_F(ControllerTest, PauseSwitchesTheInputsAndTellsListeners)
{
    std::vector<bool> told;
    ScopedSubscription token(GameController::ChangePauseStateEvent,
                             [&](bool paused) { told.push_back(paused); });
    m_controller->SetPause(true);
    EXPECT_TRUE(m_controller->IsPause);
    EXPECT_FALSE(m_inputs->ActiveSelf());
    m_controller->SetPause(false);
    EXPECT_FALSE(m_controller->IsPause);
    EXPECT_TRUE(m_inputs->ActiveSelf());
    token.Reset();
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
}

namespace
{

// The figures in the three slots and whether the game is over with them; a slot without a shape
// stays empty.
struct EndCase
{
    const char* name;
    bool holdZone;
    std::optional<KorvidShape> current;
    std::optional<KorvidShape> next;
    std::optional<KorvidShape> hold;
    bool over;
};

void PrintTo(const EndCase& c, std::ostream* os)
{
    *os << c.name;
}

// On the board below only a single block fits (one free cell); nothing of four blocks does.
constexpr const char* kOneFreeCell = "####\n##.#\n####";
constexpr auto kSingle = KorvidShape::Figure_SingleBlock;
constexpr auto kLine = KorvidShape::Figure_I_90;

// With the hold zone two figures count: the current one and the held one, or the next one while
// hold is empty. So a next figure that fits does not help when the held one does not. Without the
// zone only the current figure counts. If a figure that counts is missing, the game is not over.
const std::vector<EndCase> kEndCases = {
    {"CurrentFits", true, kSingle, kLine, std::nullopt, false},
    {"NextFitsWhileHoldIsEmpty", true, kLine, kSingle, std::nullopt, false},
    {"NeitherCurrentNorNextFits", true, kLine, kLine, std::nullopt, true},
    {"HoldFitsAndIsTheSecondFigure", true, kLine, kLine, kSingle, false},
    {"HoldIsTheSecondFigureAndDoesNotFit", true, kLine, kSingle, kLine, true},
    {"WithoutHoldZoneOnlyTheCurrentCounts", false, kLine, kSingle, std::nullopt, true},
    {"WithoutHoldZoneCurrentFits", false, kSingle, kLine, std::nullopt, false},
    {"NoCurrentFigureIsNeverOver", true, std::nullopt, kLine, std::nullopt, false},
    {"NoSecondFigureIsNeverOver", true, kLine, std::nullopt, std::nullopt, false},
    {"NoCurrentFigureWithoutHoldZone", false, std::nullopt, kLine, std::nullopt, false},
};

class EndOfGameTest : public ControllerTest, public ::testing::WithParamInterface<EndCase>
{
};

// The maker is passed in because MakeFigure is protected: the test body may name it as a derived
// class, this free function may not.
Ref<Figure> OptionalFigure(const std::optional<KorvidShape>& shape,
                           Ref<Figure> (*make)(KorvidShape))
{
    return shape ? make(*shape) : Ref<Figure>{};
}

} // namespace

TEST_P(EndOfGameTest, OverOnlyWhenNoFigureFits)
{
    const EndCase& c = GetParam();
    BuildBoard(kOneFreeCell);
    // The feature is always present and only its level changes, since leaving it out would turn
    // the hold zone on.
    FeatureDictionary features = MakeFeatures({{"HoldZone", 1, c.holdZone ? 1 : 0}});
    InitController(ScoringGame(), &features);
    GameController::CurrentFigure = OptionalFigure(c.current, &ControllerTest::MakeFigure);
    GameController::NextFigure = OptionalFigure(c.next, &ControllerTest::MakeFigure);
    GameController::HoldFigure = OptionalFigure(c.hold, &ControllerTest::MakeFigure);
    StepFrames(1);
    EXPECT_EQ(m_controller->GetGameOverState(), c.over);

    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    m_controller->CheckEndGame();
    StepFrames(2);
    token.Reset();
    // The event carries true for a lost game; while the game goes on there is no event at all.
    EXPECT_EQ(ended, c.over ? std::vector<bool>{true} : std::vector<bool>{});
    // After the end the pause stays on and the inputs stay off, so no further move can be made.
    EXPECT_EQ(m_controller->IsPause, c.over);
    EXPECT_EQ(m_controller->IsEndOfGame(), c.over);
    EXPECT_EQ(m_inputs->ActiveSelf(), !c.over);
}

INSTANTIATE_TEST_SUITE_P(EndOfGame, EndOfGameTest, ::testing::ValuesIn(kEndCases),
                         [](const auto& info) { return std::string(info.param.name); });

// One figure object in both counted slots is not taken as an end, although this line fits nowhere
// on the board.
TEST_F(ControllerTest, SameFigureInBothSlotsIsNeverOver)
{
    BuildBoard(kOneFreeCell);
    InitController(ScoringGame());
    Ref<Figure> line = MakeFigure(kLine);
    GameController::CurrentFigure = line;
    GameController::NextFigure = line;
    EXPECT_FALSE(m_controller->GetGameOverState());
}

TEST_F(ControllerTest, TaskCompletedByTheLastMoveIsAWin)
{
    BuildBoard(kOneFreeCell);
    InitController(ScoringGame());
    GameController::CurrentFigure = MakeFigure(kLine);
    GameController::NextFigure = MakeFigure(kLine);
    // Makes sure the figures alone would end the game as lost, so the win below can only come from
    // the task.
    ASSERT_TRUE(m_controller->GetGameOverState());
    m_controller->taskComplete = [] { return true; };

    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    m_controller->CheckEndGame();
    StepFrames(1);
    token.Reset();
    // False in the event means the game ended with a win. The task must also be completed exactly
    // once.
    EXPECT_EQ(ended, std::vector<bool>{false});
    EXPECT_EQ(m_controller->completedTasks, 1);
}

// The move fills rows 3 and 1, so the row at y 2 has one row to fall and the one at y 4 has two.
// The pause must hold from the move until they have landed.
TEST_F(ControllerTest, EndCheckWaitsForTheBoardToSettle)
{
    BuildBoard(".#..\n"
               "###.\n"
               "#.#.\n"
               "###.\n"
               "##.#");
    InitController(ScoringGame());
    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    // No figures: the game goes on, but only once the rows have landed.
    m_grid->PlayerMove(std::vector<Vec2>{{3, 3}, {3, 1}});
    ASSERT_TRUE(m_grid->IsMoving);
    EXPECT_TRUE(m_controller->IsPause);
    EXPECT_FALSE(m_inputs->ActiveSelf());
    int frames = 0;
    // The limit keeps a board that never comes to rest from hanging the test.
    while (m_grid->IsMoving && frames++ < 600)
    {
        EXPECT_TRUE(m_controller->IsPause);
        StepFrames(1);
    }
    // The pause is lifted only after the rows have stopped, so one more frame is allowed for it.
    StepFrames(1);
    EXPECT_FALSE(m_controller->IsPause);
    EXPECT_TRUE(m_inputs->ActiveSelf());
    token.Reset();
    EXPECT_TRUE(ended.empty());
}

// Uses the same falling rows as the test above. There are no figures, so the ordinary check would
// let the game go on, and the lost game at the end comes from the timer.
TEST_F(ControllerTest, TimerEndingWhileRowsFallDecidesOnceTheyLanded)
{
    BuildBoard(".#..\n"
               "###.\n"
               "#.#.\n"
               "###.\n"
               "##.#");
    InitController(ScoringGame());
    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    m_grid->PlayerMove(std::vector<Vec2>{{3, 3}, {3, 1}});
    ASSERT_TRUE(m_grid->IsMoving);
    // Raised once, in the middle of the fall; the controller has to remember it until the rows are
    // down.
    GameTimer::TimerEndedEvent.SafeInvoke();
    int frames = 0;
    while (m_grid->IsMoving && frames++ < 600)
    {
        EXPECT_TRUE(ended.empty()) << "decided while rows were still falling";
        StepFrames(1);
    }
    StepFrames(3);
    token.Reset();
    // Exactly one event: the timer and the check after the move must not both announce the end.
    EXPECT_EQ(ended, std::vector<bool>{true});
}

// Running out of time counts as lost only while the task is open; here it is done, so the event
// carries false.
TEST_F(ControllerTest, TimerEndingAfterACompletedTaskKeepsTheWin)
{
    BuildBoard("....\n....");
    InitController(ScoringGame());
    m_controller->taskComplete = [] { return true; };
    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    GameTimer::TimerEndedEvent.SafeInvoke();
    StepFrames(3);
    token.Reset();
    EXPECT_EQ(ended, std::vector<bool>{false});
}

namespace
{

struct DealCase
{
    const char* name;
    std::vector<KorvidShape> deals; // testing order
    bool over;
};

void PrintTo(const DealCase& c, std::ostream* os)
{
    *os << c.name;
}

// No features are given, so the hold zone is on and, with hold empty, the next figure counts as
// well. A single block there keeps the game going.
const std::vector<DealCase> kDealCases = {
    {"NextDealtFigureFits", {kLine, kSingle}, false},
    {"NoDealtFigureFits", {kLine, kLine}, true},
};

class DealtEndOfGameTest : public ControllerTest, public ::testing::WithParamInterface<DealCase>
{
};

} // namespace

TEST_P(DealtEndOfGameTest, DecidedByTheFiguresTheSpawnerDealt)
{
    const DealCase& c = GetParam();
    // After the move (0, 0) no row is full and no four-block line fits anywhere.
    BuildBoard("#.#.\n"
               ".#.#");
    InitController(ScoringGame());
    Ref<GameObject> object = GameObject::Create("FigureSpawner");
    auto& spawner = object->AddComponent<FigureSpawnerKorvid>();
    // Makes the deal come from the list below, so the test knows which figures are in the slots.
    spawner.m_testingMode = true;
    for (KorvidShape shape : c.deals)
    {
        Ref<GameObject> figureTemplate =
            GameObject::CreateTemplate(std::string(KorvidFigureHolder::Name(shape)));
        figureTemplate->AddComponent<FigureKorvid>().m_shapeType = shape;
        for (const Vec2Int p : KorvidFigureHolder::Points(shape))
            GameObject::Create("Block", &figureTemplate->transform())
                ->transform()
                .SetLocalPosition({float(p.x), float(p.y)});
        spawner.m_testingFigures.push_back(figureTemplate);
    }
    // Both slots must be filled before the move, because an empty one would keep the game from
    // ending.
    RoutineHandle dealing = spawner.StartRoutine(spawner.FirstSpawn());
    StepFrames(2);
    ASSERT_FALSE(dealing.IsRunning());
    ASSERT_TRUE(GameController::CurrentFigure.IsValid());
    ASSERT_TRUE(GameController::NextFigure.IsValid());

    std::vector<bool> ended;
    ScopedSubscription token(GameController::EndOfGameEvent,
                             [&](bool over) { ended.push_back(over); });
    // Nothing here calls CheckEndGame: the move itself has to lead to the check.
    m_grid->PlayerMove(std::vector<Vec2>{{0, 0}});
    StepFrames(2);
    token.Reset();
    // The move leaves three free cells and clears no row, so the outcome rests on the dealt
    // figures alone.
    EXPECT_EQ(ReadArt(), "#.#.\n##.#");
    EXPECT_EQ(ended, c.over ? std::vector<bool>{true} : std::vector<bool>{});
}

INSTANTIATE_TEST_SUITE_P(Dealt, DealtEndOfGameTest, ::testing::ValuesIn(kDealCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace bv::test

namespace bv::test
{

// Scores add in 64 bits: near the int's top the score stays there, and a move's score from
// huge feature values does not wrap round either.
TEST_F(ControllerTest, ScoresAtTheTopOfTheIntStayThere)
{
    // Needs the controller only, so no board is built.
    InitController(ScoringGame({1'000'000}));
    GameController::SetCurrScore(INT_MAX - 5);
    // The plain sum would be 95 above INT_MAX; the score has to stop there instead of turning
    // negative.
    GameController::AddScore(100);
    EXPECT_EQ(GameController::CurrScore(), INT_MAX);
    GameController::AddScore(INT_MAX);
    EXPECT_EQ(GameController::CurrScore(), INT_MAX);
    GameController::instance->ScorePerOneRow = 1'000'000;
    // One million per row times 3000 times one million is 3 * 10^15, far above INT_MAX but well
    // within 64 bits, so the result can be cut to INT_MAX after the sum.
    EXPECT_EQ(GameController::instance->CalculateScore(3000, 1'000'000), INT_MAX);
}

} // namespace bv::test
