#include "core/CameraController.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "games/common/GameFixture.h"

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
        const Vec2 centre{(c.columns - 1) / 2.0f, (c.rows - 1) / 2.0f};
        const Vec2 onScreen = camera.WorldToScreenPoint(Vec3(centre));
        EXPECT_NEAR(onScreen.x, w / 2.0f, 0.5f);
        EXPECT_NEAR(onScreen.y, c.bottom * h + (1.0f - c.top - c.bottom) * h / 2.0f, 0.5f);

        const Rect visible = camera.WorldRect();
        EXPECT_TRUE(visible.Contains({-0.5f, -0.5f}));
        EXPECT_TRUE(visible.Contains({c.columns - 0.5f, c.rows - 0.5f}));
        DestroyImmediate(*object);
    }
}

} // namespace
} // namespace bv
