#pragma once
// Deals figures into the slots: the next slot is always refilled, and a figure moves from
// next to current whenever the current slot empties (after a move, a skip or a hold
// switch). Templates are dealt from a bag: every template once per cycle, in random order.
#include "core/Figure.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <deque>
#include <string>
#include <vector>

namespace bv
{

class FigureSpawner : public Behaviour<FigureSpawner>
{
public:
    static inline Ref<FigureSpawner> instance;

    // Settings of the scene.
    std::vector<Ref<GameObject>> m_Figures;         // the bag; reordered while dealing
    Ref<GameObject> m_singleBlock;                  // or none
    std::vector<Ref<GameObject>> m_tutorialFigures; // dealt in order while a tutorial runs
    bool m_testingMode = false;
    std::vector<Ref<GameObject>> m_testingFigures; // fixed deal order in testing mode
    Ref<GameObject> m_currentFigureZone;
    Ref<GameObject> m_nextFigureZone;
    Ref<GameObject> m_holdFigureZone;
    /// Parent of dealt figures (none: the scene root).
    Ref<GameObject> m_figuresParent;

    /// How many templates at the front of m_Figures are still undealt in this cycle.
    int m_SpawnFiguresSize = 0;

    // World x and y of the slot zones of the loaded scene.
    [[nodiscard]] static Vec2 CurrentFigurePosition();
    [[nodiscard]] static Vec2 NextFigurePosition();
    [[nodiscard]] static Vec2 HoldZonePosition();
    [[nodiscard]] static Vec2 ZonePosition(FigureType type);

    /// Fills the next and then the current slot; waits one frame at the end.
    virtual Routine FirstSpawn();
    /// Deals when the current slot is empty.
    virtual void Spawn();
    [[nodiscard]] virtual Ref<GameObject> GetRandomFigureTemplate();
    [[nodiscard]] virtual Ref<GameObject> GetCurrTutorialFigureTemplate();
    /// Every template the spawner may deal.
    [[nodiscard]] virtual std::vector<Ref<GameObject>> Templates() const;
    /// The first template with this name, or none.
    [[nodiscard]] virtual Ref<GameObject> GetFigureByName(const std::string& name) const;
    /// Replaces the three slots by fresh copies of the named templates ("" for an empty
    /// slot); used to restore a saved state.
    virtual void SetFigureLine(const std::string& nextFigureName,
                               const std::string& currentFigureName,
                               const std::string& holdFigureName);
    /// Throws the current figure away and deals.
    void SkipFigure();
    /// A copy of the template at `position`, named like the template.
    Ref<Figure> InstantiateFigure(const GameObject& figureTemplate, Vec2 position);

    void OnCloned(const CloneMap& map) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void OnPlayerMove(int score, int rowsCount, int combo);
    [[nodiscard]] bool IsTutorialRunning() const;

    std::deque<Ref<GameObject>> m_testFiguresQueue;
};

} // namespace bv
