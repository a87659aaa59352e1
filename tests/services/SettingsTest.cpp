/*
 * Runs the same checks over each on/off setting: its default, its stored form, its event and how
 * its writes reach the store. A table ties a setting's key to its getter, setter and event, and
 * each test loops over it. A first read finds no key, answers on and writes 1; a setter stores 0
 * or 1 and then raises the event with the new value.
 */
#include "services/Settings.h"

#include "engine/KeyValueStore.h"
#include "foundation/EventManager.h"
#include "games/common/GameFixture.h"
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

struct SettingCase
{
    const char* key;
    bool (*get)();
    void (*set)(bool);
    Event<bool>* event;
};

// The order matters to the fresh install test, which expects the keys of later rows to be still
// unwritten.
const SettingCase kSettings[] = {
    {"Sounds", &Settings::SoundsOn, &Settings::SetSoundsOn, &EventManager::ChangeSoundsStateEvent},
    {"Music", &Settings::MusicOn, &Settings::SetMusicOn, &EventManager::ChangeMusicStateEvent},
    {"Hint", &Settings::ShowHint, &Settings::SetShowHint, &EventManager::ChangeHintStateEvent},
    {"Notifications", &Settings::NotificationsOn, &Settings::SetNotificationsOn,
     &EventManager::ChangeNotificationsStateEvent},
    {"Assistant", &Settings::Assistant, &Settings::SetAssistant,
     &EventManager::ChangeAssistantStateEvent},
};

class SettingsTest : public test::GameTest
{
};

TEST_F(SettingsTest, FreshInstallReadsOnAndWritesTheKey)
{
    KeyValueStore& store = KeyValueStore::Current();
    for (const SettingCase& setting : kSettings)
    {
        SCOPED_TRACE(setting.key);
        ASSERT_FALSE(store.HasKey(setting.key));
        EXPECT_TRUE(setting.get());
        EXPECT_TRUE(store.HasKey(setting.key));
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(store.GetInt(setting.key, -1), 1);
        // Only its own key was written.
        for (const SettingCase& other : kSettings)
        {
            // Compares positions in the table. Earlier rows have already been read and so have
            // their keys: at "Hint", only "Notifications" and "Assistant" must still be absent.
            if (&other > &setting)
            {
                EXPECT_FALSE(store.HasKey(other.key)) << other.key;
            }
        }
    }
}

TEST_F(SettingsTest, FirstReadsDefaultInTheBatchAndSettersWaitForTheDevice)
{
    auto owned = std::make_unique<test::WaitingSetsStore>();
    // Taken before ownership moves to KeyValueStore, to look into the installed store later.
    test::WaitingSetsStore& store = *owned;
    KeyValueStore::Install(std::move(owned));
    for (const SettingCase& setting : kSettings)
    {
        SCOPED_TRACE(setting.key);
        store.waited.clear();
        store.batched.clear();
        EXPECT_TRUE(setting.get());
        // The second read finds the key and writes nothing, so the batch below holds it once.
        EXPECT_TRUE(setting.get());
        EXPECT_TRUE(store.waited.empty());
        EXPECT_EQ(store.batched, std::vector<std::string>{setting.key});
        EXPECT_EQ(store.GetInt(setting.key, -1), 1);

        // The player's own choice is worth the wait: a kill must not take it back.
        setting.set(false);
        EXPECT_EQ(store.waited, std::vector<std::string>{setting.key});
        EXPECT_FALSE(setting.get());
    }
}

TEST_F(SettingsTest, SetterStoresThenAnnounces)
{
    KeyValueStore& store = KeyValueStore::Current();
    for (const SettingCase& setting : kSettings)
    {
        SCOPED_TRACE(setting.key);
        std::vector<bool> raised;
        std::optional<int> storedWhenRaised;
        EventToken token = setting.event->Subscribe(
            [&](bool on)
            {
                raised.push_back(on);
                // Read inside the handler, which shows that the value was stored before the event
                // was raised.
                storedWhenRaised = store.GetInt(setting.key, -1);
            });
        setting.set(false);
        EXPECT_EQ(store.GetInt(setting.key, -1), 0);
        EXPECT_FALSE(setting.get());
        EXPECT_EQ(storedWhenRaised, 0);
        setting.set(true);
        EXPECT_EQ(store.GetInt(setting.key, -1), 1);
        EXPECT_TRUE(setting.get());
        EXPECT_EQ(raised, (std::vector<bool>{false, true}));
        // The handler refers to locals of this loop pass, while the event lives on after it.
        setting.event->Unsubscribe(token);
    }
}

TEST_F(SettingsTest, EveryReadAsksTheStore)
{
    KeyValueStore& store = KeyValueStore::Current();
    for (const SettingCase& setting : kSettings)
    {
        SCOPED_TRACE(setting.key);
        EXPECT_TRUE(setting.get());
        // Written past the setter, so a getter that kept its own copy would still answer on.
        store.SetInt(setting.key, 0);
        EXPECT_FALSE(setting.get());
        // Any non-zero number is on.
        store.SetInt(setting.key, 7);
        EXPECT_TRUE(setting.get());
    }
}

} // namespace
} // namespace bv
