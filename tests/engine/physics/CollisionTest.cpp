// Collision calls: two solid colliders that begin to touch tell both objects once, after the
// step; sensors keep their trigger calls and raise no collision call.
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{
namespace
{

using Journal = std::vector<std::string>;

/// Writes "<own object> hit|enter <other object>" into a journal shared by the test.
class ContactLog : public Behaviour<ContactLog>
{
public:
    explicit ContactLog(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
    void OnCollisionEnter2D(Collider2D& other) override { Note("hit", other); }
    void OnTriggerEnter2D(Collider2D& other) override { Note("enter", other); }

private:
    void Note(const char* what, Collider2D& other)
    {
        m_journal->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
    std::shared_ptr<Journal> m_journal;
};

class PhysicsCollisionTest : public test::EngineTest
{
protected:
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();

    GameObject& Make(const std::string& name, Vec3 position, std::optional<BodyType> body,
                     bool trigger = false)
    {
        GameObject& object = *GameObject::Create(name);
        object.transform().SetPosition(position);
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = {1.0f, 1.0f};
        box.isTrigger = trigger;
        if (body)
            object.AddComponent<Rigidbody2D>().SetType(*body);
        object.AddComponent<ContactLog>(m_journal);
        return object;
    }
};

TEST_F(PhysicsCollisionTest, AFallingBoxTellsItselfAndTheGroundOnceWhenItLands)
{
    GameObject& ground = Make("ground", {0, 0, 0}, std::nullopt);
    ground.GetComponent<BoxCollider2D>()->size = {10.0f, 1.0f};
    GameObject& box = Make("box", {0, 3, 0}, BodyType::Dynamic);

    StepFrames(10);
    EXPECT_TRUE(m_journal->empty()) << "no touch while it is still in the air";
    StepSeconds(2.0);
    // Resting on the ground afterwards is one contact, not one a frame; which of the two
    // hears first is not promised.
    Journal heard = *m_journal;
    std::sort(heard.begin(), heard.end());
    EXPECT_EQ(heard, (Journal{"box hit ground", "ground hit box"}));
    EXPECT_NEAR(box.transform().Position().y, 1.0f, 0.05f) << "it rests on the ground";
}

TEST_F(PhysicsCollisionTest, ASensorGivesItsTriggerCallAndNoCollisionCall)
{
    Make("area", {0, 0, 0}, std::nullopt, true);
    Make("box", {0, 2, 0}, BodyType::Dynamic);
    StepSeconds(1.0);
    ASSERT_FALSE(m_journal->empty());
    for (const std::string& line : *m_journal)
        EXPECT_EQ(line.find(" hit "), std::string::npos) << line;
    EXPECT_EQ(m_journal->front(), "area enter box");
}

TEST_F(PhysicsCollisionTest, ABoxDestroyedInItsOwnCallIsGoneAndTellsNoMore)
{
    class DestroyOnHit : public Behaviour<DestroyOnHit>
    {
    public:
        void OnCollisionEnter2D(Collider2D& /*other*/) override { DestroyImmediate(gameObject()); }
    };
    GameObject& ground = Make("ground", {0, 0, 0}, std::nullopt);
    ground.GetComponent<BoxCollider2D>()->size = {10.0f, 1.0f};
    GameObject& box = *GameObject::Create("box");
    box.transform().SetPosition({0, 2, 0});
    box.AddComponent<BoxCollider2D>();
    box.AddComponent<Rigidbody2D>();
    box.AddComponent<DestroyOnHit>();
    StepSeconds(2.0);
    EXPECT_FALSE(GameObject::Find("box"));
    // The ground hears of it only if its turn came first; never twice, never from the dead.
    EXPECT_LE(m_journal->size(), 1u);
    StepSeconds(0.5);
    EXPECT_LE(m_journal->size(), 1u);
}

} // namespace
} // namespace bv
