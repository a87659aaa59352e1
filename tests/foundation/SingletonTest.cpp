// Run-wide services made on first use, and the per-scene single instance.
#include "engine/SceneManager.h"
#include "foundation/SingletonComponent.h"
#include "games/common/GameFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace bv::test
{

namespace
{

// Checks when services are created and initialised, by counting their InitData calls. Instance
// creates the object on first use and runs InitData until the base version has been reached;
// ForcedInit runs it again regardless. This service reaches the base at once, while LateService
// needs two tries. SceneUnique covers the other kind of single object, one that is claimed in
// Awake and released in OnDestroy. The counters are static, so the fixture sets them to zero
// before each test.
class CounterService : public SingletonComponent<CounterService>
{
public:
    static inline int s_initCalls = 0;
    void InitData() override
    {
        SingletonComponent::InitData();
        ++s_initCalls;
    }
};

/// Its data is not ready the first time: InitData returns before calling the base.
class LateService : public SingletonComponent<LateService>
{
public:
    static inline int s_initCalls = 0;
    void InitData() override
    {
        ++s_initCalls;
        // Returning before the base call leaves IsDataInited false, so the next Instance tries
        // again. The count goes 1 (returns), 2 (reaches the base) and then stays at 2.
        if (s_initCalls < 2)
            return;
        SingletonComponent::InitData();
    }
};

class SceneUnique : public Behaviour<SceneUnique>
{
public:
    // One reference for the class. The first component to wake takes it; a later one finds it
    // taken and has its own object destroyed.
    static inline Ref<SceneUnique> instance;
    void Awake() override { ClaimSceneInstance(instance, *this); }
    void OnDestroy() override { ReleaseSceneInstance(instance, *this); }
};

/// Root objects with this name in the scene that holds `object` (the kept objects' scene).
int CountRootsNamed(const GameObject& object, const std::string& name)
{
    int count = 0;
    for (const Ref<GameObject>& root : object.GetScene()->RootObjects())
        if (root->Name() == name)
            ++count;
    return count;
}

class SingletonTest : public GameTest
{
protected:
    void SetUp() override
    {
        // The base fixture must be set up first, as it prepares the game these tests run in.
        GameTest::SetUp();
        CounterService::s_initCalls = 0;
        LateService::s_initCalls = 0;
    }
};

} // namespace

TEST_F(SingletonTest, InstanceTwiceMakesOneObjectAndInitialisesOnce)
{
    CounterService& first = CounterService::Instance();
    CounterService& second = CounterService::Instance();
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(CounterService::s_initCalls, 1);
    EXPECT_TRUE(first.IsDataInited());
    EXPECT_EQ(first.gameObject().Name(), "Singleton_CounterService");
    EXPECT_EQ(CountRootsNamed(first.gameObject(), "Singleton_CounterService"), 1);
    // The service's object lives in a scene other than the active one, which is how it can outlast
    // scene loads.
    EXPECT_NE(first.gameObject().GetScene(), &SceneManager::ActiveScene());
}

TEST_F(SingletonTest, ForcedInitRunsInitDataAgainOnTheSameObject)
{
    CounterService& instance = CounterService::Instance();
    CounterService::ForcedInit();
    // One call came from Instance and one from ForcedInit. The Instance call after it adds none,
    // because the data counts as initialised.
    EXPECT_EQ(CounterService::s_initCalls, 2);
    EXPECT_EQ(&CounterService::Instance(), &instance);
    EXPECT_EQ(CounterService::s_initCalls, 2);
}

TEST_F(SingletonTest, ForcedInitMakesTheInstanceWhenThereIsNone)
{
    CounterService::ForcedInit();
    EXPECT_TRUE(CounterService::HasInstance());
    // Making the instance already initialises it, and the forced run must not come on top of that:
    // the count is 1, not 2.
    EXPECT_EQ(CounterService::s_initCalls, 1);
}

TEST_F(SingletonTest, InitDataThatStopsBeforeTheBaseRunsAgainNextTime)
{
    LateService& instance = LateService::Instance();
    EXPECT_FALSE(instance.IsDataInited());
    LateService::Instance();
    EXPECT_TRUE(instance.IsDataInited());
    LateService::Instance();
    EXPECT_EQ(LateService::s_initCalls, 2);
}

TEST_F(SingletonTest, SurvivesSceneLoadsAndIsMadeAfreshOnceDestroyed)
{
    CounterService& instance = CounterService::Instance();
    SceneManager::Register("Other", 1001, [](Scene&) {});
    SceneManager::LoadScene("Other");
    StepFrames(2);
    ASSERT_TRUE(CounterService::HasInstance());
    // The same address after the load shows that the object was kept, not made again.
    EXPECT_EQ(&CounterService::Instance(), &instance);

    // From the next frame on `instance` refers to a destroyed component and must not be used. The
    // count of 2 below is one call for each of the two objects.
    Destroy(instance.gameObject());
    StepFrames(1);
    EXPECT_FALSE(CounterService::HasInstance());
    CounterService& fresh = CounterService::Instance();
    EXPECT_TRUE(fresh.IsDataInited());
    EXPECT_EQ(CounterService::s_initCalls, 2);
}

TEST_F(SingletonTest, SecondSceneInstanceDestroysItsOwnObject)
{
    Ref<GameObject> first = GameObject::Create("First");
    SceneUnique& kept = first->AddComponent<SceneUnique>();
    Ref<GameObject> second = GameObject::Create("Second");
    second->AddComponent<SceneUnique>();
    StepFrames(1);
    EXPECT_TRUE(first.IsValid());
    EXPECT_FALSE(second.IsValid());
    // The second component's OnDestroy ran as well, and it must not release a claim held by the
    // first.
    EXPECT_TRUE(SceneUnique::instance.Is(&kept));

    // Once the holder is gone the reference is free. The third component claims it in Awake, while
    // it is being added, so no frame is needed before the check.
    Destroy(*first);
    StepFrames(1);
    EXPECT_FALSE(SceneUnique::instance.IsValid());
    Ref<GameObject> third = GameObject::Create("Third");
    SceneUnique& next = third->AddComponent<SceneUnique>();
    EXPECT_TRUE(SceneUnique::instance.Is(&next));
}

} // namespace bv::test
