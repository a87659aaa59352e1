// Trigger calls: who hears them, when, and what may happen inside them.
#include "engine/GameObject.h"
#include "engine/Physics2D.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace bv
{
namespace
{

using Journal = std::vector<std::string>;

/// Writes "<own object> enter|exit <other object>" into a journal shared by the test.
class TriggerLog : public Behaviour<TriggerLog>
{
public:
    explicit TriggerLog(std::shared_ptr<Journal> journal) : m_journal(std::move(journal)) {}
    void OnTriggerEnter2D(Collider2D& other) override { Note("enter", other); }
    void OnTriggerExit2D(Collider2D& other) override { Note("exit", other); }

private:
    void Note(const char* what, Collider2D& other)
    {
        m_journal->push_back(gameObject().Name() + " " + what + " " + other.gameObject().Name());
    }
    std::shared_ptr<Journal> m_journal;
};

/// The area under the board: cells tagged "Full" that fall into it are destroyed.
class DeathArea : public Behaviour<DeathArea>
{
public:
    bool immediately = false;
    void OnTriggerEnter2D(Collider2D& other) override
    {
        if (!other.gameObject().CompareTag("Full"))
            return;
        if (immediately)
            DestroyImmediate(other.gameObject());
        else
            Destroy(other.gameObject());
    }
};

class DestroySelfOnEnter : public Behaviour<DestroySelfOnEnter>
{
public:
    void OnTriggerEnter2D(Collider2D& /*other*/) override { DestroyImmediate(gameObject()); }
};

class PhysicsTriggerTest : public test::EngineTest
{
protected:
    std::shared_ptr<Journal> m_journal = std::make_shared<Journal>();

    GameObject& MakeArea(Vec2 position, Vec2 size, int layer = 0)
    {
        GameObject& area = *GameObject::Create("area");
        area.SetLayer(layer);
        area.transform().SetPosition({position.x, position.y, 0});
        auto& box = area.AddComponent<BoxCollider2D>();
        box.size = size;
        box.isTrigger = true;
        area.AddComponent<TriggerLog>(m_journal);
        return area;
    }

    GameObject& MakeFallingCell(const std::string& name, Vec2 position, const std::string& tag,
                                int layer = 0)
    {
        GameObject& cell = *GameObject::Create(name);
        cell.SetTag(tag);
        cell.SetLayer(layer);
        cell.transform().SetPosition({position.x, position.y, 0});
        cell.AddComponent<BoxCollider2D>();
        cell.AddComponent<Rigidbody2D>();
        cell.AddComponent<TriggerLog>(m_journal);
        return cell;
    }

    /// Steps one frame at a time until the journal has an entry; false after `maxFrames`.
    bool StepUntilJournalGrows(int maxFrames)
    {
        const size_t before = m_journal->size();
        for (int i = 0; i < maxFrames && m_journal->size() == before; ++i)
            StepFrames(1);
        return m_journal->size() > before;
    }

    Journal TakeSortedJournal()
    {
        Journal out = *m_journal;
        m_journal->clear();
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(PhysicsTriggerTest, FullCellFallingIntoTheAreaIsGoneAtTheEndOfThatFrame)
{
    GameObject& area = MakeArea({0, -5}, {20, 1});
    area.AddComponent<DeathArea>();
    Ref<GameObject> full = MakeFallingCell("full", {-3, 0}, "Full").SelfRef();
    Ref<GameObject> empty = MakeFallingCell("empty", {0, 0}, "Empty").SelfRef();
    Ref<GameObject> ghost = MakeFallingCell("ghost", {3, 0}, "Full", 4).SelfRef();
    Physics2D::IgnoreLayerCollision(0, 4);

    ASSERT_TRUE(StepUntilJournalGrows(120));
    EXPECT_FALSE(full.IsValid());
    EXPECT_TRUE(empty.IsValid());
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area enter empty", "area enter full",
                                            "empty enter area", "full enter area"}));

    // The other cell falls on through the area and leaves it; the destroyed one is not
    // reported as leaving, and the cell on the ignored layer never touched it.
    StepFrames(60);
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area exit empty", "empty exit area"}));
    ASSERT_TRUE(ghost.IsValid());
    EXPECT_LT(ghost->transform().Position().y, -6.0f);
}

TEST_F(PhysicsTriggerTest, DisablingAColliderEndsItsContact)
{
    MakeArea({0, 0}, {4, 4});
    GameObject& cell = MakeFallingCell("cell", {0, 0}, "Full");
    cell.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    auto& box = *cell.GetComponent<BoxCollider2D>();

    ASSERT_TRUE(StepUntilJournalGrows(3));
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area enter cell", "cell enter area"}));

    box.SetEnabled(false);
    StepFrames(1);
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area exit cell", "cell exit area"}));

    box.SetEnabled(true);
    StepFrames(2);
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area enter cell", "cell enter area"}));

    // Leaving by its transform, as game code moves things.
    cell.transform().SetPosition({10, 0, 0});
    StepFrames(1);
    EXPECT_EQ(TakeSortedJournal(), (Journal{"area exit cell", "cell exit area"}));
}

TEST_F(PhysicsTriggerTest, ObjectsDestroyedAtOnceInsideTriggerCallsAreSkippedSafely)
{
    // The area destroys full cells at once, before its own log hears of them.
    GameObject& area = *GameObject::Create("area");
    area.transform().SetPosition({0, -3, 0});
    auto& areaBox = area.AddComponent<BoxCollider2D>();
    areaBox.size = {20, 1};
    areaBox.isTrigger = true;
    area.AddComponent<DeathArea>().immediately = true;
    area.AddComponent<TriggerLog>(m_journal);
    std::vector<Ref<GameObject>> cells;
    for (int i = 0; i < 3; ++i)
        cells.push_back(
            MakeFallingCell("full" + std::to_string(i), {i * 2.0f, 0}, "Full").SelfRef());
    // This one destroys itself first; its log (added after) must not hear anything.
    GameObject& selfish = *GameObject::Create("selfish");
    selfish.transform().SetPosition({-3, 0, 0});
    selfish.AddComponent<BoxCollider2D>();
    selfish.AddComponent<Rigidbody2D>();
    selfish.AddComponent<DestroySelfOnEnter>();
    selfish.AddComponent<TriggerLog>(m_journal);
    const Ref<GameObject> selfishRef = selfish.SelfRef();

    for (int i = 0; i < 120 && selfishRef.IsValid(); ++i)
        StepFrames(1);
    for (const Ref<GameObject>& cell : cells)
        EXPECT_FALSE(cell.IsValid());
    EXPECT_FALSE(selfishRef.IsValid());
    EXPECT_TRUE(area.SelfRef().IsValid());
    for (const std::string& line : *m_journal)
    {
        EXPECT_NE(line.rfind("selfish", 0), 0u) << line;
        EXPECT_NE(line.rfind("area enter full", 0), 0u) << line;
    }

    // The world goes on working without them.
    m_journal->clear();
    StepFrames(30);
    EXPECT_TRUE(m_journal->empty());
    EXPECT_EQ(Physics2D::OverlapPoint({0, -3}), &areaBox);
}

} // namespace
} // namespace bv
