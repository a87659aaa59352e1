#pragma once
// A game's scripted first play. The dealer hands out the tutorial's figures; for each one
// the target cells blink in the figure's picture and the hand shows the way there, and the
// tutorial inputs take only those cells. After the last figure the tutorial stores its flag
// and goes; from then on the game runs as any other. Left half-way (the scene closed) it is
// not finished, and the next game of the kind starts it again from its first figure.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "tutorials/TutorialScenario.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace bv
{

class Figure;
class HandTutorial;
class MessagePopup;
class Sprite;

class GameTutorialAbstract : public Behaviour<GameTutorialAbstract>
{
public:
    /// The scene's tutorial while it exists.
    static inline Ref<GameTutorialAbstract> instance;

    std::vector<Ref<MessagePopup>> m_messages;
    Ref<HandTutorial> m_hand; // looked up on the first step when not set
    /// Figure name to its target cells (column, row), in the order the hand draws them.
    std::map<std::string, std::vector<Vec2Int>> m_figures;
    std::vector<Vec2Int> m_currentFigureCells;
    int CurrentStep = 0;
    bool IsActive = false;
    bool isCheckInput = false;

    [[nodiscard]] virtual TutorialScenario MyScenario() const = 0;
    virtual void InitFigures() = 0;
    /// The pointer is held while watched: the hand gets out of the way.
    virtual void OnMouseBtn();
    /// The pointer was let go while watched: the step is shown again.
    virtual void OnMouseBtnUp();
    /// Starts the tutorial, or removes it when it was finished before.
    virtual void StartOrDestroyTutorial();
    virtual void SetStep(int tutorialStep);
    virtual void EndTutorial();

    /// The finished flag in the store (read once, when the tutorial wakes).
    [[nodiscard]] bool IsEnd() const { return m_isEnd; }
    void SetIsEnd(bool value);
    /// The game is still in its tutorial: it is not finished (what the dealer, the aids, the
    /// timer and the HUD wait for).
    [[nodiscard]] bool IsUnfinished() const { return !m_isEnd && !IsDestroyed(); }
    /// The running tutorial of the scene, or nullptr.
    [[nodiscard]] static GameTutorialAbstract* Running();

    void SetNextStep() { SetStep(CurrentStep + 1); }
    [[nodiscard]] bool CompareCellWithCurrentFigure(Vec2Int cell) const;
    /// Every cell of `cells` wears `sprite` at `alfa` as its hint, blinking or still.
    void SetFigureBlinkOnGrid(const std::vector<Vec2Int>& cells, std::shared_ptr<Sprite> sprite,
                              float alfa);
    void SetFigureBlinkOnGrid(const std::vector<Vec2Int>& cells, std::shared_ptr<Sprite> sprite,
                              float alfa, bool animationState);
    /// The player's way out: finished for good, the game goes on as a normal one.
    void SkipTutorial();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

protected:
    /// Shows a figure step: its cells become the current ones, blink in the current figure's
    /// picture, and the hand goes along HandPath.
    void ShowFigure(const std::string& name);
    /// Where the hand goes for the current cells: through them all, each (column, row) taken
    /// as a world point.
    [[nodiscard]] virtual std::vector<Vec2> HandPath() const;
    /// The hint of the cells shown before goes away.
    void ClearShownCells();
    [[nodiscard]] HandTutorial* Hand();
    [[nodiscard]] static std::shared_ptr<Sprite> CurrentFigureSprite();

    std::vector<Vec2Int> m_shownCells;

private:
    void OnSetTutorialStep(int step, TutorialScenario scenario);
    bool m_isEnd = false;
    Ref<Figure> m_shownFigure;
};

} // namespace bv
