/*
 * Keeps the slots supplied with copies of templates and gives the world positions of the slot
 * zones. Spawn does the dealing; it is called by FirstSpawn, by the move and hold-switch events
 * while enabled, and by SkipFigure, and it does nothing while the current slot is filled.
 * Otherwise it moves the next figure up and puts a fresh copy in its place, taken from the
 * tutorial list, the testing queue, the single block or the bag. SetFigureLine bypasses the deal
 * and fills the slots by name.
 */
#include "core/FigureSpawner.h"

#include "core/GameController.h"
#include "core/Grid.h"
#include "core/HoldZone.h"
#include "engine/Random.h"

namespace bv
{

namespace
{

Vec2 ZoneOf(const Ref<GameObject>& zone)
{
    const GameObject* go = zone.Get();
    return go ? go->transform().Position().XY() : Vec2{};
}

} // namespace

Vec2 FigureSpawner::CurrentFigurePosition()
{
    return ZonePosition(FigureType::Current);
}

Vec2 FigureSpawner::NextFigurePosition()
{
    return ZonePosition(FigureType::Next);
}

Vec2 FigureSpawner::HoldZonePosition()
{
    return ZonePosition(FigureType::Hold);
}

Vec2 FigureSpawner::ZonePosition(FigureType type)
{
    const FigureSpawner* spawner = instance.Get();
    if (!spawner)
        return {};
    switch (type)
    {
    case FigureType::Current:
        return ZoneOf(spawner->m_currentFigureZone);
    case FigureType::Next:
        return ZoneOf(spawner->m_nextFigureZone);
    case FigureType::Hold:
        break;
    }
    return ZoneOf(spawner->m_holdFigureZone);
}

void FigureSpawner::OnCloned(const CloneMap& map)
{
    // Remapped so that a clone uses its own zones and parent rather than those of its source; the
    // template lists stay as they are.
    m_currentFigureZone = map.Remap(m_currentFigureZone);
    m_nextFigureZone = map.Remap(m_nextFigureZone);
    m_holdFigureZone = map.Remap(m_holdFigureZone);
    m_figuresParent = map.Remap(m_figuresParent);
}

void FigureSpawner::Awake()
{
    // A second spawner removes itself and leaves the first in charge. OnDestroy therefore resets
    // instance only for the spawner that holds it.
    if (instance && !instance.Is(this))
    {
        Destroy(gameObject());
        return;
    }
    instance = RefAs<FigureSpawner>();
}

void FigureSpawner::OnEnable()
{
    // Enabling starts a new bag cycle with all of m_Figures undealt, in whatever order earlier
    // deals left them.
    m_SpawnFiguresSize = static_cast<int>(m_Figures.size());
    Grid::PlayerMoveEvent.Subscribe(this, &FigureSpawner::OnPlayerMove);
    HoldZone::FiguresWereSwitchedEvent.Subscribe(this, &FigureSpawner::Spawn);
}

void FigureSpawner::OnDisable()
{
    Grid::PlayerMoveEvent.Unsubscribe(this, &FigureSpawner::OnPlayerMove);
    HoldZone::FiguresWereSwitchedEvent.Unsubscribe(this, &FigureSpawner::Spawn);
}

void FigureSpawner::OnDestroy()
{
    if (instance.Is(this))
        instance.Reset();
}

void FigureSpawner::OnPlayerMove(int /*score*/, int /*rowsCount*/, int /*combo*/)
{
    Spawn();
}

Routine FigureSpawner::FirstSpawn()
{
    // On empty slots the first call fills only next; the second moves that figure to current and
    // deals a new next.
    Spawn();
    Spawn();
    co_await Wait::NextFrame();
}

bool FigureSpawner::IsTutorialRunning() const
{
    const GameController* controller = GameController::instance.Get();
    return controller && controller->IsTutorialRunning && controller->IsTutorialRunning();
}

void FigureSpawner::Spawn()
{
    if (GameController::CurrentFigure)
        return;
    const Ref<GameObject> figureTemplate =
        IsTutorialRunning() ? GetCurrTutorialFigureTemplate() : GetRandomFigureTemplate();
    if (Figure* next = GameController::NextFigure.Get())
    {
        // It glides from the next zone to the current one by its resting motion.
        next->SetFigureType(FigureType::Current);
        // SetFigureType has written the current slot, but next still points at the same figure.
        // Clearing it before the new figure is put in also leaves next empty when no template was
        // found.
        GameController::NextFigure.Reset();
    }
    if (const GameObject* t = figureTemplate.Get())
    {
        if (Figure* figure = InstantiateFigure(*t, NextFigurePosition()).Get())
            figure->SetFigureType(FigureType::Next);
    }
}

Ref<GameObject> FigureSpawner::GetRandomFigureTemplate()
{
    if (m_testingMode && !m_testingFigures.empty())
    {
        if (m_testFiguresQueue.empty())
            m_testFiguresQueue.assign(m_testingFigures.begin(), m_testingFigures.end());
        Ref<GameObject> next = m_testFiguresQueue.front();
        m_testFiguresQueue.pop_front();
        return next;
    }

    const GameController* controller = GameController::instance.Get();
    const int chance = controller ? controller->SingleBlockSpawnChance : 0;
    // r runs from 1 to 100, so a chance of 5 hits on 1 to 5 and a chance of 0 never does. The
    // single block does not use up a bag entry.
    const int r = Random::Range(1, 101);
    if (chance >= r && m_singleBlock)
        return m_singleBlock;

    if (m_Figures.empty())
        return {};
    if (m_SpawnFiguresSize <= 0)
        m_SpawnFiguresSize = static_cast<int>(m_Figures.size());
    // The undealt templates are the first m_SpawnFiguresSize entries. With A, B, C and size 3, i =
    // 1 picks B and leaves A, C, B and size 2, so the next draw sees only A and C. The last
    // template of one cycle may come up first in the next.
    const int i = Random::Range(0, m_SpawnFiguresSize);
    Ref<GameObject> picked = m_Figures[static_cast<size_t>(i)];
    m_Figures.erase(m_Figures.begin() + i);
    m_Figures.push_back(picked);
    --m_SpawnFiguresSize;
    return picked;
}

Ref<GameObject> FigureSpawner::GetCurrTutorialFigureTemplate()
{
    if (m_tutorialFigures.empty())
        return GetRandomFigureTemplate();
    Ref<GameObject> first = m_tutorialFigures.front();
    m_tutorialFigures.erase(m_tutorialFigures.begin());
    return first;
}

std::vector<Ref<GameObject>> FigureSpawner::Templates() const
{
    std::vector<Ref<GameObject>> all(m_Figures.begin(), m_Figures.end());
    if (m_singleBlock)
        all.push_back(m_singleBlock);
    all.insert(all.end(), m_testingFigures.begin(), m_testingFigures.end());
    all.insert(all.end(), m_tutorialFigures.begin(), m_tutorialFigures.end());
    return all;
}

Ref<GameObject> FigureSpawner::GetFigureByName(const std::string& name) const
{
    // The single block and the testing figures are dealt too, so a saved line can name them.
    for (const auto& t : m_Figures)
        if (const GameObject* go = t.Get(); go && go->Name() == name)
            return t;
    if (const GameObject* go = m_singleBlock.Get(); go && go->Name() == name)
        return m_singleBlock;
    for (const auto& t : m_testingFigures)
        if (const GameObject* go = t.Get(); go && go->Name() == name)
            return t;
    return {};
}

Ref<Figure> FigureSpawner::InstantiateFigure(const GameObject& figureTemplate, Vec2 position)
{
    Transform* parent = m_figuresParent ? &m_figuresParent->transform() : nullptr;
    Ref<GameObject> copy = Instantiate(figureTemplate, Vec3(position, 0.0f), parent);
    if (!copy)
        return {};
    // GetFigureByName compares this name, so a figure's name leads back to its template when a
    // line is restored.
    copy->SetName(figureTemplate.Name());
    copy->transform().SetLocalRotation(0.0f);
    return copy->GetComponentRef<Figure>();
}

void FigureSpawner::SetFigureLine(const std::string& nextFigureName,
                                  const std::string& currentFigureName,
                                  const std::string& holdFigureName)
{
    // The slots are emptied first because SetFigureType writes them for the new figures. An empty
    // or unknown name leaves its slot empty, and nothing is dealt here to fill it.
    for (Ref<Figure>* slot :
         {&GameController::CurrentFigure, &GameController::NextFigure, &GameController::HoldFigure})
    {
        if (Figure* figure = slot->Get())
            Destroy(figure->gameObject());
        slot->Reset();
    }
    const std::pair<const std::string*, FigureType> line[] = {
        {&nextFigureName, FigureType::Next},
        {&currentFigureName, FigureType::Current},
        {&holdFigureName, FigureType::Hold},
    };
    for (const auto& [name, type] : line)
    {
        if (name->empty())
            continue;
        const Ref<GameObject> t = GetFigureByName(*name);
        if (!t)
            continue;
        if (Figure* figure = InstantiateFigure(*t, ZonePosition(type)).Get())
            figure->SetFigureType(type);
    }
}

void FigureSpawner::SkipFigure()
{
    if (Figure* current = GameController::CurrentFigure.Get())
        current->ReduceFigure();
    // Spawn returns at once while a current figure is set, so the slot must be empty before the
    // call; the new figure is dealt while the old one shrinks.
    GameController::CurrentFigure.Reset();
    Spawn();
}

} // namespace bv
