/*
 * Checks that the camera frames the board, first by arithmetic and then in the real games. The
 * first test sets the paddings of a lone CameraController, calls CalculateCamera itself and
 * compares the result with positions worked out by hand. The second loads each game's scene, waits
 * for the game to start, then resizes the window while it runs and requires every drawn sprite to
 * lie inside the camera's world rectangle. WorldBoundsOf supplies the sprite rectangles for that.
 */
#include "core/CameraController.h"

#include "core/GameController.h"
#include "core/GameInitializer.h"
#include "core/Grid.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/SpriteRenderer.h"
#include "games/common/GameFixture.h"
#include "scenes/DravikScene.h"
#include "scenes/KorvidScene.h"
#include "scenes/LantoroScene.h"
#include "scenes/MurrelScene.h"
#include "scenes/OstrelScene.h"
#include "scenes/ZibbaScene.h"

#include <cmath>
#include <string>

namespace bv
{
namespace
{

class CameraControllerTest : public test::GameTest
{
};

TEST_F(CameraControllerTest, BoardCentreSitsMidBandAndTheWholeBoardShows)
{
    const struct
    {
        int columns, rows;
        float top, bottom, side;
    } cases[] = {
        {8, 10, 0.2f, 0.2f, 1.0f},
        {10, 10, 0.25f, 0.15f, 0.5f},
        {9, 11, 0.1f, 0.3f, 2.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.columns << "x" << c.rows);
        Ref<GameObject> object = GameObject::Create("Main Camera");
        Camera& camera = object->AddComponent<Camera>();
        auto& fit = object->AddComponent<CameraController>();
        fit.m_gridColumns = c.columns;
        fit.m_gridRows = c.rows;
        fit.m_topPadding = c.top;
        fit.m_bottomPadding = c.bottom;
        fit.m_sidePadding = c.side;
        fit.CalculateCamera();

        const float h = static_cast<float>(Screen::Height());
        const float w = static_cast<float>(Screen::Width());
        // Cells are centred on whole coordinates: 8 columns lie at x 0 to 7, so the middle is 3.5.
        const Vec2 centre{(c.columns - 1) / 2.0f, (c.rows - 1) / 2.0f};
        const Vec2 onScreen = camera.WorldToScreenPoint(Vec3(centre));
        EXPECT_NEAR(onScreen.x, w / 2.0f, 0.5f);
        // Top and bottom paddings are shares of the window height, and the board's centre belongs
        // in the middle of what they leave. For 0.25 and 0.15 that is 0.15 + 0.6 / 2 = 0.45 of the
        // height.
        EXPECT_NEAR(onScreen.y, c.bottom * h + (1.0f - c.top - c.bottom) * h / 2.0f, 0.5f);

        // The outer cells reach half a unit beyond their centres, so the board's corners are
        // tested, not the corner cells' middles.
        const Rect visible = camera.WorldRect();
        EXPECT_TRUE(visible.Contains({-0.5f, -0.5f}));
        EXPECT_TRUE(visible.Contains({c.columns - 0.5f, c.rows - 0.5f}));
        // Removed at once, so the next case does not start with this camera still in the scene.
        DestroyImmediate(*object);
    }
}

/// Where a sprite lies in the world; a turned one counts with the circle around it.
Rect WorldBoundsOf(const SpriteRenderer& renderer)
{
    const Transform& t = renderer.transform();
    const Vec2 scale = t.LossyScale();
    const Vec2 size = renderer.DrawSize();
    // A mirrored sprite has a negative scale; without the absolute value its size would be
    // negative too.
    Vec2 half{std::abs(size.x * scale.x) / 2.0f, std::abs(size.y * scale.y) / 2.0f};
    // Turns of 0, 180 or 360 degrees leave the box as it is. Any other turn, even 90, takes the
    // circle: a 2 by 1 sprite has halves 1 and 0.5 and gets about 1.12 both ways.
    if (std::fmod(std::abs(t.Rotation()), 180.0f) > 0.01f)
        half.x = half.y = std::hypot(half.x, half.y);
    const Vec2 centre = t.Position().XY();
    return {centre.x - half.x, centre.y - half.y, 2.0f * half.x, 2.0f * half.y};
}

TEST_F(CameraControllerTest, EveryGameShowsItsBoardAndSlotsWholeOnAnyWindow)
{
    struct Game
    {
        const char* scene;
        void (*registerScene)();
    };
    const Game games[] = {
        {"Korvid", RegisterKorvidScene}, {"Zibba", RegisterZibbaScene},
        {"Dravik", RegisterDravikScene}, {"Lantoro", RegisterLantoroScene},
        {"Ostrel", RegisterOstrelScene}, {"Murrel", RegisterMurrelScene},
    };
    // From a tall phone held upright (9:21) over a square to a wide landscape window, as
    // the window is resized while the game runs.
    const Vec2Int screens[] = {{360, 840},  {540, 960},  {400, 960},  {900, 900},
                               {1024, 768}, {1280, 720}, {1920, 800}, {300, 1000}};
    for (const Game& game : games)
    {
        SCOPED_TRACE(game.scene);
        // The previous game left the window at the last size of the list, so each game is loaded
        // at the same size again.
        Screen::SetSize(540, 960);
        game.registerScene();
        SceneManager::LoadScene(game.scene);
        for (int frame = 0; frame < 900 && !GameInitializer::IsRunningGameStarted(); ++frame)
            StepFrames(1);
        ASSERT_TRUE(GameInitializer::IsRunningGameStarted());
        StepFrames(60); // the first figures come to rest in their slots

        for (const Vec2Int screen : screens)
        {
            SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
            Screen::SetSize(screen.x, screen.y);
            // The camera gets two frames to follow the new size before its rectangle is read.
            StepFrames(2);
            const Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            const Rect visible = camera->WorldRect();
            int checked = 0;
            for (const SpriteRenderer* renderer : SpriteRenderer::All())
            {
                if (!renderer->sprite || !renderer->IsActiveAndEnabled())
                    continue;
                const Rect bounds = WorldBoundsOf(*renderer);
                ++checked;
                // Both rectangles lie along the axes, so two opposite corners inside mean the
                // whole sprite is inside.
                EXPECT_TRUE(visible.Contains({bounds.x, bounds.y}) &&
                            visible.Contains({bounds.x + bounds.width, bounds.y + bounds.height}))
                    << renderer->gameObject().Name() << " at (" << bounds.x << ", " << bounds.y
                    << ") size " << bounds.width << " x " << bounds.height << " outside ("
                    << visible.x << ", " << visible.y << ") size " << visible.width << " x "
                    << visible.height;
            }
            // The board's cells and the dealt figures are among what was looked at.
            EXPECT_GT(checked, Grid::instance->Rows() * Grid::instance->Columns());
        }
    }
}

} // namespace
} // namespace bv
