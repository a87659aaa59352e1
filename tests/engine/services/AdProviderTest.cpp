// The advert platform stand-in: a load takes its time and one request at a time; a show
// without a loaded advert, a second advert while one is up, and a presenter that cannot draw
// all fail to display; every consent flow calls back once, with the reason when it fails.
#include "engine/AdProvider.h"

#include "engine/KeyValueStore.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace bv::test
{
namespace
{

// Runs the static AdProvider through stepped time, with a presenter whose behaviour the tests
// steer. Start installs the presenter, initializes the platform and steps just past its start-up
// time, so a test can load straight afterwards. The presenter reads m_draws at each call, and
// m_answer holds the consent form's reply function until the test calls it. Since the provider's
// state outlives a single case, the table tests shut it down before starting the next one.
class AdProviderTest : public EngineTest
{
protected:
    // The half-second load lets a test stop at 0.3 s, before it is done, and at 0.6 s, after. The
    // region is one of the consent regions, so a consent form applies unless a test changes it.
    static AdProviderSettings Fast()
    {
        AdProviderSettings settings;
        settings.initSeconds = 0.1f;
        settings.loadSeconds = 0.5f;
        settings.seed = 3;
        settings.region = "DE";
        settings.consentRegions = {"DE"};
        return settings;
    }
    /// A platform started under `settings` whose presenter draws while `m_draws`.
    void Start(const AdProviderSettings& settings)
    {
        AdProvider::SetPresenter({.present = [this](AdKind, bool) { return m_draws; },
                                  .presentConsent =
                                      [this](std::function<void(bool)> answer)
                                  {
                                      // Kept even when the form is then reported as not drawn, so
                                      // a filled m_answer alone does not mean a form is up.
                                      m_answer = std::move(answer);
                                      return m_draws;
                                  }});
        AdProvider::Initialize(settings);
        StepSeconds(settings.initSeconds + 0.05);
        ASSERT_TRUE(AdProvider::IsInitialized());
    }

    bool m_draws = true;
    std::function<void(bool)> m_answer;
};

TEST_F(AdProviderTest, ALoadTakesItsTimeAndASecondRequestMeanwhileIsIgnored)
{
    Start(Fast());
    int loaded = 0;
    // Ends with the scope; the counter is declared first because the callback refers to it.
    ScopedSubscription watch(AdProvider::Callbacks(AdKind::Interstitial).OnAdLoaded,
                             [&loaded](const std::string&) { ++loaded; });
    AdProvider::Load(AdKind::Interstitial, "a");
    StepSeconds(0.3);
    AdProvider::Load(AdKind::Interstitial, "a");
    EXPECT_FALSE(AdProvider::IsLoaded(AdKind::Interstitial));
    // Now 0.6 s after the first request but 0.3 s after the second: a second request that
    // restarted the load would leave it unfinished here.
    StepSeconds(0.3);
    EXPECT_TRUE(AdProvider::IsLoaded(AdKind::Interstitial));
    EXPECT_FALSE(AdProvider::IsLoaded(AdKind::Rewarded));
    // Gives a queued second load time to finish, which would raise the count to 2.
    StepSeconds(1.0);
    EXPECT_EQ(loaded, 1);
}

TEST_F(AdProviderTest, ShowsThatCannotGoOnScreenFailToDisplay)
{
    struct Case
    {
        const char* name;
        bool loadFirst;
        bool otherUp;
        bool draws;
    };
    const Case cases[] = {
        {"nothing loaded", false, false, true},
        {"another advert up", true, true, true},
        {"nothing to draw it", true, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdProvider::Shutdown();
        // Set back before starting, since the previous case may have left it false.
        m_draws = true;
        Start(Fast());
        std::vector<std::string> failures;
        int displayed = 0;
        AdCallbacks& callbacks = AdProvider::Callbacks(AdKind::Rewarded);
        ScopedSubscription failed(callbacks.OnAdDisplayFailed,
                                  [&failures](const std::string&, const std::string& error)
                                  { failures.push_back(error); });
        ScopedSubscription shown(callbacks.OnAdDisplayed,
                                 [&displayed](const std::string&) { ++displayed; });
        // The other advert is an interstitial while the subscriptions watch rewarded ones, so its
        // display is not counted.
        if (c.otherUp)
        {
            AdProvider::Load(AdKind::Interstitial, "i");
            StepSeconds(0.6);
            AdProvider::Show(AdKind::Interstitial, "i");
            ASSERT_TRUE(AdProvider::IsShowing(AdKind::Interstitial));
        }
        if (c.loadFirst)
        {
            AdProvider::Load(AdKind::Rewarded, "r");
            StepSeconds(0.6);
        }
        // Changed only after loading, so the failure can come from the show alone.
        m_draws = c.draws;
        AdProvider::Show(AdKind::Rewarded, "r");
        EXPECT_EQ(displayed, 0);
        // No time is stepped after Show: the failure must be reported by the time it returns, and
        // once.
        EXPECT_EQ(failures.size(), 1u);
        EXPECT_FALSE(AdProvider::IsShowing(AdKind::Rewarded));
    }
}

TEST_F(AdProviderTest, EveryConsentFlowCallsBackOnceWithTheReasonItFailed)
{
    struct Case
    {
        const char* name;
        const char* region;
        bool started;
        bool draws;
        bool fails;
    };
    const Case cases[] = {
        {"answered", "DE", true, true, false},
        {"not a consent region", "US", true, true, true},
        {"platform not started", "DE", false, true, true},
        {"no form to show", "DE", true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AdProvider::Shutdown();
        // A reply function left from the previous case would otherwise be called below for a flow
        // that is over.
        m_answer = nullptr;
        m_draws = c.draws;
        AdProviderSettings settings = Fast();
        settings.region = c.region;
        // When skipped, the platform stays shut down, and the flow must still call back.
        if (c.started)
            Start(settings);
        int calls = 0;
        std::optional<std::string> error;
        AdProvider::ShowConsentFlow(
            [&](std::optional<std::string> e)
            {
                ++calls;
                error = std::move(e);
            });
        // Outside the consent regions no form is presented and m_answer stays empty; without a
        // drawn form there is nobody to answer.
        if (m_answer && c.draws)
            m_answer(true);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(error.has_value(), c.fails);
        // Consent has a value only once it was answered; a failed flow leaves it unknown, not
        // refused.
        EXPECT_EQ(AdProvider::HasUserConsent().has_value(), !c.fails);
        // Clears what the answered case saved, as the cases after it expect no consent value.
        KeyValueStore::Current().DeleteAll();
    }
}

} // namespace
} // namespace bv::test
