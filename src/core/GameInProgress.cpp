/*
 * Keeps one record per game id of the game being played, so that it can be continued later. Saving
 * is driven by a flag: moves, figure switches, aids and the running timer mark the state as
 * changed, and LateUpdate writes it once CanSave finds the game at rest. Restore goes the other
 * way in strict order: the text is parsed into a SavedGame, that is compared with the running
 * scene, and just a record that passes both is put back, board first, then figures, then numbers.
 * A record that fails is deleted with its reason logged, and the end of the game discards the
 * record and bars further saves.
 */
#include "core/GameInProgress.h"

#include "core/Figure.h"
#include "core/FigureSpawner.h"
#include "core/GameAidsStarter.h"
#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/GameTimer.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/HoldZone.h"
#include "core/UseFeatureBtnAbstract.h"
#include "core/UseRollbackBtn.h"
#include "core/UseSkipFigureBtn.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "foundation/SingletonComponent.h"
#include "progression/GameStatistics.h"
#include "progression/TaskObject.h"
#include "store/Data.h"

#include <array>
#include <limits>
#include <memory>
#include <vector>

namespace bv
{

namespace
{

constexpr const char* kKeyPrefix = "GameInProgress_";
// Also the lowest value ReadRecord accepts for "task", so a free game's record passes the range
// check and is told from a task's by MisfitOf.
constexpr int kNoTask = -1;

struct SavedSlot
{
    std::string name;
    bool gold = false;
};

/// The record as read, before it is checked against the scene.
struct SavedGame
{
    int game = 0;
    int task = kNoTask;
    int columns = 0;
    int rows = 0;
    std::string states; // one digit per cell (GridCellState), [x * rows + y]
    std::vector<std::string> pictures;
    std::optional<SavedSlot> next;
    std::optional<SavedSlot> current;
    std::optional<SavedSlot> hold;
    int score = 0;
    int combo = 0;
    int lines = 0;
    std::optional<int> timeLeft;
    std::optional<int> taskProgress;
    std::map<std::string, int, std::less<>> aids;
};

int RunningTaskId()
{
    const Task* task = TaskObject::RunningTask();
    return task ? task->id : kNoTask;
}

// ---- writing --------------------------------------------------------------------------

Json SlotJson(const Ref<Figure>& slot)
{
    const Figure* figure = slot.Get();
    if (!figure)
        return nullptr;
    // The object's name is what the figure is dealt from again, through GetFigureByName and
    // SetFigureLine; gold is not part of the name and travels beside it. An empty slot is written
    // as null, which RecordReader::Slot reads back as none.
    return Json{{"name", figure->gameObject().Name()}, {"gold", figure->IsGold}};
}

// Takes a picture of the game without changing it. The keys and value types here have to agree
// with ReadRecord, which rejects a record when one of the keys it reads is missing; a change of
// layout needs a new kVersion.
Json MakeRecord(const GameController& controller, const Grid& grid)
{
    std::string states;
    Json pictures = Json::array();
    // Column by column, so cell (x, y) lands at x * rows + y: with 3 rows, cell (2, 1) is entry 7.
    // PutBoardBack computes the same index, so the nesting of these loops cannot be swapped on one
    // side alone.
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
        {
            const GridCell* cell = grid.GetCell(x, y);
            // A missing cell is still written, as empty, because the later cells' indexes and the
            // length check in MisfitOf count on one entry per place.
            GridCellState state = cell ? cell->State : GridCellState::Empty;
            // A trace the finger has not finished is no part of the game yet.
            if (state == GridCellState::Drawed && !grid.KeepsTracedCells())
                state = GridCellState::Empty;
            states += static_cast<char>('0' + static_cast<int>(state));
            // The picture goes by the adjusted state: a trace just turned to empty must not leave
            // its picture in the record. An empty name keeps the list in step with the digits.
            const std::shared_ptr<Sprite> picture =
                cell && state != GridCellState::Empty ? cell->MySprite() : nullptr;
            pictures.push_back(picture ? picture->Name() : std::string());
        }

    // The timer and the progress start as null rather than being left out, since the reader takes
    // a missing key for damage but null for "none".
    Json record = {
        {"version", GameInProgress::kVersion},
        {"game", controller.m_game.id},
        {"task", RunningTaskId()},
        {"columns", grid.Columns()},
        {"rows", grid.Rows()},
        {"states", states},
        {"pictures", std::move(pictures)},
        {"next", SlotJson(GameController::NextFigure)},
        {"current", SlotJson(GameController::CurrentFigure)},
        {"hold", SlotJson(GameController::HoldFigure)},
        {"score", GameController::CurrScore()},
        {"combo", controller.ComboCounter},
        {"lines", GameStatistics::Instance().CurrentDeletedRowsCount()},
        {"timeLeft", nullptr},
        {"taskProgress", nullptr},
        {"aids", Json::object()},
    };
    if (GameTimer::instance.IsValid())
        record["timeLeft"] = GameTimer::TimeLeft;
    // A task with IsTotal set gets no progress here, and PutNumbersBack skips such a task in the
    // same way.
    if (const Task* task = TaskObject::RunningTask(); task && !task->IsTotal)
        record["taskProgress"] = TaskObject::Instance().GetProgress();
    if (const GameAidsStarter* aids = GameAidsStarter::instance.Get())
        for (const Ref<UseFeatureBtnAbstract>& button : aids->m_featureButtons)
            if (const UseFeatureBtnAbstract* b = button.Get())
                record["aids"][std::string(b->FeatureName())] = b->FeatureCounter;
    return record;
}

// ---- reading --------------------------------------------------------------------------

/// Reads the record's members by type and range; the reason when something does not fit.
class RecordReader
{
public:
    explicit RecordReader(const Json& json) : m_json(json) {}

