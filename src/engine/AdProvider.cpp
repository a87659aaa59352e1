/*
 * Plays the part of an advert platform from one shared state with a slot per advert kind.
 * Initialize and Load only note a due time; Tick, driven by the clock object, compares it with
 * real time and raises the result. Show works at once: it uses up the loaded advert and hands the
 * drawing to the registered presenter, whose reports come back through the Report methods while
 * the slot is showing. The consent flow shares the screen with the adverts, so neither starts
 * while the other is up.
 */
#include "engine/AdProvider.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>
#include <random>
#include <utility>

namespace bv
{

namespace
{

constexpr const char* kConsentKey = "AdConsent";
constexpr const char* kClockObjectName = "AdProvider";

/// One kind's advert as the platform holds it.
struct Slot
{
    std::string adUnitId;
    bool loading = false;
    double readyAt = 0.0;
    bool loaded = false;
    bool showing = false;
};

struct ProviderState
{
    AdProviderSettings settings;
    std::string sdkKey;
    std::string userId;
    bool initializing = false;
    bool initialized = false;
    double initializedAt = 0.0;
    bool muted = false;
    bool consentFormUp = false;
    std::mt19937_64 generator;
    Slot slots[2];
    AdPresenter presenter;
};

ProviderState& State()
{
    static ProviderState s_state;
    return s_state;
}

AdCallbacks& CallbacksOf(AdKind kind)
{
    static AdCallbacks s_interstitial;
    static AdCallbacks s_rewarded;
    return kind == AdKind::Interstitial ? s_interstitial : s_rewarded;
}

Event<>& InitializedEvent()
{
    static Event<> s_initialized;
    return s_initialized;
}

Slot& SlotOf(AdKind kind)
{
    return State().slots[kind == AdKind::Interstitial ? 0 : 1];
}

const char* KindName(AdKind kind)
{
    return kind == AdKind::Interstitial ? "interstitial" : "rewarded";
}

/// True with probability `rate` (0 never draws, 1 always does).
bool Roll(float rate)
{
    // Both ends return without touching the generator, so a rate of 0 or 1 does not shift later
    // draws. At a rate of 0.25, a draw of 0.1 gives true and 0.25 itself gives false.
    if (rate <= 0.0f)
        return false;
    if (rate >= 1.0f)
        return true;
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    return share(State().generator) < rate;
}

/// Drives the clock: a hidden object kept across scene loads, made when first needed.
class AdProviderClock : public Behaviour<AdProviderClock>
{
public:
    void Update() override { AdProvider::Tick(Time::RealTime()); }
};

Ref<AdProviderClock> s_clock;

void EnsureClock()
{
    // Initialize and every accepted Load come through here, so an existing clock is reused.
    if (s_clock.IsValid())
        return;
    Ref<GameObject> object = GameObject::Create(kClockObjectName);
    object->DontDestroyOnLoad();
    s_clock = object->AddComponent<AdProviderClock>().RefAs<AdProviderClock>();
}

void FinishLoad(AdKind kind, Slot& slot)
{
    // Cleared before the callbacks, so a listener may call Load at once; with the flag still set,
    // that request would be ignored.
    slot.loading = false;
    const AdProviderSettings& settings = State().settings;
    // With a general rate of 0.1 and a rewarded rate of 0.4, rewarded loads fail at 0.4 and
    // interstitials at 0.1. An explicit rewarded rate of 0 counts as set; only an absent one falls
    // back.
    const float failRate = kind == AdKind::Rewarded
                               ? settings.rewardedLoadFailRate.value_or(settings.loadFailRate)
                               : settings.loadFailRate;
    if (Roll(failRate))
    {
        Log::Info("Adverts: {} load failed (no fill)", KindName(kind));
        CallbacksOf(kind).OnAdLoadFailed.SafeInvoke(slot.adUnitId, "No fill");
        return;
    }
    slot.loaded = true;
    CallbacksOf(kind).OnAdLoaded.SafeInvoke(slot.adUnitId);
}

} // namespace

void AdProvider::SetSdkKey(const std::string& key)
{
    // The key is a secret of the build: never written to the log.
    State().sdkKey = key;
}

void AdProvider::SetUserId(const std::string& userId)
{
    State().userId = userId;
}

const std::string& AdProvider::UserId()
{
    return State().userId;
}

void AdProvider::Initialize(const AdProviderSettings& settings)
{
    ProviderState& state = State();
    state.settings = settings;
    // A non-zero seed repeats the same rolls for the same sequence of calls.
    state.generator.seed(settings.seed != 0 ? settings.seed : std::random_device{}());
    if (state.sdkKey.empty())
        Log::Info("Adverts: initialising without an SDK key");
    // Initialising again closes the platform until the new wait is over, and loads asked for
    // meanwhile fail. Started at 10.0 with 0.3 seconds to wait, it opens on the first Tick at 10.3
    // or later.
    state.initialized = false;
    state.initializing = true;
    state.initializedAt = Time::RealTime() + settings.initSeconds;
    EnsureClock();
}

bool AdProvider::IsInitialized()
{
    return State().initialized;
}

Event<>& AdProvider::OnSdkInitialized()
{
    return InitializedEvent();
}

AdCallbacks& AdProvider::Callbacks(AdKind kind)
{
    return CallbacksOf(kind);
}

void AdProvider::Load(AdKind kind, const std::string& adUnitId)
{
    Slot& slot = SlotOf(kind);
    if (!State().initialized)
    {
        CallbacksOf(kind).OnAdLoadFailed.SafeInvoke(adUnitId, "Not initialised");
        return;
    }
    // The load under way keeps its own id, and the ignored request gets no callback.
    if (slot.loading)
        return;
    slot.adUnitId = adUnitId;
    // The old advert is given up at once, not when the new one arrives: until then Show fails, and
    // if the load fails the kind is left with nothing.
    slot.loaded = false;
    slot.loading = true;
    slot.readyAt = Time::RealTime() + State().settings.loadSeconds;
    EnsureClock();
}

void AdProvider::Show(AdKind kind, const std::string& adUnitId)
{
    ProviderState& state = State();
    Slot& slot = SlotOf(kind);
    AdCallbacks& callbacks = CallbacksOf(kind);
    const auto fail = [&](const char* error)
    {
        Log::Info("Adverts: {} failed to display ({})", KindName(kind), error);
        callbacks.OnAdDisplayFailed.SafeInvoke(adUnitId, error);
    };
    // A wrong id fails here without using up the advert that is loaded.
    if (!slot.loaded || slot.adUnitId != adUnitId)
        return fail("not loaded");
    // Checks both kinds, since they share one screen. This refusal also leaves the advert loaded,
    // so it can be shown later.
    if (SlotOf(AdKind::Interstitial).showing || SlotOf(AdKind::Rewarded).showing ||
        state.consentFormUp)
        return fail("another advert is on screen");
    // The advert is used up by the attempt, shown or not: a new one must be loaded.
    slot.loaded = false;
    if (Roll(state.settings.showFailRate))
        return fail("display error");
    // The presenter is tested before the call because calling an empty std::function throws.
    if (!state.presenter.present || !state.presenter.present(kind, state.muted))
        return fail("nothing to draw it");
    slot.showing = true;
    callbacks.OnAdDisplayed.SafeInvoke(adUnitId);
}

bool AdProvider::IsLoaded(AdKind kind)
{
    return SlotOf(kind).loaded;
}

bool AdProvider::IsShowing(AdKind kind)
{
    return SlotOf(kind).showing;
}

void AdProvider::SetMuted(bool muted)
{
    State().muted = muted;
}

bool AdProvider::IsMuted()
{
    return State().muted;
}

bool AdProvider::IsConsentRegion()
{
    const AdProviderSettings& settings = State().settings;
    // The match is exact, case included. With an empty list, as before Initialize, no region needs
    // consent.
    return std::find(settings.consentRegions.begin(), settings.consentRegions.end(),
                     settings.region) != settings.consentRegions.end();
}

std::optional<bool> AdProvider::HasUserConsent()
{
    const KeyValueStore& store = KeyValueStore::Current();
    // Tells "never answered" from a stored 0, which is a refusal. The answer lives in the store,
    // so Shutdown does not erase it.
    if (!store.HasKey(kConsentKey))
        return std::nullopt;
    return store.GetInt(kConsentKey) != 0;
}

void AdProvider::ShowConsentFlow(std::function<void(std::optional<std::string> error)> onDone)
{
    ProviderState& state = State();
    // Holds onDone by reference, which is enough because it runs only inside this call.
    const auto finish = [&onDone](std::optional<std::string> error)
    {
        if (error)
            Log::Info("Adverts: consent flow ended with an error: {}", *error);
        if (onDone)
            onDone(std::move(error));
    };
    if (!state.initialized)
        return finish("Not initialised");
    if (!IsConsentRegion())
        return finish("Consent is not required in this region");
    if (state.consentFormUp || SlotOf(AdKind::Interstitial).showing ||
        SlotOf(AdKind::Rewarded).showing)
        return finish("Another form is on screen");
    if (!state.presenter.presentConsent)
        return finish("No consent form");
    // Raised before the form is presented, because the form may answer during that call; set
    // afterwards, the flag would stay up with no form left to clear it.
    state.consentFormUp = true;
    // Takes its own copy of onDone, since the player may answer long after this function has
    // returned.
    auto answer = [onDone](bool consented)
    {
        State().consentFormUp = false;
        KeyValueStore::Current().SetInt(kConsentKey, consented ? 1 : 0);
        if (onDone)
            onDone(std::nullopt);
    };
    if (!state.presenter.presentConsent(std::move(answer)))
    {
        state.consentFormUp = false;
        finish("The consent form could not be shown");
    }
}

void AdProvider::SetPresenter(AdPresenter presenter)
{
    State().presenter = std::move(presenter);
}

void AdProvider::ReportClicked(AdKind kind)
{
    Slot& slot = SlotOf(kind);
    if (slot.showing)
        CallbacksOf(kind).OnAdClicked.SafeInvoke(slot.adUnitId);
}

void AdProvider::ReportRewardEarned()
{
    Slot& slot = SlotOf(AdKind::Rewarded);
    if (slot.showing)
        CallbacksOf(AdKind::Rewarded).OnAdReceivedReward.SafeInvoke(slot.adUnitId);
}

void AdProvider::ReportClosed(AdKind kind)
{
    Slot& slot = SlotOf(kind);
    // A repeated close is dropped, so listeners hear OnAdHidden once per show.
    if (!slot.showing)
        return;
    // Cleared before the callback, so that a listener showing the next advert is not refused
    // because of this one.
    slot.showing = false;
    CallbacksOf(kind).OnAdHidden.SafeInvoke(slot.adUnitId);
}

void AdProvider::Shutdown()
{
    // The callbacks and the initialised event live outside this state, so they are cleared
    // separately below.
    State() = ProviderState{};
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
    {
        AdCallbacks& callbacks = CallbacksOf(kind);
        callbacks.OnAdLoaded.Clear();
        callbacks.OnAdLoadFailed.Clear();
        callbacks.OnAdDisplayFailed.Clear();
        callbacks.OnAdDisplayed.Clear();
        callbacks.OnAdHidden.Clear();
        callbacks.OnAdClicked.Clear();
        callbacks.OnAdReceivedReward.Clear();
    }
    InitializedEvent().Clear();
    s_clock.Reset();
}

void AdProvider::Tick(double now)
{
    ProviderState& state = State();
    if (state.initializing && now >= state.initializedAt)
    {
        // Lowered before the event: a listener that calls Initialize again raises it anew, and
        // clearing it afterwards would cancel that second start.
        state.initializing = false;
        state.initialized = true;
        Log::Info("Adverts: platform initialised");
        InitializedEvent().SafeInvoke();
    }
    for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded})
    {
        Slot& slot = SlotOf(kind);
        // A load may finish later than its due time, but not earlier: asked for at 20.0 with 1.5
        // seconds to load, it ends on the first Tick at 21.5 or later.
        if (slot.loading && now >= slot.readyAt)
            FinishLoad(kind, slot);
    }
}

} // namespace bv
