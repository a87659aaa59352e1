/*
 * Brings a test into the real main menu scene and lets it act and look there by object name. SetUp
 * prepares the profile and redirects opened addresses, EnterMenu loads the scene and waits, and
 * the helpers then click, tap and read what the scene holds at that moment. The queries run no
 * frames, so a test steps them itself, or uses StepUntilOpened, when a change takes time.
 */
#include "MenuFixture.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ui/Widgets.h"
#include "hud/DlgAbstract.h"
#include "hud/PopUpText.h"
#include "menus/TasksBox_OpenScene.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "scenes/MainMenuScene.h"
#include "services/SceneLoader.h"
#include "startup/Initializer.h"

#include <gtest/gtest.h>

namespace bv::test
{

void MenuTest::SetUp()
{
    Log::SetEcho(false);
    Balance::Shutdown();
    Balance::FollowEngineDataDirectory();
    GameTest::SetUp();
    RegisterMainMenuScene();
    s_urlOpens = true;
    // The opener captures nothing and reads the static on each call, so a test may change
    // s_urlOpens after SetUp and the next address gets the new answer.
    Device::SetUrlOpener([](const std::string&) { return s_urlOpens; });
    (void)Device::TakeOpenedUrls();
    (void)User::Instance();
}

void MenuTest::TearDown()
{
    Device::SetUrlOpener(nullptr);
    (void)Device::TakeOpenedUrls();
    Device::ResetQuitRequest();
    GameTest::TearDown();
    Log::SetEcho(true);
}

void MenuTest::EnterMenu()
{
    SceneManager::LoadScene(SceneLoader::kMainMenuScene);
    StepFrames(1);
    for (int frame = 0; frame < 600; ++frame)
    {
        const Ref<GameObject> object = GameObject::Find("MainMenu");
        const Initializer* entry = object ? object->GetComponent<Initializer>() : nullptr;
        if (entry && entry->IsDone())
            return;
        StepFrames(1);
    }
    // FAIL returns from this helper only; the calling test goes on unless it checks for the
    // failure.
    FAIL() << "the menu's entry did not end";
}

void MenuTest::ReachLevel(int level)
{
    User& user = User::Instance();
    while (user.CurrentLevel().levelValue < level)
    {
        // Gives exactly what is missing: with 100 required and 30 held, the change is 70. The
        // assert below also ends the loop if a level cannot be gained.
        user.ChangeExperience(user.NextLevel().expRequired - User::Experience());
        ASSERT_TRUE(user.CanLevelUp());
        user.LevelUp();
    }
}

// Looks only at direct children of the button, then at direct children of the badge for its Text.
// The bracketed results keep a missing button or badge apart from a hidden badge, which gives "".
std::string MenuTest::BadgeOf(const std::string& button)
{
    const Ref<GameObject> object = GameObject::Find(button);
    if (!object)
        return "<no button>";
    for (Transform* child : object->transform().Children())
    {
        GameObject& badge = child->gameObject();
        if (badge.Name() != "img_badge")
            continue;
        if (!badge.ActiveInHierarchy())
            return "";
        for (Transform* inner : badge.transform().Children())
            if (const Text* text = inner->gameObject().GetComponent<Text>())
                return text->text;
    }
    return "<no badge>";
}

void MenuTest::Click(const std::string& button)
{
    Button* found = EventSystem::FindButton(button);
    ASSERT_NE(found, nullptr) << "no active button " << button;
    found->Click();
}

bool MenuTest::IsOpen(const std::string& dialog)
{
    const Ref<GameObject> object = GameObject::Find(dialog);
    const DlgAbstract* d = object ? object->GetComponent<DlgAbstract>() : nullptr;
    return d && d->IsOpened();
}

bool MenuTest::StepUntilOpened(const std::string& dialog)
{
    for (int frame = 0; frame < 120; ++frame)
    {
        const Ref<GameObject> object = GameObject::Find(dialog);
        const DlgAbstract* d = object ? object->GetComponent<DlgAbstract>() : nullptr;
        // IsOpened alone can hold before the opening has finished, which is why IsOpen may answer
        // true earlier than this does.
        if (d && d->IsOpened() && d->HasBeenOpened())
            return true;
        StepFrames(1);
    }
    return false;
}

bool MenuTest::IsShown(const std::string& object)
{
    const Ref<GameObject> found = GameObject::Find(object);
    return found && found->ActiveInHierarchy();
}

std::string MenuTest::TextOf(const std::string& object)
{
    const Ref<GameObject> found = GameObject::Find(object);
    const Text* text = found ? found->GetComponent<Text>() : nullptr;
    return text ? text->text : "<none>";
}

std::string MenuTest::ShortMessage()
{
    const PopUpText* popUp = PopUpText::instance.Get();
    // Seen, not only switched on: nothing above it may hide it.
    if (!popUp || !popUp->m_text || !popUp->m_panel || !popUp->m_panel->ActiveInHierarchy())
        return {};
    return popUp->m_text->text;
}

bool MenuTest::TakeHandOut()
{
    const Vec2 anywhere{20.0f, 20.0f};
    // Each round runs 1 + 9 = 10 frames, so 60 rounds make 600 frames. Press and release fall into
    // different frames so that each is seen by a frame of its own.
    for (int tap = 0; tap < 60; ++tap)
    {
        const TasksBox_OpenScene* handOut = TasksBox_OpenScene::instance.Get();
        if (!handOut || !handOut->IsOpen)
            return true;
        Input::InjectPress(anywhere);
        StepFrames(1);
        Input::InjectRelease(anywhere);
        StepFrames(9);
    }
    return false;
}

std::vector<std::string> MenuTest::OpenedUrls()
{
    return Device::TakeOpenedUrls();
}

void MenuTest::CatchClipboard()
{
    Device::SetClipboardWriter(
        [this](const std::string& text)
        {
            // The text is kept even when the answer is false, so a test can see what a refused
            // write tried to store.
            m_clipboard = text;
            return m_clipboardTakes;
        });
}

} // namespace bv::test
