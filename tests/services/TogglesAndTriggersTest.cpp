/*
 * Runs the settings toggles, the vibration controller and the button click trigger inside the game
 * fixture. A UISwitcher reads an int from the key-value store on its first frame and carries the
 * state to its Toggle and Animator, and to the vibration controller when it is flagged for that.
 * The stored number has opposite senses: 1 means on for vibration but off for music and sounds.
 * Deleted rows reach the device through Grid::DeleteRowsEvent and the controller, and clicks reach
 * the tests through EventManager::ButtonClickEvent.
 */
#include "core/Grid.h"
#include "engine/Animator.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "games/common/GameFixture.h"
#include "services/OnButtonClickTrigger.h"
#include "services/UISwitcher.h"
#include "services/VibrationController.h"
#include "services/WaitingSetsStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

class TogglesTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        test::GameTest::SetUp();
        // The count lives in Device, not in the fixture, so it is cleared before each test to make
        // the expected totals absolute.
        Device::ResetVibrateCount();
        m_vibration =
            &GameObject::Create("VibrationController")->AddComponent<VibrationController>();
    }

    /// A toggle object with its switcher, as a settings screen has it; runs its first frame.
    static UISwitcher& AddSwitcher(const std::string& name, bool vibration)
    {
        Ref<GameObject> object = GameObject::Create(name);
        object->AddComponent<Toggle>();
        object->AddComponent<Animator>();
        auto& switcher = object->AddComponent<UISwitcher>();
        // These fields must be set before the frame below, because the switcher reads its stored
        // state on that frame. The music and sounds flags follow from the name, so "tgl_vibration"
        // gets neither.
        switcher.mySwitcher = object;
        switcher.isVibrationController = vibration;
        switcher.isMusicController = name == "tgl_music";
        switcher.isSoundsController = name == "tgl_sounds";
        StepFrames(1);
        return switcher;
    }

    // Returns what the Toggle shows and also checks that the Animator's "isOn" agrees, so a caller
    // that compares the result has tested both.
    static bool Shown(const UISwitcher& switcher)
    {
        GameObject& object = *switcher.mySwitcher;
        const bool toggle = object.GetComponent<Toggle>()->IsOn();
        EXPECT_EQ(object.GetComponent<Animator>()->GetBool("isOn"), toggle);
        return toggle;
    }

    // Points to a component owned by its game object, not by the fixture.
    VibrationController* m_vibration = nullptr;
};

TEST_F(TogglesTest, VibrationIsOffUntilSwitchedOn)
{
    EXPECT_EQ(VibrationController::instance.Get(), m_vibration);
    Grid::DeleteRowsEvent.SafeInvoke(2);
    m_vibration->Vibration();
    EXPECT_EQ(Device::VibrateCount(), 0);

    m_vibration->SetActiveVibration(true);
    // One vibration comes per event, whatever the number of rows: events for 1 and 3 rows make 2,
    // not 4.
    Grid::DeleteRowsEvent.SafeInvoke(1);
    Grid::DeleteRowsEvent.SafeInvoke(3);
    EXPECT_EQ(Device::VibrateCount(), 2);

    m_vibration->SetActiveVibration(false);
    Grid::DeleteRowsEvent.SafeInvoke(1);
    EXPECT_EQ(Device::VibrateCount(), 2);
}

TEST_F(TogglesTest, ASecondVibrationControllerInTheSceneGoes)
{
    Ref<GameObject> second = GameObject::Create("SecondVibration");
    second->AddComponent<VibrationController>();
    // The surplus controller is gone after a frame, while instance still names the first one,
    // which keeps reacting to deleted rows.
    StepFrames(1);
    EXPECT_FALSE(second.IsValid());
    EXPECT_EQ(VibrationController::instance.Get(), m_vibration);
    m_vibration->SetActiveVibration(true);
    Grid::DeleteRowsEvent.SafeInvoke(1);
    EXPECT_EQ(Device::VibrateCount(), 1);
}

// One stored value and the state a toggle must take from it; an empty stored means the key is
// absent, not 0.
struct SwitcherCase
{
    const char* name;
    bool vibration;
    std::optional<int> stored;
    bool expectedOn;
    int expectedStored; // after the toggle read it
};

