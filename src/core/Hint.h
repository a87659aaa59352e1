#pragma once
// Shows where the current figure fits once the player has not touched the screen for a
// while: the board cells of the first place found light up with the figure's picture. Only
// in the tracing games, and only while the player's hint setting is on.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>
#include <vector>

namespace bv
{

class DrawFigure;
class Figure;
class Sprite;

class Hint : public Behaviour<Hint>
{
public:
    /// Store key of the player's hint setting (1 on, 0 off; on when missing).
    static constexpr const char* kSettingKey = "Hint";

    /// The scene's hint, empty when the scene has none.
    static inline Ref<Hint> instance;

    // Settings of the scene.
    float m_hintDelay = 4.0f;     // seconds without a press before the hint shows
    Ref<DrawFigure> m_drawFigure; // none: the scene's drawing input, found when enabled

    [[nodiscard]] bool IsHintPlaying() const { return m_isHintPlaying; }
    [[nodiscard]] const std::vector<Vec2>& AvaliableCells() const { return m_avaliableCells; }
    [[nodiscard]] Ref<Figure> TargetFigure() const { return m_targetFigure; }

    /// The hint without waiting out its delay (the hint key); it goes as the delay would.
    void ShowNow();

    void Awake() override;
    /// Switches itself off when the player turned hints off.
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnCloned(const CloneMap& map) override;

private:
    [[nodiscard]] bool CanShowHint() const;
    /// The current figure's first place, else the hold figure's.
    void FindPlace();
    void ShowMarkers();
    void HideMarkers();
    void OnChangePauseState(bool paused);

    float m_tapTime = 0.0f; // game time of the last press
    bool m_isHintPlaying = false;
    bool m_isPause = false;
    Ref<Figure> m_targetFigure;
    std::shared_ptr<Sprite> m_hintSprite;
    std::vector<Vec2> m_avaliableCells;
};

} // namespace bv
