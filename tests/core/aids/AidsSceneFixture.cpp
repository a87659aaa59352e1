/*
 * Prepares the Korvid scene for tests of the player's aids and drives it through injected input.
 * Set-up runs in a fixed order: profile, feature levels, scene load, then waiting until the game
 * takes moves. The scene builder calls back into the running test so that it can add its own
 * objects. The other helpers turn widgets and world points into presses, or read the figure slots
 * and the popup as plain strings for comparison.
 */
#include "AidsSceneFixture.h"

#include "core/Figure.h"
#include "core/GameController.h"
#include "core/GameHeader.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "progression/Balance.h"
#include "progression/Feature.h"
#include "progression/User.h"
#include "scenes/KorvidScene.h"

// The Korvid scene's helpers are shared with its own tests rather than copied.
#include "games/korvid/KorvidSceneFixture.cpp"

namespace bv::test
{

namespace
{

std::string NameIn(const Ref<Figure>& slot)
{
    const Figure* figure = slot.Get();
    return figure ? figure->gameObject().Name() : std::string();
}

// The builder lambda captures nothing, so it reaches the test through this pointer. It is set just
// before the scene loads and cleared once the scene is ready.
AidsSceneTest* s_building = nullptr; // the test whose scene is being built

} // namespace

void AidsSceneTest::SetUp()
{
    GameTest::SetUp();
    // The profile installs where feature levels are kept; levels set before would be lost.
    (void)User::Instance();
    // Levels are set before the scene loads, so objects that read their feature while starting see
    // the chosen level.
    for (const FeatureLevel& f : OpenedFeatures())
    {
        Feature* feature =
            Balance::Instance().FindFeature(static_cast<int>(GameName::Korvid), f.name);
        ASSERT_NE(feature, nullptr) << f.name;
        feature->SetLevel(f.level);
    }
    s_building = this;
    SceneManager::Register("KorvidAids", static_cast<int>(GameName::Korvid),
                           [](Scene& scene)
                           {
                               // The Korvid objects come first, because ExtendScene overrides look
                               // some of them up by name.
                               BuildKorvidScene(scene);
                               if (s_building)
                                   s_building->ExtendScene();
                           });
    SceneManager::LoadScene("KorvidAids");
    StepFrames(1);
    WaitUntilReady();
    ASSERT_TRUE(IsReady());
    s_building = nullptr;
}

void AidsSceneTest::ClickUi(const std::string& name)
{
    const GameObject* object = GameObject::Find(name).Get();
    ASSERT_NE(object, nullptr) << name;
    const UIRect* rect = object->GetComponent<UIRect>();
    ASSERT_NE(rect, nullptr) << name;
    const Vec2 at = rect->ScreenRect().Center();
    // Press and release fall in separate frames, so the game sees the button go down in one and up
    // in the next.
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

void AidsSceneTest::TapWorld(Vec2 world)
{
    const Vec2 at = ScreenOf(world);
    Input::InjectPress(at);
    StepFrames(1);
    Input::InjectRelease(at);
    StepFrames(1);
}

void AidsSceneTest::MoveCurrentTo(Vec2Int anchor)
{
    Figure* current = GameController::CurrentFigure.Get();
    ASSERT_NE(current, nullptr);
    DragTo(*current, anchor);
    WaitUntilReady();
    // A move can put another figure into the slot, so the wait goes through the slots again and
    // not through the pointer taken before the drag.
    WaitAtRest(GameController::CurrentFigure);
    WaitAtRest(GameController::NextFigure);
}

std::vector<std::string> AidsSceneTest::SlotNames()
{
    return {NameIn(GameController::NextFigure), NameIn(GameController::CurrentFigure),
            NameIn(GameController::HoldFigure)};
}

std::string AidsSceneTest::ShownMessageKey()
{
    // A missing popup and a popup with nothing to show both read as an empty key.
    const bv::AidMessage* popUp = bv::AidMessage::instance.Get();
    if (!popUp || !popUp->Shown())
        return {};
    return popUp->Shown()->key;
}

} // namespace bv::test
