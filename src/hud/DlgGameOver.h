#pragma once
// The end of a free game: pays the experience of the rows removed in it, shows how much,
// and leads back to the games tab or into a new game.
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "hud/DlgAbstract.h"

namespace bv
{

class GameObject;
class Text;

class DlgGameOver : public Behaviour<DlgGameOver, DlgAbstract>
{
public:
    Ref<Text> m_expText;       // "+ 12"
    Ref<GameObject> m_expView; // the experience label with its picture; hidden at 0
    /// Seconds from the end of the game to the opening (lets the last rows fall).
    float m_delay = 1.0f;
    /// Seconds from the opening to the flying experience.
    float m_effectDelay = 0.5f;

    /// Waits m_delay, opens, adds the experience of the removed rows and shows it. Started by
    /// the HUD controller, which outlives the hidden dialog's own object.
    Routine OnGameOver();
    /// The button "menu": closes and opens the main menu on the games tab.
    void ExitToMenu();
    /// The button "play again": closes and reloads the game.
    void RestartGame();

    /// The experience this game paid (valid until the next opening).
    [[nodiscard]] int AddedExperience() const { return m_addedExperience; }

    /// The experience a game gives for its removed rows.
    [[nodiscard]] static int ExperienceForRows(int expPerAction, int deletedRows);

    void OnCloned(const CloneMap& map) override;

private:
    int m_addedExperience = 0;
};

} // namespace bv
