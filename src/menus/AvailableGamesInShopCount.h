#pragma once
// The badge of the games the player could buy now: those the level allows that the player
// does not own. Follows level-ups and every game added.
#include "engine/Component.h"
#include "engine/Ref.h"

#include "progression/Game.h"

#include <vector>

namespace bv
{

class GameObject;
class Text;
struct Level;

class AvailableGamesInShopCount : public Behaviour<AvailableGamesInShopCount>
{
public:
    // Settings of the scene: the badge (shown only for a number above 0) and its number.
    Ref<GameObject> m_label;
    Ref<Text> m_counterText;
    /// Every game of the catalogue, taken afresh each time the badge is enabled.
    std::vector<Game> m_gameList;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    /// Recomputes the number and shows or hides the badge.
    void SetLabelCount();
    [[nodiscard]] int Count() const { return m_count; }
    void InitItems();
    [[nodiscard]] int HowManyGamesAvailable() const;

private:
    void OnLevelUp(const Level& level);
    void OnGameAdded(const Game& game);
    int m_count = 0;
};

} // namespace bv