// A missing key reads as 0 and is written back as 0, which leaves vibration off but music and
// sounds on. With 1 stored, "tgl_vibration" comes up on and "tgl_music" off.
const SwitcherCase kSwitchers[] = {
    {"tgl_vibration", true, std::nullopt, false, 0},
    {"tgl_vibration", true, 0, false, 0},
    {"tgl_vibration", true, 1, true, 1},
    {"tgl_music", false, std::nullopt, true, 0},
    {"tgl_music", false, 0, true, 0},
    {"tgl_music", false, 1, false, 1},
    {"tgl_sounds", false, std::nullopt, true, 0},
    {"tgl_sounds", false, 1, false, 1},
};

TEST_F(TogglesTest, ToggleReadsItsStoredState)
{
    KeyValueStore& store = KeyValueStore::Current();
    for (const SwitcherCase& c : kSwitchers)
    {
        SCOPED_TRACE(std::string(c.name) + " stored " +
                     (c.stored ? std::to_string(*c.stored) : "nothing"));
        // Rows share names, so the value left by the row before has to go first.
        store.DeleteKey(c.name);
        if (c.stored)
            store.SetInt(c.name, *c.stored);
        m_vibration->m_isOn = !c.expectedOn; // so that the toggle must set it
        UISwitcher& switcher = AddSwitcher(c.name, c.vibration);
        EXPECT_EQ(switcher.SwitcherState(), c.expectedOn);
        EXPECT_EQ(Shown(switcher), c.expectedOn);
        // The default of -1 tells a key that was never written from a stored 0.
        EXPECT_EQ(store.GetInt(c.name, -1), c.expectedStored);
        if (c.vibration)
            EXPECT_EQ(m_vibration->m_isOn, c.expectedOn);
        else
            EXPECT_EQ(m_vibration->m_isOn, !c.expectedOn);
        DestroyImmediate(switcher.gameObject());
    }
}

// One starting store and the number of batched writes the toggle's first frame may make: 1 when
// the key is missing, 0 when a value is already there.
struct StartWriteCase
{
    const char* name;
    bool vibration;
    std::optional<int> stored;
    size_t expectedBatched; // sets of the toggle's first frame that ride in the batch
};

// Every scene start reads a toggle back and sets it again; only a press may wait for the
// device, since a missing key and a written 0 read the same.
const StartWriteCase kStartWrites[] = {
    {"tgl_vibration", true, std::nullopt, 1},
    {"tgl_vibration", true, 0, 0},
    {"tgl_vibration", true, 1, 0},
    {"tgl_music", false, std::nullopt, 1},
    {"tgl_music", false, 0, 0},
    {"tgl_music", false, 1, 0},
};

TEST_F(TogglesTest, StartWritesNothingThatWaitsAndAPressWaitsOnce)
{
    for (const StartWriteCase& c : kStartWrites)
    {
        SCOPED_TRACE(std::string(c.name) + " stored " +
                     (c.stored ? std::to_string(*c.stored) : "nothing"));
        auto owned = std::make_unique<test::WaitingSetsStore>();
        // Taken before ownership moves into KeyValueStore. The store object itself stays put, so
        // the reference lasts until the next row installs another.
        test::WaitingSetsStore& store = *owned;
        KeyValueStore::Install(std::move(owned));
        if (c.stored)
            store.SetInt(c.name, *c.stored);
        // Seeding through SetInt was itself recorded as a waiting set, so it is dropped before the
        // toggle starts.
        store.waited.clear();

        UISwitcher& switcher = AddSwitcher(c.name, c.vibration);
        EXPECT_TRUE(store.waited.empty());
        EXPECT_EQ(store.batched.size(), c.expectedBatched);
        EXPECT_TRUE(store.HasKey(c.name));

        const int before = store.GetInt(c.name, -1);
        switcher.ChangeSwitcherState();
        EXPECT_EQ(store.waited, std::vector<std::string>{c.name});
        // A press flips the number between 0 and 1 for either sense: a before of 1 must become 0.
        // HasKey above has ruled out the -1 default.
        EXPECT_EQ(store.GetInt(c.name, -1), 1 - before);
        DestroyImmediate(switcher.gameObject());
    }
}

TEST_F(TogglesTest, NeverSwitchedVibrationToggleKeepsTheDeviceStill)
{
    AddSwitcher("tgl_vibration", true);
    Grid::DeleteRowsEvent.SafeInvoke(2);
    EXPECT_EQ(Device::VibrateCount(), 0);
}

