#pragma once
// The Korvid scene with chosen features opened before the game starts, driven by injected
// touches: figures dragged onto the board, the aids' buttons and overlays pressed where
// they are drawn.
#include "games/korvid/KorvidSceneFixture.h"

#include <string>
#include <utility>
#include <vector>

namespace bv::test
{

/// A feature of the Korvid game and the level it is opened at.
struct FeatureLevel
{
    std::string name;
    int level = 0;
};

class AidsSceneTest : public KorvidSceneTest
{
protected:
    void SetUp() override;
    /// Features opened before the scene loads; none by default.
    [[nodiscard]] virtual std::vector<FeatureLevel> OpenedFeatures() const { return {}; }
    /// Adds to the scene being built (after the Korvid objects).
    virtual void ExtendScene() {}

    /// Press and release at the middle of a UI widget (found by its object's name).
    static void ClickUi(const std::string& name);
    /// Press and release at a world point.
    static void TapWorld(Vec2 world);
    /// Drags the current figure so that its anchor block lands on `anchor`, then waits
    /// until the game takes moves again.
    static void MoveCurrentTo(Vec2Int anchor);

    /// The name of the figure in each slot ("" for an empty one): next, current, hold.
    [[nodiscard]] static std::vector<std::string> SlotNames();
    /// The message the popup shows, or "" when none is up.
    [[nodiscard]] static std::string ShownMessageKey();
};

} // namespace bv::test
