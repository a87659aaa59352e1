/*
 * Drives game objects through creation, activation, frame steps, cloning, scene loads and
 * destruction, and checks which lifecycle calls arrive and in what order. Recorder appends its id
 * and the call's name to one shared log, which SetUp empties before each test. StepFrames moves
 * the engine on, so an expectation placed before it shows what happens at once, and one placed
 * after it shows what was put off to a frame. The last test leaves the log aside and checks
 * transform arithmetic.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"

#include <string>
#include <vector>

namespace bv
{
namespace
{

std::vector<std::string> g_calls;

class Recorder : public Behaviour<Recorder>
{
public:
    // Read afresh at each call, so anything logged before a test assigns its own id appears under
    // "r".
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public test::EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        g_calls.clear();
    }
};

TEST_F(LifecycleTest, CallsComeInEngineOrder)
{
    auto go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    StepFrames(2);
    go->SetActive(false);
    go->SetActive(true);
    Destroy(*go);
    StepFrames(1);
    // Frame one gives Start, Update and LateUpdate, frame two only the last two. Switching the
    // object off and on logs OnDisable and OnEnable at once, without a second Awake or Start.
    // Destroy is deferred, so the third frame still runs Update and LateUpdate before OnDisable
    // and OnDestroy.
    const std::vector<std::string> expected{
        "r.Awake",      "r.OnEnable",   "r.Start",     "r.Update",   "r.LateUpdate",
        "r.Update",     "r.LateUpdate", "r.OnDisable", "r.OnEnable", "r.Update",
        "r.LateUpdate", "r.OnDisable",  "r.OnDestroy"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_FALSE(go.IsValid());
}

TEST_F(LifecycleTest, InactiveObjectWakesOnlyWhenActivated)
{
    auto parent = GameObject::Create("Parent");
    parent->SetActive(false);
    auto child = GameObject::Create("Child", &parent->transform());
    child->AddComponent<Recorder>();
    StepFrames(1);
    EXPECT_TRUE(g_calls.empty());
    parent->SetActive(true);
    // No frame is stepped after activation, so waking the child happens inside the parent's
    // SetActive, while Start still waits for a frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentIsAwokenButNotEnabledOrUpdated)
{
    auto go = GameObject::Create("A");
    go->SetActive(false);
    auto& r = go->AddComponent<Recorder>();
    r.SetEnabled(false);
    go->SetActive(true);
    StepFrames(1);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake"}));
    r.SetEnabled(true);
    StepFrames(1);
    // Awake is not repeated: enabling picks up where activation left off, with OnEnable and then
    // Start in the next frame.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                                 "r.LateUpdate"}));
}

TEST_F(LifecycleTest, ReferencesReadAsNoneOnlyAfterTheFrame)
{
    auto go = GameObject::Create("A");
    Ref<Recorder> r = go->AddComponent<Recorder>().RefAs<Recorder>();
    Destroy(*go);
    EXPECT_TRUE(go.IsValid()); // still there for the rest of the frame
    StepFrames(1);
    EXPECT_FALSE(go.IsValid());
    EXPECT_FALSE(r.IsValid());
    EXPECT_EQ(r.Get(), nullptr);
}

class Holder : public Behaviour<Holder>
{
public:
    Ref<Recorder> target;
    // A cloned reference has to be remapped here to follow the copy. Remap returns the copied
    // counterpart when the target lies inside the cloned hierarchy, and hands back the same
    // reference when it lies outside.
    void OnCloned(const CloneMap& map) override { target = map.Remap(target); }
};

TEST_F(LifecycleTest, InstantiateCopiesComponentsAndChildrenAndRemapsInnerReferences)
{
    auto tmpl = GameObject::CreateTemplate("Figure");
    tmpl->SetTag("Full");
    tmpl->SetLayer(5);
    auto block = GameObject::Create("Block", &tmpl->transform());
    block->transform().SetLocalPosition({1, 0, 0});
    auto& rec = block->AddComponent<Recorder>();
    rec.id = "block";
    auto outside = GameObject::Create("Outside");
    auto& outsideRec = outside->AddComponent<Recorder>();
    auto& holder = tmpl->AddComponent<Holder>();
    holder.target = rec.RefAs<Recorder>();
    StepFrames(1);
    // Drops what the step logged, including the calls of the Recorder on Outside, so that only the
    // calls caused by Instantiate are compared.
    g_calls.clear();
    EXPECT_TRUE(GameObject::Find("Block") == nullptr); // templates are outside the scene

    auto copy = Instantiate(*tmpl, Vec3{3, 4, 0});
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy->Tag(), "Full");
    EXPECT_EQ(copy->Layer(), 5);
    ASSERT_EQ(copy->transform().ChildCount(), 1);
    GameObject& copiedBlock = copy->transform().GetChild(0)->gameObject();
    // The position given to Instantiate moves the root, and the child keeps its local offset: 3 +
    // 1 = 4 in x, 4 + 0 = 4 in y.
    EXPECT_EQ(copiedBlock.transform().Position(), (Vec3{4, 4, 0}));
    auto* copiedRec = copiedBlock.GetComponent<Recorder>();
    ASSERT_NE(copiedRec, nullptr);
    EXPECT_EQ(copiedRec->id, "block");
    EXPECT_TRUE(copy->GetComponent<Holder>()->target.Is(copiedRec));
    // The id is already "block" in Awake, so field values are copied before the clone wakes. Start
    // is absent because no frame has run yet.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"block.Awake", "block.OnEnable"}));

    // A reference outside the copied hierarchy stays as it was.
    holder.target = outsideRec.RefAs<Recorder>();
    auto second = Instantiate(*tmpl);
    EXPECT_TRUE(second->GetComponent<Holder>()->target.Is(&outsideRec));
}

TEST_F(LifecycleTest, SceneLoadKeepsDontDestroyOnLoadAndDropsTheRest)
{
    std::vector<std::string> loaded;
    // The handler writes to a local of this test, so it must be unsubscribed before that local
    // goes away.
    EventToken token =
        SceneManager::SceneLoadedEvent.Subscribe([&](Scene& s) { loaded.push_back(s.Name()); });
    // The id is assigned after AddComponent, yet "built.Awake" is expected below, so objects made
    // by a scene builder must wake only after the builder has set them up.
    SceneManager::Register("Next", 7,
                           [](Scene&)
                           { GameObject::Create("Built")->AddComponent<Recorder>().id = "built"; });
    auto kept = GameObject::Create("Kept");
    kept->DontDestroyOnLoad();
    // Not marked itself: it survives the load through its parent.
    auto keptChild = GameObject::Create("KeptChild", &kept->transform());
    auto dropped = GameObject::Create("Dropped");
    dropped->AddComponent<Recorder>().id = "dropped";

    g_calls.clear();
    auto op = SceneManager::LoadSceneAsync(7);
    EXPECT_FALSE(op->isDone); // asynchronous: happens at the next frame
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Test");
    StepFrames(1);
    SceneManager::SceneLoadedEvent.Unsubscribe(token);

    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Next");
    EXPECT_EQ(SceneManager::ActiveScene().BuildIndex(), 7);
    EXPECT_TRUE(kept.IsValid());
    EXPECT_TRUE(keptChild.IsValid());
    EXPECT_FALSE(dropped.IsValid());
    EXPECT_TRUE(GameObject::Find("Built").IsValid());
    EXPECT_EQ(loaded, (std::vector<std::string>{"Next"}));
    // The dropped object went through OnDisable/OnDestroy before the new scene woke.
    const std::vector<std::string> head(g_calls.begin(), g_calls.begin() + 4);
    EXPECT_EQ(head, (std::vector<std::string>{"dropped.OnDisable", "dropped.OnDestroy",
                                              "built.Awake", "built.OnEnable"}));
}

TEST_F(LifecycleTest, UnknownSceneIsIgnored)
{
    auto op = SceneManager::LoadSceneAsync("Nowhere");
    StepFrames(1);
    // The operation for an unknown name stays unfinished, so code that waits on isDone would wait
    // on.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(SceneManager::ActiveScene().Name(), "Test");
}

TEST_F(LifecycleTest, TransformComposesParentPlacement)
{
    auto parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0, 1});
    parent->transform().SetLocalScale(2.0f);
    parent->transform().SetLocalRotation(90.0f);
    auto child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0, 0.5f});
    // Scale, then rotation, then offset: (1, 0) doubles to (2, 0), turns by 90 degrees to (0, 2)
    // and lands at (10, 2). Depth is added without scaling, 1 + 0.5 = 1.5.
    const Vec3 world = child->transform().Position();
    EXPECT_NEAR(world.x, 10.0f, 1e-5);
    EXPECT_NEAR(world.y, 2.0f, 1e-5);
    EXPECT_NEAR(world.z, 1.5f, 1e-5);
    // The same steps backwards: (12, 0) minus (10, 0) is (2, 0), turned back it is (0, -2), and
    // halved it is (0, -1).
    child->transform().SetPosition({12, 0, 0});
    const Vec3 local = child->transform().LocalPosition();
    EXPECT_NEAR(local.x, 0.0f, 1e-5);
    EXPECT_NEAR(local.y, -1.0f, 1e-5);
    // Re-parenting keeps the world placement.
    child->transform().SetParent(nullptr);
    EXPECT_NEAR(child->transform().Position().x, 12.0f, 1e-5);
    EXPECT_EQ(parent->transform().ChildCount(), 0);
}

} // namespace
} // namespace bv