    [[nodiscard]] const std::string& Problem() const { return m_problem; }

    // Returns `lowest` on failure, so a caller always gets a number in range and can read on;
    // whether it is real is told by Problem() alone. The bounds are compared before the conversion
    // to int: 3000000000 is refused as out of range instead of being squeezed into an int.
    int Int(const char* key, int lowest, int highest = std::numeric_limits<int>::max())
    {
        const Json* value = Member(key);
        if (!value)
            return lowest;
        if (!value->is_number_integer() || *value < lowest || *value > highest)
        {
            Fail(std::string(key) + " out of range");
            return lowest;
        }
        return value->get<int>();
    }
    // None means the key is there and holds null. A missing key also yields none, but leaves a
    // problem behind through Member.
    std::optional<int> OptionalInt(const char* key, int lowest, int highest)
    {
        const Json* value = Member(key);
        if (!value || value->is_null())
            return std::nullopt;
        return Int(key, lowest, highest);
    }
    std::string Text(const char* key)
    {
        const Json* value = Member(key);
        if (value && !value->is_string())
            Fail(std::string(key) + " is not a text");
        return value && value->is_string() ? value->get<std::string>() : std::string();
    }
    std::vector<std::string> Texts(const char* key)
    {
        std::vector<std::string> texts;
        const Json* value = Member(key);
        if (!value)
            return texts;
        if (!value->is_array())
        {
            Fail(std::string(key) + " is not a list");
            return texts;
        }
        for (const Json& item : *value)
        {
            if (!item.is_string())
            {
                Fail(std::string(key) + " holds a non-text");
                return {};
            }
            texts.push_back(item.get<std::string>());
        }
        return texts;
    }
    std::optional<SavedSlot> Slot(const char* key)
    {
        const Json* value = Member(key);
        if (!value || value->is_null())
            return std::nullopt;
        if (!value->is_object() || !value->contains("name") || !(*value)["name"].is_string() ||
            !value->contains("gold") || !(*value)["gold"].is_boolean())
        {
            Fail(std::string("slot ") + key + " is not a figure");
            return std::nullopt;
        }
        return SavedSlot{(*value)["name"].get<std::string>(), (*value)["gold"].get<bool>()};
    }
    // Unlike the optional values, a null is a problem here: a game without aids writes an empty
    // table. One bad count drops the whole table, as the record is going to be refused anyway.
    std::map<std::string, int, std::less<>> Counters(const char* key)
    {
        std::map<std::string, int, std::less<>> counters;
        const Json* value = Member(key);
        if (!value || !value->is_object())
        {
            Fail(std::string(key) + " is not a table");
            return counters;
        }
        for (const auto& [name, count] : value->items())
        {
            if (!count.is_number_integer() || count < 0 || count > 1000)
            {
                Fail(std::string(key) + " holds a bad count");
                return {};
            }
            counters[name] = count.get<int>();
        }
        return counters;
    }
    void Fail(std::string problem)
    {
        // The first problem is kept, as later ones may just follow from it: for a missing "aids",
        // "no aids" is noted by Member and the "is not a table" that Counters adds is ignored.
        if (m_problem.empty())
            m_problem = std::move(problem);
    }

private:
    // Null just when the key is absent; a key holding null comes back as a pointer to that null,
    // and the callers decide what it means.
    const Json* Member(const char* key)
    {
        if (!m_json.contains(key))
        {
            Fail(std::string("no ") + key);
            return nullptr;
        }
        return &m_json[key];
    }

