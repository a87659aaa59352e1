#pragma once
// Dravik's dealer: single coloured blocks from the bag, now and then the multi-colour block
// instead, each dealt with its birth animation.
#include "core/FigureSpawner.h"

#include <memory>

namespace bv
{

class GameControllerDravik;
class Sprite;

class BlockSpawnerDravik : public Behaviour<BlockSpawnerDravik, FigureSpawner>
{
public:
    static constexpr float kCurrentBirthDelay = 0.1f; // seconds after the next block

    Ref<GameObject> m_blockMulti; // the multi-colour block template (setting of the scene)

    /// The multi-colour picture, taken from the template when the spawner starts.
    static inline std::shared_ptr<Sprite> MultiBlockSprite;

    /// Waits for the board, then the next block is born and, 0.1 s later, the current one.
    Routine FirstSpawn() override;
    void Spawn() override;
    /// The multi-colour block with the "MultiColor" chance, else the shared deal.
    [[nodiscard]] Ref<GameObject> GetRandomFigureTemplate() override;
    [[nodiscard]] Ref<GameObject> GetFigureByName(const std::string& name) const override;
    /// The shared templates and the multi-colour block.
    [[nodiscard]] std::vector<Ref<GameObject>> Templates() const override;
    void SetFigureLine(const std::string& nextFigureName, const std::string& currentFigureName,
                       const std::string& holdFigureName) override;

    void OnCloned(const CloneMap& map) override;
    void Start() override;

private:
    [[nodiscard]] Ref<GameObject> NextTemplate();
    Ref<GameControllerDravik> m_gameContoller;
};

} // namespace bv
