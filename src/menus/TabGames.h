#pragma once
// The games tab: a card per game in a vertical scroll view, the games the player owns first
// (in the profile's order), then the others by the level they open at, then the announced
// ones. A game bought refills the cards and glides the list to its card.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "menus/TabAbstract.h"
#include "progression/Game.h"

#include <vector>

namespace bv
{

class GameObject;
class GameUIElement;

class TabGames : public Behaviour<TabGames, TabAbstract>
{
public:
    static inline Ref<TabGames> instance;

    /// The card copied for each game beyond the cards the scroll content already holds.
    Ref<GameObject> m_gameUITemplate;
    // Layout of the cards in the scroll content (reference units).
    float m_cardHeight = 420.0f;
    float m_cardSpacing = 40.0f;
    float m_topPadding = 40.0f;
    float m_bottomPadding = 80.0f;
    /// Share of the way a glide covers per second.
    float m_glideSpeed = 8.0f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init() override;
    /// Glides the list until the game's card is at the top of the view.
    void GoToGame(const Game& game);
    /// Whether some card shows the buy face.
    [[nodiscard]] bool HasAnyEmptySlot() const;

    [[nodiscard]] const std::vector<Ref<GameUIElement>>& ElemetsPool() const
    {
        return m_elementsPool;
    }
    /// The games in display order.
    [[nodiscard]] const std::vector<Game>& GameList() const { return m_gameList; }
    [[nodiscard]] bool IsGliding() const { return m_glide.IsRunning(); }

    /// The display order for the profile and configuration as they stand.
    [[nodiscard]] static std::vector<Game> DisplayOrder();

private:
    void CreateElements();
    void InitCreatedElements();
    void LayOutElements();
    void OnGameAdded(const Game& game);
    Routine GlideRoutine(float targetY);

    std::vector<Ref<GameUIElement>> m_elementsPool;
    std::vector<Game> m_gameList;
    RoutineHandle m_glide;
};

} // namespace bv