TEST_F(TogglesTest, PressingTheVibrationToggleSwitchesVibration)
{
    UISwitcher& switcher = AddSwitcher("tgl_vibration", true);
    // The first press takes the missing key's 0 to 1 and lets one deletion vibrate; the second
    // takes it back to 0, so the count stays at 1.
    switcher.ChangeSwitcherState();
    EXPECT_TRUE(switcher.SwitcherState());
    EXPECT_TRUE(Shown(switcher));
    EXPECT_TRUE(switcher.mySwitcher->GetComponent<Animator>()->IsTriggerSet("Pressed"));
    EXPECT_EQ(KeyValueStore::Current().GetInt("tgl_vibration", -1), 1);
    Grid::DeleteRowsEvent.SafeInvoke(1);
    EXPECT_EQ(Device::VibrateCount(), 1);

    switcher.ChangeSwitcherState();
    EXPECT_FALSE(Shown(switcher));
    EXPECT_EQ(KeyValueStore::Current().GetInt("tgl_vibration", -1), 0);
    Grid::DeleteRowsEvent.SafeInvoke(1);
    EXPECT_EQ(Device::VibrateCount(), 1);
}

TEST_F(TogglesTest, PressingAnotherToggleStoresOneForOff)
{
    UISwitcher& switcher = AddSwitcher("tgl_music", false);
    ASSERT_TRUE(switcher.SwitcherState());
    switcher.ChangeSwitcherState();
    EXPECT_FALSE(Shown(switcher));
    EXPECT_EQ(KeyValueStore::Current().GetInt("tgl_music", -1), 1);
    // Only a toggle flagged for vibration may touch the controller.
    EXPECT_FALSE(m_vibration->m_isOn);

    // The next scene's toggle of the same name shows what the player left.
    DestroyImmediate(switcher.gameObject());
    EXPECT_FALSE(AddSwitcher("tgl_music", false).SwitcherState());
}

// Records the button passed with each click event, in order, so that tests can check both how
// often it was raised and for which button.
class ButtonClickTriggerTest : public test::GameTest
{
protected:
    void SetUp() override
    {
        test::GameTest::SetUp();
        m_token = EventManager::ButtonClickEvent.Subscribe([this](Button& button)
                                                           { m_clicked.push_back(&button); });
    }
    void TearDown() override
    {
        // The subscribed lambda captures this fixture, so it must be removed before the fixture is
        // destroyed, or a later click would call into a dead object.
        EventManager::ButtonClickEvent.Unsubscribe(m_token);
        test::GameTest::TearDown();
    }

    EventToken m_token;
    std::vector<Button*> m_clicked;
};

TEST_F(ButtonClickTriggerTest, EveryClickRaisesTheEventWithItsButton)
{
    Ref<GameObject> object = GameObject::Create("btn_play");
    Button& button = object->AddComponent<Button>();
    int ownClicks = 0;
    button.AddListener([&] { ++ownClicks; });
    object->AddComponent<OnButtonClickTrigger>();
    // No frame is stepped first: a trigger added after its Button works at once, and the button's
    // own listener still runs beside it.
    button.Click();
    button.Click();
    EXPECT_EQ(m_clicked, (std::vector<Button*>{&button, &button}));
    EXPECT_EQ(ownClicks, 2);
}

TEST_F(ButtonClickTriggerTest, TriggerAddedBeforeItsButtonFindsItOnTheFirstFrame)
{
    Ref<GameObject> object = GameObject::Create("btn_exit");
    auto& trigger = object->AddComponent<OnButtonClickTrigger>();
    Button& button = object->AddComponent<Button>();
    // When the trigger was added there was no Button to find, so it needs this frame to pick one
    // up before the click.
    StepFrames(1);
    EXPECT_EQ(trigger.GetButton(), &button);
    button.Click();
    EXPECT_EQ(m_clicked, std::vector<Button*>{&button});
}

TEST_F(ButtonClickTriggerTest, ACopiedButtonRaisesOnceForItself)
{
    Ref<GameObject> original = GameObject::Create("btn_original");
    original->AddComponent<Button>();
    original->AddComponent<OnButtonClickTrigger>();
    Ref<GameObject> copy = Instantiate(*original);
    Button* copied = copy->GetComponent<Button>();
    ASSERT_NE(copied, nullptr);
    copied->Click();
    // Exactly one entry, naming the copy: a trigger still tied to the original, or hooked up
    // twice, would change this list.
    EXPECT_EQ(m_clicked, std::vector<Button*>{copied});
}

} // namespace
} // namespace bv
