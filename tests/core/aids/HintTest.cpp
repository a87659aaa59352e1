/*
 * Checks when the placement hint appears, what it marks and what hides it. Each test calls Start
 * with a stored setting, or none, which loads the scene with tracing input and a hint of known
 * delay. Time is then stepped to either side of the expected moment, so both too early and too
 * late would fail. The marked cells are checked against the figure's own place search and through
 * the animator state of the cell's marker.
 */
#include "AidsSceneFixture.h"

#include "core/DrawFigure.h"
#include "core/Figure.h"
#include "core/GameController.h"
#include "core/Grid.h"
#include "core/GridCell.h"
#include "core/Hint.h"
#include "core/HintEffectSquare.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyValueStore.h"
#include "engine/SpriteRenderer.h"

#include <gmock/gmock.h>

#include <optional>

namespace bv::test
{
namespace
{

// Short enough to step through, and every wait below is written as a multiple of it.
constexpr float kDelay = 1.0f;

/// The Korvid board with tracing input and a hint, the stored hint setting given.
class HintTest : public AidsSceneTest
{
protected:
    // Left empty on purpose: the scene must not load before the test body has chosen the stored
    // setting. Start runs the real set-up.
    void SetUp() override {}

    void Start(std::optional<int> hintSetting)
    {
        m_hintSetting = hintSetting;
        AidsSceneTest::SetUp();
    }

    void ExtendScene() override
    {
        // Written while the scene is being built, before the Hint component exists. With no value
        // the key is left alone, so the hint's own default applies.
        if (m_hintSetting)
            KeyValueStore::Current().SetInt(Hint::kSettingKey, *m_hintSetting);
        // Dragging is switched off so that DrawFigure is the one reading touches on the board.
        GameObject::Find("DragFigure")->SetActive(false);
        Ref<GameObject> draw =
            GameObject::Create("DrawFigure", &GameObject::Find("Inputs")->transform());
        draw->AddComponent<DrawFigure>();
        Ref<GameObject> hint = GameObject::Create("Hint");
        hint->AddComponent<Hint>().m_hintDelay = kDelay;
    }

    static Hint* TheHint() { return GameObject::Find("Hint")->GetComponent<Hint>(); }

    static std::string MarkerState(Vec2 cell)
    {
        const GridCell* c =
            Grid::instance->GetCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
        const Animator* animator = c->m_hintEffect->gameObject().GetComponent<Animator>();
        return animator->CurrentState();
    }

    /// A point off the board and off every widget.
    static Vec2 Aside() { return {5.0f, Screen::Height() * 0.5f}; }

    std::optional<int> m_hintSetting;
};

TEST_F(HintTest, ShowsAfterTwiceTheDelayFromTheStartAndOnTheCurrentFiguresPlace)
{
    Start(std::nullopt);
    Hint& hint = *TheHint();
    // Resuming at the start pushes the first hint a whole delay further.
    StepSeconds(kDelay * 1.5);
    // Nothing at 1.5 delays; one more delay makes 2.5, past the two that the first hint needs.
    EXPECT_FALSE(hint.IsHintPlaying());
    StepSeconds(kDelay);
    ASSERT_TRUE(hint.IsHintPlaying());

    Figure& current = *GameController::CurrentFigure;
    EXPECT_TRUE(hint.TargetFigure().Is(&current));
    const std::vector<Vec2> cells = hint.AvaliableCells();
    EXPECT_EQ(cells, current.GetAvaliablePlaceOnGrid());
    ASSERT_FALSE(cells.empty());
    for (Vec2 cell : cells)
    {
        const GridCell& c =
            *Grid::instance->GetCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
        EXPECT_EQ(c.m_hintEffect->gameObject().GetComponent<SpriteRenderer>()->sprite,
                  current.MySprite());
        // Both states count as showing, since the marker may still be in its opening clip or
        // already looping.
        EXPECT_THAT(MarkerState(cell), ::testing::AnyOf("HintOn", "HintLoop"));
    }
}

TEST_F(HintTest, APressHidesItAndItComesBackOnlyAfterTheDelay)
{
    Start(1);
    Hint& hint = *TheHint();
    StepSeconds(kDelay * 2.5);
    ASSERT_TRUE(hint.IsHintPlaying());
    // Copied while the hint plays, so the marker can still be found after the press hides it.
    const std::vector<Vec2> cells = hint.AvaliableCells();

    Input::InjectPress(Aside());
    StepFrames(1);
    EXPECT_FALSE(hint.IsHintPlaying());
    EXPECT_EQ(MarkerState(cells.front()), "HintOff");
    // Held for longer than the delay: still hidden.
    for (int i = 0; i < 90; ++i)
    {
        // Ninety frames are 1.5 seconds, longer than the one second delay, so a held touch must
        // keep holding the hint back.
        Input::InjectMove(Aside());
        StepFrames(1);
        ASSERT_FALSE(hint.IsHintPlaying()) << "frame " << i;
    }
    Input::InjectRelease(Aside());
    // The delay counts from the release: 0.8 of it is too early, and 0.4 more makes 1.2, which is
    // enough.
    StepSeconds(kDelay * 0.8);
    EXPECT_FALSE(hint.IsHintPlaying());
    StepSeconds(kDelay * 0.4);
    EXPECT_TRUE(hint.IsHintPlaying());
}

TEST_F(HintTest, PausingHidesItAndResumingWaitsTwiceTheDelay)
{
    Start(1);
    Hint& hint = *TheHint();
    StepSeconds(kDelay * 2.5);
    ASSERT_TRUE(hint.IsHintPlaying());

    GameController::instance->SetPause(true);
    // No frame is stepped in between, so the hint must hide inside the SetPause call itself.
    EXPECT_FALSE(hint.IsHintPlaying());
    StepSeconds(kDelay * 3);
    EXPECT_FALSE(hint.IsHintPlaying());
    GameController::instance->SetPause(false);
    // Time spent paused does not count. After resuming, 1.5 delays are too few and 2.5 are enough.
    StepSeconds(kDelay * 1.5);
    EXPECT_FALSE(hint.IsHintPlaying());
    StepSeconds(kDelay);
    EXPECT_TRUE(hint.IsHintPlaying());
}

TEST_F(HintTest, TurnedOffInTheSettingsItNeverShows)
{
    Start(0);
    StepSeconds(kDelay * 4);
    EXPECT_FALSE(TheHint()->IsHintPlaying());
    // The component is disabled as well, not just waiting; four delays are twice what a first hint
    // needs.
    EXPECT_FALSE(TheHint()->Enabled());
}

} // namespace
} // namespace bv::test
