#pragma once
// Shows the level just reached with its award pack (difficulty on a bar of 5, the number of
// tasks) and, when the level opens games, the first of them. Any tap while it is open hands
// out the award pack's tasks and closes it.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Level.h"

#include <functional>
#include <memory>

namespace bv
{

class GameObject;
class Image;
class Slider;
class Sprite;
class Text;
class UIRect;

class DlgLvlUp : public Behaviour<DlgLvlUp, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_levelText;
    Ref<Text> m_message;
    /// The award pack: its difficulty (0..5) and "×" with its number of tasks; hidden when
    /// the level names no pack the configuration has.
    Ref<GameObject> m_packView;
    Ref<Slider> m_difficultySlider;
    Ref<Text> m_countText;
    /// The first game the level opens; hidden when it opens none.
    Ref<GameObject> m_newGameView;
    Ref<Text> m_newGameName;
    Ref<Image> m_newGameIcon;
    /// The panel, shorter by `m_newGameHeight` when the level opens no game.
    Ref<UIRect> m_panelRect;
    float m_newGameHeight = 0.0f;
    std::function<std::shared_ptr<Sprite>(int gameId)> m_gameIconOf;

    static constexpr float kDifficultyMax = 5.0f;

    void OpenDlg(const Level& level);
    void Update() override;
    /// Adds the award pack's tasks and closes.
    void TakeAward();

    [[nodiscard]] const Level& ShownLevel() const { return m_level; }

private:
    void ShowAwardPack();
    void ShowNewGame();

    Level m_level;
    float m_fullHeight = 0.0f; // the panel with the new-game view
    bool m_tapArmed = false;   // a tap counts only once it began while the dialog was open
};

} // namespace bv
