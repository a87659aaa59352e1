#include "services/Settings.h"

#include "engine/KeyValueStore.h"
#include "foundation/EventManager.h"

namespace bv
{

bool Settings::Read(const std::string& key)
{
    KeyValueStore& store = KeyValueStore::Current();
    // A fresh installation has every switch on, and says so in the store from then on. The
    // default goes in the store's batch: a kill before its commit leaves the key missing,
    // which reads as on all the same, so it need not wait for the device.
    if (!store.HasKey(key))
        store.SetIntBatched(key, 1);
    return store.GetInt(key, 1) != 0;
}

void Settings::Write(const std::string& key, bool on)
{
    KeyValueStore::Current().SetInt(key, on ? 1 : 0);
}

bool Settings::SoundsOn()
{
    return Read(kSoundsKey);
}

void Settings::SetSoundsOn(bool on)
{
    Write(kSoundsKey, on);
    DelegateExtensions::SafeInvoke(EventManager::ChangeSoundsStateEvent, on);
}

bool Settings::MusicOn()
{
    return Read(kMusicKey);
}

void Settings::SetMusicOn(bool on)
{
    Write(kMusicKey, on);
    DelegateExtensions::SafeInvoke(EventManager::ChangeMusicStateEvent, on);
}

bool Settings::ShowHint()
{
    return Read(kHintKey);
}

void Settings::SetShowHint(bool on)
{
    Write(kHintKey, on);
    DelegateExtensions::SafeInvoke(EventManager::ChangeHintStateEvent, on);
}

bool Settings::NotificationsOn()
{
    return Read(kNotificationsKey);
}

void Settings::SetNotificationsOn(bool on)
{
    Write(kNotificationsKey, on);
    DelegateExtensions::SafeInvoke(EventManager::ChangeNotificationsStateEvent, on);
}

bool Settings::Assistant()
{
    return Read(kAssistantKey);
}

void Settings::SetAssistant(bool on)
{
    Write(kAssistantKey, on);
    DelegateExtensions::SafeInvoke(EventManager::ChangeAssistantStateEvent, on);
}

bool Settings::AnalyticsOn()
{
    return Read(kAnalyticsKey);
}

void Settings::SetAnalyticsOn(bool on)
{
    Write(kAnalyticsKey, on);
}

} // namespace bv
