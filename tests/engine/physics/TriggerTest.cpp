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
                                int layer = 0, bool isTrigger = false)
    {
        GameObject& cell = *GameObject::Create(name);
        cell.SetTag(tag);
        cell.SetLayer(layer);
        cell.transform().SetPosition({position.x, position.y, 0});
        cell.AddComponent<BoxCollider2D>().isTrigger = isTrigger;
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

// Cells whose own colliders are triggers too (so that thrown cells pass through the board)
// are reported the same way.
class PhysicsTriggerCellTest : public PhysicsTriggerTest, public testing::WithParamInterface<bool>
{
};

INSTANTIATE_TEST_SUITE_P(CellColliders, PhysicsTriggerCellTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info)
                         { return info.param ? "Trigger" : "Solid"; });

TEST_P(PhysicsTriggerCellTest, FullCellFallingIntoTheAreaIsGoneAtTheEndOfThatFrame)
{
    const bool cellIsTrigger = GetParam();
    GameObject& area = MakeArea({0, -5}, {20, 1});
    area.AddComponent<DeathArea>();
    Ref<GameObject> full = MakeFallingCell("full", {-3, 0}, "Full", 0, cellIsTrigger).SelfRef();
    Ref<GameObject> empty = MakeFallingCell("empty", {0, 0}, "Empty", 0, cellIsTrigger).SelfRef();
    Ref<GameObject> ghost = MakeFallingCell("ghost", {3, 0}, "Full", 4, cellIsTrigger).SelfRef();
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

TEST_P(PhysicsTriggerCellTest, ThrownCellReachesTheAreaOnlyPastTriggerCells)
{
    const bool cellsAreTriggers = GetParam();
    GameObject& area = MakeArea({0, -6}, {30, 1});
    area.AddComponent<DeathArea>();
    // A board row of kinematic cells, and one cell above it that is thrown off.
    auto makeBoardCell = [&](const std::string& name, Vec2 position) -> GameObject&
    {
        GameObject& cell = *GameObject::Create(name);
        cell.SetTag("Full");
        cell.transform().SetPosition({position.x, position.y, 0});
        cell.AddComponent<BoxCollider2D>().isTrigger = cellsAreTriggers;
        cell.AddComponent<Rigidbody2D>().SetKinematic(true);
        return cell;
    };
    for (int x = -4; x <= 4; ++x)
        makeBoardCell("row", {static_cast<float>(x), 0});
    GameObject& thrown = makeBoardCell("thrown", {0, 1});
    const Ref<GameObject> thrownRef = thrown.SelfRef();
    StepFrames(5);

    auto& body = *thrown.GetComponent<Rigidbody2D>();
    body.SetKinematic(false);
    body.AddTorqueImpulse(0.3f);
    body.AddImpulse({0.5f, 1.8f});
    StepFrames(120);

    EXPECT_EQ(thrownRef.IsValid(), !cellsAreTriggers);
    if (!cellsAreTriggers && thrownRef.IsValid())
    {
        EXPECT_GT(thrownRef->transform().Position().y, 0.0f); // lies on the row
    }
    const std::vector<Collider2D*> atOrigin = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(atOrigin.size(), 1u);
    EXPECT_EQ(atOrigin[0]->gameObject().Name(), "row"); // the row stayed in place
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