    // A reference, not a copy: the parsed record has to outlive the reader.
    const Json& m_json;
    std::string m_problem;
};

/// The record in the text, or none with the reason; a record of another version is told
/// apart from a damaged one.
std::optional<SavedGame> ReadRecord(const std::string& text, std::string& problem)
{
    const std::optional<Json> json = ParseJson(text);
    if (!json || !json->is_object())
    {
        problem = "damaged (not a record)";
        return std::nullopt;
    }
    if (!json->contains("version") || !(*json)["version"].is_number_integer())
    {
        problem = "damaged (no version)";
        return std::nullopt;
    }
    // The version is compared before any other member is read, since a record of another layout
    // would otherwise be reported as damaged for its missing or odd keys.
    if (const int version = (*json)["version"].get<int>(); version != GameInProgress::kVersion)
    {
        problem = "from version " + std::to_string(version) + " of the record, not " +
                  std::to_string(GameInProgress::kVersion);
        return std::nullopt;
    }
    // All members are read without a check in between, as the reader hands out stand-by values
    // after a failure. Those never leave this function: the single test of Problem() below
    // discards the whole record.
    RecordReader read(*json);
    SavedGame saved;
    saved.game = read.Int("game", 1);
    saved.task = read.Int("task", kNoTask);
    saved.columns = read.Int("columns", 1, 1000);
    saved.rows = read.Int("rows", 1, 1000);
    saved.states = read.Text("states");
    saved.pictures = read.Texts("pictures");
    saved.next = read.Slot("next");
    saved.current = read.Slot("current");
    saved.hold = read.Slot("hold");
    saved.score = read.Int("score", 0);
    saved.combo = read.Int("combo", 0, 1000);
    saved.lines = read.Int("lines", 0);
    saved.timeLeft = read.OptionalInt("timeLeft", 1, std::numeric_limits<int>::max());
    saved.taskProgress = read.OptionalInt("taskProgress", 0, std::numeric_limits<int>::max());
    saved.aids = read.Counters("aids");
    if (!read.Problem().empty())
    {
        problem = "damaged (" + read.Problem() + ")";
        return std::nullopt;
    }
    return saved;
}

/// Every picture the scene's cells can wear, by name.
std::map<std::string, std::shared_ptr<Sprite>, std::less<>> KnownPictures(const Grid& grid,
                                                                          const FigureSpawner& deal)
{
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> known;
    auto add = [&known](const std::vector<std::shared_ptr<Sprite>>& pictures)
    {
        // emplace keeps the first picture under a name, so of two with the same name the figure
        // templates' one wins over the cell template's, which is added last.
        for (const std::shared_ptr<Sprite>& picture : pictures)
            if (picture)
                known.emplace(picture->Name(), picture);
    };
    for (const Ref<GameObject>& figureTemplate : deal.Templates())
        if (const GameObject* t = figureTemplate.Get())
            if (const Figure* figure = t->GetComponent<Figure>())
                add(figure->CellPictures());
    if (const GameObject* cellTemplate = grid.m_cellTemplate.Get())
        if (const GridCell* cell = cellTemplate->GetComponent<GridCell>())
            add(cell->StatePictures());
    return known;
}

/// Why the record does not fit the running scene, or empty when it does.
std::string MisfitOf(const SavedGame& saved, const GameController& controller, const Grid& grid,
                     const FigureSpawner& deal,
                     const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& known)
{
    // Nothing in the scene is touched while these checks run, so a refused record leaves the new
    // game as it was dealt. The Put...Back functions rely on them and do not check again; a new
    // saved value that can fail to fit needs its test here.
    if (saved.game != controller.m_game.id)
        return "damaged (for game " + std::to_string(saved.game) + ")";
    if (saved.columns != grid.Columns() || saved.rows != grid.Rows())
        return "for a board of " + std::to_string(saved.columns) + "x" +
               std::to_string(saved.rows) + ", not " + std::to_string(grid.Columns()) + "x" +
               std::to_string(grid.Rows());
    if (saved.task != RunningTaskId())
        return saved.task == kNoTask ? "of a free game, not of this task"
                                     : "of another task (" + std::to_string(saved.task) + ")";
    // The sizes are settled before the loop below, which indexes both lists up to `cells`. A 10x10
    // board needs 100 digits and 100 names.
    const size_t cells = static_cast<size_t>(grid.Columns()) * static_cast<size_t>(grid.Rows());
    if (saved.states.size() != cells || saved.pictures.size() != cells)
        return "damaged (the board has the wrong number of cells)";
    for (size_t i = 0; i < cells; ++i)
    {
        const char state = saved.states[i];
        // The digit is later cast straight to GridCellState, so other characters have to stop
        // here. '2' passes just on a grid that keeps traced cells.
        if (state < '0' || state > '3' || (state == '2' && !grid.KeepsTracedCells()))
            return "damaged (a cell in no known state)";
        if (!saved.pictures[i].empty() && !known.contains(saved.pictures[i]))
            return "damaged (a cell picture the game does not have)";
    }
    // The hold slot may be empty, these two may not: CanSave refuses to write while either is
    // missing.
    if (!saved.current || !saved.next)
        return "damaged (an empty figure slot)";
    for (const std::optional<SavedSlot>* slot : {&saved.next, &saved.current, &saved.hold})
        if (*slot && !deal.GetFigureByName((*slot)->name))
            return "damaged (a figure the game does not deal: " + (*slot)->name + ")";
    if (saved.hold && !controller.HoldZoneAvailable)
        return "damaged (a held figure without the hold zone)";
    if (saved.combo > controller.MaxCombo)
        return "damaged (a combo above the game's)";
    const Task* task = TaskObject::RunningTask();
    const bool timed = task && task->timer > 0;
    // Timer and saved time have to come together: for a task of 60, a saved 45 fits, while 61 or
    // none does not, and without a timed task any saved time is refused.
    if (timed != saved.timeLeft.has_value() || (timed && *saved.timeLeft > task->timer))
        return "damaged (a timer the task does not have)";
    return {};
}

void PutBoardBack(const SavedGame& saved, Grid& grid,
                  const std::map<std::string, std::shared_ptr<Sprite>, std::less<>>& known)
{
    for (int x = 0; x < grid.Columns(); ++x)
        for (int y = 0; y < grid.Rows(); ++y)
        {
            GridCell* cell = grid.GetCell(x, y);
            if (!cell)
                continue;
            const size_t i =
                static_cast<size_t>(x) * static_cast<size_t>(grid.Rows()) + static_cast<size_t>(y);
            const auto state = static_cast<GridCellState>(saved.states[i] - '0');
            cell->SetState(state);
            // The result of find is used without a test because MisfitOf has already looked up
            // every non-empty name in the same map.
            if (state != GridCellState::Empty && !saved.pictures[i].empty())
                cell->SetMySprite(known.find(saved.pictures[i])->second);
        }
}

void PutSlotsBack(const SavedGame& saved, FigureSpawner& deal)
{
    auto nameOf = [](const std::optional<SavedSlot>& slot)
    { return slot ? slot->name : std::string(); };
    // An empty name stands for an empty slot, which after MisfitOf can just be the hold slot.
    deal.SetFigureLine(nameOf(saved.next), nameOf(saved.current), nameOf(saved.hold));
    const std::pair<const std::optional<SavedSlot>*, Ref<Figure>*> slots[] = {
        {&saved.next, &GameController::NextFigure},
        {&saved.current, &GameController::CurrentFigure},
        {&saved.hold, &GameController::HoldFigure},
    };
    // Gold is applied after SetFigureLine, because the slots have to hold the restored figures by
    // then; earlier it would go to the figures dealt for the new game.
    for (const auto& [slot, figure] : slots)
        if (*slot && (*slot)->gold)
            if (Figure* f = figure->Get())
                f->MakeGold();
}

void PutNumbersBack(const SavedGame& saved, GameController& controller)
{
    GameController::SetCurrScore(saved.score);
    controller.ComboCounter = saved.combo;
    // The statistics take rows only as counted additions; the difference sets the count.
    GameStatistics& statistics = GameStatistics::Instance();
    // With 12 lines saved and 0 counted so far this adds 12; had 5 been counted already, it would
    // add 7.
    statistics.OnDeletRows(saved.lines - statistics.CurrentDeletedRowsCount());
    if (saved.taskProgress)
        if (const Task* task = TaskObject::RunningTask(); task && !task->IsTotal)
            if (TaskType* type = TaskObject::Instance().GetTaskType())
                type->SetProgress(*saved.taskProgress);
    // The countdown resumes from what was left, not from the task's full time. Without a saved
    // time the timer is not touched.
    if (GameTimer* timer = GameTimer::instance.Get(); timer && saved.timeLeft)
        timer->StartTimer(*saved.timeLeft);
}

} // namespace

// Game 7 gets "GameInProgress_7". The task is not in the key but in the record, so a record of the
// same game made under another task is found, and then turned down by MisfitOf.
std::string GameInProgress::KeyFor(int gameId)
{
    return kKeyPrefix + std::to_string(gameId);
}

// ---- restore --------------------------------------------------------------------------

bool GameInProgress::Restore()
{
    // Cleared before the first return, so that after a failed restore RestoredAidUses answers none
    // instead of counts from an earlier call.
    m_restoredAids.clear();
    GameController* controller = GameController::instance.Get();
    Grid* grid = Grid::instance.Get();
    FigureSpawner* deal = FigureSpawner::instance.Get();
    if (!controller || !grid || !deal)
        return false;
    const std::string key = KeyFor(controller->m_game.id);
    if (!Data::ContainsKey(key))
        return false;
    // The tutorial deals its own figures on an empty board; no game was saved during it.
    if (controller->IsTutorialRunning && controller->IsTutorialRunning())
        return false;

    std::string problem;
    const std::optional<SavedGame> saved = ReadRecord(Data::GetString(key), problem);
    const auto known = KnownPictures(*grid, *deal);
    // ReadRecord fills `problem` whenever it returns none, so an empty problem after this step
    // means that `saved` holds a record and that it fits; the dereferences below depend on that.
    if (saved && problem.empty())
        problem = MisfitOf(*saved, *controller, *grid, *deal, known);
    if (!problem.empty())
    {
        Log::Info("Game in progress of {}: {}; a new game starts", controller->m_game.name,
                  problem);
        // Once refused, the record is removed, so the next start finds no key and does not go
        // through the same refusal. The returns above leave the stored record alone.
        Data::DeleteKey(key);
        return false;
    }

    PutBoardBack(*saved, *grid, known);
    PutSlotsBack(*saved, *deal);
    PutNumbersBack(*saved, *controller);
    m_restoredAids = saved->aids;
    // The scene now equals the stored record, so the time and the flag are set as after a save,
    // and LateUpdate does not write the same state again. -1 stands for no timer, as in SaveNow.
    m_savedTimeLeft = saved->timeLeft.value_or(-1);
    m_changed = false;
    Log::Info("Game in progress of {}: put back with {} points", controller->m_game.name,
              saved->score);
    return true;
}

std::optional<int> GameInProgress::RestoredAidUses(std::string_view featureName) const
{
    // None and 0 differ: none means no restored count for this feature, 0 that it was restored
    // with a counter of zero.
    const auto found = m_restoredAids.find(featureName);
    if (found == m_restoredAids.end())
        return std::nullopt;
    return found->second;
}

// ---- save -----------------------------------------------------------------------------

bool GameInProgress::CanSave() const
{
    // The controller and the grid are tested here for SaveNow too, which dereferences both
    // instances without a test of its own.
    const GameController* controller = GameController::instance.Get();
    const Grid* grid = Grid::instance.Get();
    if (m_discarded || !controller || !grid || !GameInitializer::IsRunningGameStarted())
        return false;
    if (controller->IsTutorialRunning && controller->IsTutorialRunning())
        return false;
    // A move still resolving (cells falling, the end check deciding) may yet end the game.
    return !controller->IsEndOfGame() && !controller->IsEndOfGameCheckRunning() &&
           !grid->IsMoving && GameController::CurrentFigure.IsValid() &&
           GameController::NextFigure.IsValid();
}

bool GameInProgress::SaveNow()
{
    // A refusal leaves m_changed set, so LateUpdate asks again each frame and the save happens as
    // soon as the move has settled. Clearing the flag before this check would lose the move.
    if (!CanSave())
        return false;
    const GameController& controller = *GameController::instance.Get();
    // In the store's batch: the next move's commit (or the engine's, a few frames on) takes
    // it, so a move costs one commit however many things it writes.
    Data::SetStringBatched(DumpJson(MakeRecord(controller, *Grid::instance.Get())),
                           KeyFor(controller.m_game.id));
    m_changed = false;
    // Remembering the time just written keeps LateUpdate from seeing a difference until the timer
    // moves on.
    m_savedTimeLeft = GameTimer::instance.IsValid() ? GameTimer::TimeLeft : -1;
    return true;
}

void GameInProgress::Discard()
{
    const GameController* controller = GameController::instance.Get();
    if (!controller)
        return;
    // The record lives in the move's batch, and leaves through it: committed now (so a kill
    // cannot bring an ended game back), without the device wait of a plain delete, which cost
    // a short game a tenth of its time on disk.
    Data::DeleteKeyBatched(KeyFor(controller->m_game.id));
    Data::Commit();
    // Without this mark, a change still pending or a further tick of the timer could write the
    // ended game back after its deletion. The key is deleted even when the scene has no saver to
    // mark.
    if (GameInProgress* saver = instance.Get())
        saver->m_discarded = true;
}

void GameInProgress::LateUpdate()
{
    // The timer is polled here rather than heard through an event: each new value of TimeLeft
    // counts as a change. Several changes within one frame end in a single save.
    if (GameTimer::instance.IsValid() && GameTimer::TimeLeft != m_savedTimeLeft)
        m_changed = true;
    if (m_changed)
        SaveNow();
}

void GameInProgress::OnMove(int /*score*/, int /*rowsCount*/, int /*combo*/)
{
    // Just marked, not saved: at this point the board may still be moving or the end check
    // running, and CanSave would refuse.
    m_changed = true;
}

void GameInProgress::OnEndOfGame(bool /*isGameOver*/)
{
    Discard();
}

// ---- life cycle -----------------------------------------------------------------------

void GameInProgress::Awake()
{
    ClaimSceneInstance(instance, *this, false);
}

void GameInProgress::OnEnable()
{
    // These events belong to their classes, not to objects of this scene, so a subscription added
    // here needs its counterpart in OnDisable, or the event would go on calling a disabled saver.
    Grid::PlayerMoveEvent.Subscribe(this, &GameInProgress::OnMove);
    HoldZone::FiguresWereSwitchedEvent.Subscribe(this, &GameInProgress::OnChanged);
    UseSkipFigureBtn::SkipFigureBtnDownEven.Subscribe(this, &GameInProgress::OnChanged);
    UseRollbackBtn::RollBackBtnDownEvent.Subscribe(this, &GameInProgress::OnChanged);
    GameController::EndOfGameEvent.Subscribe(this, &GameInProgress::OnEndOfGame);
}

void GameInProgress::OnDisable()
{
    Grid::PlayerMoveEvent.Unsubscribe(this, &GameInProgress::OnMove);
    HoldZone::FiguresWereSwitchedEvent.Unsubscribe(this, &GameInProgress::OnChanged);
    UseSkipFigureBtn::SkipFigureBtnDownEven.Unsubscribe(this, &GameInProgress::OnChanged);
    UseRollbackBtn::RollBackBtnDownEvent.Unsubscribe(this, &GameInProgress::OnChanged);
    GameController::EndOfGameEvent.Unsubscribe(this, &GameInProgress::OnEndOfGame);
}

void GameInProgress::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

} // namespace bv
