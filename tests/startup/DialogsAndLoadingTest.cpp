// The dialog stack with the scene's backdrop, the loading overlay and the scene loader.
#include "StartUpFixture.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/DlgAbstract.h"
#include "scenes/MenuBuilding.h"
#include "services/LoadingScreen.h"
#include "services/SceneLoader.h"
#include "services/SplashScreen.h"
#include "startup/Initializer.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{
namespace
{

// Builds a small scene with three bare dialogs and a loading screen, then opens, closes and leaves
// them while reading back the state they share. The single SplashScreen is followed through its
// parent in the transform tree and its own canvas, the open dialogs through the static list in
// DlgAbstract, and the closing of the last one through a counter fed by AllDlgsClosedEvent. SetUp
// registers the scene before loading it and subscribes only afterwards, so the counter starts with
// the test's own actions.
class DialogsAndLoadingTest : public StartUpTest
{
protected:
    void SetUp() override
    {
        StartUpTest::SetUp();
        SceneManager::Register(
            "Dialogs", 200,
            [](Scene&)
            {
                Ref<GameObject> layer = AddDialogsLayer(true);
                for (const char* name : {"DlgFirst", "DlgSecond", "DlgThird"})
                    AddDialogPanel(name, &layer->transform(), {}).root->AddComponent<DlgAbstract>();
                AddLoadingScreen();
                AddLoadingScreen(); // a second one removes itself
            });
        SceneManager::LoadScene("Dialogs");
        StepFrames(2);
        m_allClosed = EventManager::AllDlgsClosedEvent.Subscribe([this] { ++m_allClosedCount; });
    }
    void TearDown() override
    {
        // The callback captures this, so it has to go before the fixture does, or a later event
        // would write to a destroyed object.
        EventManager::AllDlgsClosedEvent.Unsubscribe(m_allClosed);
        StartUpTest::TearDown();
    }

    static DlgAbstract& Dialog(const std::string& name)
    {
        // Hidden dialogs are not found by name; their layer's children are.
        const Ref<GameObject> layer = GameObject::Find("Dialogs");
        for (const Transform* child : layer->transform().Children())
            if (child->gameObject().Name() == name)
                return *child->gameObject().GetComponent<DlgAbstract>();
        // The caller gets a reference and cannot test for null, so an unknown name throws, which
        // gtest reports as a failure of that test.
        throw std::runtime_error("no dialog " + name);
    }
    static SplashScreen& Shade() { return *SplashScreen::instance.Get(); }
    static bool ShadeDrawsOnItsOwn() { return Shade().m_canvas->Enabled(); }
    static std::string ShadeParent() { return Shade().transform().Parent()->gameObject().Name(); }

    int m_allClosedCount = 0;

private:
    EventToken m_allClosed;
};

TEST_F(DialogsAndLoadingTest, TheBackdropLiesUnderTheTopDialog)
{
    EXPECT_FALSE(Shade().IsShadowOn());
    Dialog("DlgFirst").OpenDlg();
    EXPECT_TRUE(Shade().IsShadowOn());
    EXPECT_EQ(ShadeParent(), "Dialogs");
    EXPECT_TRUE(ShadeDrawsOnItsOwn());

    Dialog("DlgSecond").OpenDlg();
    // With one dialog open the shade hangs in the layer and draws through its own canvas. With two
    // it hangs in the lower dialog with that canvas off, and closing the upper one reverses both
    // changes.
    EXPECT_EQ(ShadeParent(), "DlgFirst");
    EXPECT_FALSE(ShadeDrawsOnItsOwn());
    EXPECT_EQ(DlgAbstract::ActiveScreens().size(), 2u);

    Dialog("DlgSecond").CloseDlg();
    EXPECT_EQ(ShadeParent(), "Dialogs");
    EXPECT_TRUE(ShadeDrawsOnItsOwn());
    EXPECT_TRUE(Shade().IsShadowOn());
    EXPECT_TRUE(DlgAbstract::IsAnyDlgOpen());
    // DlgFirst is still open, so closing DlgSecond must not raise the event.
    EXPECT_EQ(m_allClosedCount, 0);

    DlgAbstract::CloseLastDlg();
    EXPECT_FALSE(Shade().IsShadowOn());
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    EXPECT_FALSE(Dialog("DlgFirst").gameObject().ActiveSelf());
    EXPECT_EQ(m_allClosedCount, 1);
}

TEST_F(DialogsAndLoadingTest, CloseAllClosesEveryDialogAndALeftSceneHoldsNothingOpen)
{
    for (const char* name : {"DlgFirst", "DlgSecond", "DlgThird"})
        Dialog(name).OpenDlg();
    DlgAbstract::CloseAllScreens();
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
    for (const char* name : {"DlgFirst", "DlgSecond", "DlgThird"})
        EXPECT_FALSE(Dialog(name).IsOpened()) << name;
    // Three dialogs closed in one call raise the event once, not three times.
    EXPECT_EQ(m_allClosedCount, 1);

    // Left open on purpose: the scene change, not a CloseDlg, has to empty the list of open
    // dialogs.
    Dialog("DlgFirst").OpenDlg();
    SceneManager::LoadScene("Test");
    StepFrames(2);
    EXPECT_FALSE(DlgAbstract::IsAnyDlgOpen());
}

TEST_F(DialogsAndLoadingTest, LoadingShowsTheSceneOwnOverlayUntilTheNextSceneReplacesIt)
{
    ASSERT_TRUE(LoadingScreen::instance.IsValid());
    const LoadingScreen* screen = LoadingScreen::instance.Get();
    // The scene builder adds two loading screens, and the one found by name must be the one that
    // instance holds.
    EXPECT_EQ(GameObject::Find("LoadingScreen")->GetComponent<LoadingScreen>(), screen);
    EXPECT_FALSE(screen->IsOpen());
    SceneLoader::LoadMainMenu(2);
    // Checked before any frame is stepped, so the overlay has to open within the LoadMainMenu
    // call. The pointer belongs to the Dialogs scene and is not used after the change; the menu's
    // screen is reached through instance.
    EXPECT_TRUE(screen->IsOpen());
    EXPECT_EQ(SceneLoader::FirstOpenedTabIndex, 2);
    ASSERT_TRUE(StepUntilScene(SceneLoader::kMainMenuScene));
    ASSERT_TRUE(LoadingScreen::instance.IsValid());
    EXPECT_FALSE(LoadingScreen::instance->IsOpen());

    SceneLoader::RestartScene();
    EXPECT_TRUE(LoadingScreen::instance->IsOpen());
    // The scene name is the same before and after a restart, so waiting for it would prove
    // nothing; the overlay being closed again shows that the scene was rebuilt.
    StepFrames(2);
    EXPECT_EQ(SceneLoader::GetActiveScene().Name(), SceneLoader::kMainMenuScene);
    EXPECT_FALSE(LoadingScreen::instance->IsOpen());
}

} // namespace
} // namespace bv::test
