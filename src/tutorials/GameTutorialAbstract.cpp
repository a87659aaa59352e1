/*
 * Runs one scenario's tutorial on the board, from its start at step 1 to its recorded end. SetStep
 * stores the step and announces it through an event; ShowFigure sets the cells that are expected,
 * makes them blink and sends the hand along them. CompareCellWithCurrentFigure answers from those
 * same cells, so what is shown and what is accepted come from one list. Update keeps the blinking
 * picture in step with the current figure and passes presses on while input checking is enabled.
 */
#include "tutorials/GameTutorialAbstract.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "tutorials/HandTutorial.h"
#include "tutorials/SetTutorialStepOnClick.h"
#include "tutorials/TutorialController.h"

#include <algorithm>

namespace bv
{

// Gives null before StartOrDestroyTutorial and after EndTutorial, even if the object still exists,
// so callers can use the result as the test for a tutorial in progress.
GameTutorialAbstract* GameTutorialAbstract::Running()
{
    GameTutorialAbstract* tutorial = instance.Get();
    return tutorial && tutorial->IsActive && !tutorial->IsDestroyed() ? tutorial : nullptr;
}

void GameTutorialAbstract::Awake()
{
    ClaimSceneInstance(instance, *this);
    m_isEnd = TutorialController::IsTutorialFinished(MyScenario());
}

void GameTutorialAbstract::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void GameTutorialAbstract::OnEnable()
{
    SetTutorialStepOnClick::SetTutorialStepEvent.Subscribe(
        this, &GameTutorialAbstract::OnSetTutorialStep);
}

void GameTutorialAbstract::OnDisable()
{
    SetTutorialStepOnClick::SetTutorialStepEvent.Unsubscribe(
        this, &GameTutorialAbstract::OnSetTutorialStep);
}

// The event is shared by all scenarios, so steps meant for another one are ignored, as are steps
// that arrive while this one is inactive.
void GameTutorialAbstract::OnSetTutorialStep(int step, TutorialScenario scenario)
{
    if (scenario == MyScenario() && IsActive)
        SetStep(step);
}

// Only true is passed on to TutorialController; false changes just the local flag.
void GameTutorialAbstract::SetIsEnd(bool value)
{
    m_isEnd = value;
    if (value)
        TutorialController::FinishTutorial(MyScenario());
}

void GameTutorialAbstract::StartOrDestroyTutorial()
{
    if (m_isEnd)
    {
        Destroy(gameObject());
        return;
    }
    // Set before the first step is announced, so that a listener calling Running() already finds
    // this tutorial.
    IsActive = true;
    InitFigures();
    SetStep(1);
}

void GameTutorialAbstract::SetStep(int tutorialStep)
{
    (void)Hand();
    CurrentStep = tutorialStep;
    EventManager::ChangeTutorialStepEvent.SafeInvoke(tutorialStep, MyScenario());
}

void GameTutorialAbstract::EndTutorial()
{
    // The blinking has to stop here, while the list of shown cells still exists.
    ClearShownCells();
    IsActive = false;
    SetIsEnd(true);
    // Uses the cached hand directly, because Hand() would look one up again if the cache were
    // empty.
    if (HandTutorial* hand = m_hand.Get())
        Destroy(hand->gameObject());
    isCheckInput = false;
    Destroy(gameObject());
}

void GameTutorialAbstract::SkipTutorial()
{
    if (IsActive)
        EndTutorial();
}

void GameTutorialAbstract::OnMouseBtn()
{
    if (HandTutorial* hand = Hand())
        hand->Hide();
}

// Announces the same step again, so its listeners run once more after the press that hid the hand.
void GameTutorialAbstract::OnMouseBtnUp()
{
    SetStep(CurrentStep);
}

void GameTutorialAbstract::Update()
{
    if (!IsActive)
        return;
    // The dealer hands the step's figure over a little after the move; the blinking cells
    // wear its picture as soon as it is there.
    if (GameController::CurrentFigure != m_shownFigure && !m_shownCells.empty())
    {
        // Remembered even when it is null, so the next figure counts as a change. With no figure
        // the cells keep their last picture.
        m_shownFigure = GameController::CurrentFigure;
        if (m_shownFigure)
            SetFigureBlinkOnGrid(m_shownCells, CurrentFigureSprite(), 1.0f);
    }
    if (!isCheckInput)
        return;
    // The end of a press is tested first, so a frame that reports both counts as a release.
    if (Input::IsPressEnded())
        OnMouseBtnUp();
    else if (Input::IsPressHeld())
        OnMouseBtn();
}

bool GameTutorialAbstract::CompareCellWithCurrentFigure(Vec2Int cell) const
{
    return std::find(m_currentFigureCells.begin(), m_currentFigureCells.end(), cell) !=
           m_currentFigureCells.end();
}

void GameTutorialAbstract::SetFigureBlinkOnGrid(const std::vector<Vec2Int>& cells,
                                                std::shared_ptr<Sprite> sprite, float alfa)
{
    SetFigureBlinkOnGrid(cells, std::move(sprite), alfa, true);
}

void GameTutorialAbstract::SetFigureBlinkOnGrid(const std::vector<Vec2Int>& cells,
                                                std::shared_ptr<Sprite> sprite, float alfa,
                                                bool animationState)
{
    const Grid* grid = Grid::instance.Get();
    if (!grid)
        return;
    for (const Vec2Int at : cells)
    {
        GridCell* cell = grid->GetCell(at.x, at.y);
        if (!cell)
            continue;
        // Every cell gets the same shared sprite, so it is copied here and must not be moved from
        // inside the loop.
        cell->SetHintSprite(sprite);
        cell->SetHintAlfa(alfa);
        cell->ShowTutorialBlink(animationState);
    }
}

// An unknown name changes nothing: the previous cells stay shown and accepted.
void GameTutorialAbstract::ShowFigure(const std::string& name)
{
    const auto found = m_figures.find(name);
    if (found == m_figures.end())
        return;
    // Cells are cleared only when the new figure uses others, so showing the same step again does
    // not fade hints that are about to be shown.
    if (m_shownCells != found->second)
        ClearShownCells();
    m_currentFigureCells = found->second;
    m_shownCells = m_currentFigureCells;
    // Lets Update repaint only when a different figure arrives later.
    m_shownFigure = GameController::CurrentFigure;
    SetFigureBlinkOnGrid(m_currentFigureCells, CurrentFigureSprite(), 1.0f);
    if (HandTutorial* hand = Hand())
        hand->MoveThroughPoints(HandPath());
}

// The points keep the order of the figure's cells, which is the order handed to the hand; cell (2,
// 3) becomes (2.0, 3.0).
std::vector<Vec2> GameTutorialAbstract::HandPath() const
{
    std::vector<Vec2> points;
    for (const Vec2Int cell : m_currentFigureCells)
        points.push_back({static_cast<float>(cell.x), static_cast<float>(cell.y)});
    return points;
}

void GameTutorialAbstract::ClearShownCells()
{
    const Grid* grid = Grid::instance.Get();
    // Without a grid the list is kept, so a later call can still clear those cells.
    if (!grid)
        return;
    for (const Vec2Int at : m_shownCells)
    {
        if (GridCell* cell = grid->GetCell(at.x, at.y))
        {
            cell->ShowTutorialBlink(false);
            cell->SetHintAlfa(0.0f);
            cell->FadeHint();
        }
    }
    m_shownCells.clear();
}

// Looks the hand up again whenever the cached reference is empty, so a hand that appears later is
// still found; the result may be null.
HandTutorial* GameTutorialAbstract::Hand()
{
    if (!m_hand)
        m_hand = HandTutorial::instance;
    return m_hand.Get();
}

std::shared_ptr<Sprite> GameTutorialAbstract::CurrentFigureSprite()
{
    const Figure* figure = GameController::CurrentFigure.Get();
    return figure ? figure->MySprite() : nullptr;
}

} // namespace bv
