/*
 * Deals the blocks and starts their birth animations. NextTemplate chooses between the tutorial's
 * template and a random draw, and the random draw may be swapped for the multi-colour block.
 * FirstSpawn builds the opening pair itself once the board is ready, while Spawn and SetFigureLine
 * leave the dealing to FigureSpawner and only add the births. Start also stores the multi-colour
 * picture in a static, which the board's matching reads to recognise that block.
 */
#include "games/dravik/BlockSpawnerDravik.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "games/dravik/Block_Dravik.h"
#include "games/dravik/GameControllerDravik.h"

namespace bv
{

namespace
{

Block_Dravik* AsBlock(const Ref<Figure>& figure)
{
    // The cast gives null both for an empty reference and for a figure of another type, so callers
    // need just one test.
    return dynamic_cast<Block_Dravik*>(figure.Get());
}

void Birth(const Ref<Figure>& figure, const char* trigger)
{
    if (Block_Dravik* block = AsBlock(figure))
        block->TriggerBirth(trigger);
}

} // namespace

void BlockSpawnerDravik::OnCloned(const CloneMap& map)
{
    FigureSpawner::OnCloned(map);
    m_blockMulti = map.Remap(m_blockMulti);
}

void BlockSpawnerDravik::Start()
{
    // If the template or its renderer is absent, the static keeps its former value; while it is
    // null, the matching treats no picture as a wildcard.
    if (const GameObject* multi = m_blockMulti.Get())
        if (const auto* renderer = multi->GetComponent<SpriteRenderer>())
            MultiBlockSprite = renderer->sprite;
    if (auto* controller = dynamic_cast<GameControllerDravik*>(GameController::instance.Get()))
        m_gameContoller = controller->RefAs<GameControllerDravik>();
}

Ref<GameObject> BlockSpawnerDravik::NextTemplate()
{
    const GameController* controller = GameController::instance.Get();
    const bool tutorial =
        controller && controller->IsTutorialRunning && controller->IsTutorialRunning();
    return tutorial ? GetCurrTutorialFigureTemplate() : GetRandomFigureTemplate();
}

Routine BlockSpawnerDravik::FirstSpawn()
{
    // Validity is tested first because the second test goes through the reference.
    while (!Grid::instance.IsValid() || !Grid::instance->IsInstantiatedGrid)
        co_await Wait::NextFrame();

    // The first template drawn is the first one played, as with the shared dealer.
    const Ref<GameObject> currentTemplate = NextTemplate();
    // Both templates are drawn before either block is built, so the draw order stays current, then
    // next, although the next block is built first.
    const Ref<GameObject> nextTemplate = NextTemplate();
    Ref<Figure> next;
    if (const GameObject* t = nextTemplate.Get())
        next = InstantiateFigure(*t, NextFigurePosition());
    Birth(next, Block_Dravik::kBornNextState);
    // Held still until both have their slots.
    if (Figure* f = next.Get())
        f->SetEnabled(false);

    co_await Wait::Seconds(kCurrentBirthDelay);

    Ref<Figure> current;
    if (const GameObject* t = currentTemplate.Get())
        current = InstantiateFigure(*t, CurrentFigurePosition());
    Birth(current, Block_Dravik::kBornCurrentState);
    if (Figure* f = current.Get())
        f->SetEnabled(false);

    // Both blocks get their slot type before either is enabled, so neither runs its updates
    // without a slot.
    if (Figure* f = current.Get())
        f->SetFigureType(FigureType::Current);
    if (Figure* f = next.Get())
        f->SetFigureType(FigureType::Next);
    if (Figure* f = current.Get())
        f->SetEnabled(true);
    if (Figure* f = next.Get())
        f->SetEnabled(true);
}

void BlockSpawnerDravik::Spawn()
{
    // The old pointer is only compared, not dereferenced. If the base call leaves the same next
    // figure in place, its birth is not played again.
    const Figure* before = GameController::NextFigure.Get();
    FigureSpawner::Spawn();
    if (GameController::NextFigure.IsValid() && !GameController::NextFigure.Is(before))
        Birth(GameController::NextFigure, Block_Dravik::kBornNextState);
}

Ref<GameObject> BlockSpawnerDravik::GetRandomFigureTemplate()
{
    // The roll is 0 to 99. A chance of 15 accepts 0 to 14, which is 15 percent; 0 accepts nothing
    // and 100 accepts every roll.
    const int r = Random::Range(0, 100);
    const GameControllerDravik* controller = m_gameContoller.Get();
    // Covers a draw made before Start has stored the controller. With no Dravik controller at all,
    // the chance is 0.
    if (!controller)
        controller = dynamic_cast<const GameControllerDravik*>(GameController::instance.Get());
    const int chance = controller ? controller->MultiColorBlock : 0;
    if (r < chance && m_blockMulti)
        return m_blockMulti;
    return FigureSpawner::GetRandomFigureTemplate();
}

Ref<GameObject> BlockSpawnerDravik::GetFigureByName(const std::string& name) const
{
    if (const GameObject* multi = m_blockMulti.Get(); multi && multi->Name() == name)
        return m_blockMulti;
    return FigureSpawner::GetFigureByName(name);
}

std::vector<Ref<GameObject>> BlockSpawnerDravik::Templates() const
{
    std::vector<Ref<GameObject>> all = FigureSpawner::Templates();
    if (m_blockMulti)
        all.push_back(m_blockMulti);
    return all;
}

void BlockSpawnerDravik::SetFigureLine(const std::string& nextFigureName,
                                       const std::string& currentFigureName,
                                       const std::string& holdFigureName)
{
    FigureSpawner::SetFigureLine(nextFigureName, currentFigureName, holdFigureName);
    // The births come after the base call because they act on the figures the global references
    // hold once the line has been set.
    Birth(GameController::CurrentFigure, Block_Dravik::kBornCurrentState);
    Birth(GameController::NextFigure, Block_Dravik::kBornNextState);
    // A restored hold block has no birth clip of its own; it simply takes its size.
    if (Block_Dravik* hold = AsBlock(GameController::HoldFigure))
        hold->SetBorn();
}

} // namespace bv
