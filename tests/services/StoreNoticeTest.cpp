// The band that tells the player progress is not being saved: hidden while the store
// writes, shown for a read-only store and after a write that failed.
#include "services/StoreNotice.h"
#include "engine/GameObject.h"
#include "engine/KeyValueStore.h"
#include "games/common/GameFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace bv
{
namespace
{

class StoreNoticeTest : public test::GameTest
{
protected:
    /// A notice as the scenes add it, with its band hidden.
    static Ref<GameObject> MakeNotice()
    {
        Ref<GameObject> root = GameObject::Create("StoreNotice");
        Ref<GameObject> band = GameObject::Create("StoreNoticeBand", &root->transform());
        band->SetActive(false);
        root->AddComponent<StoreNotice>().m_notice = band;
        return band;
    }
};

TEST_F(StoreNoticeTest, ShowsOnlyWhileProgressIsLost)
{
    KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>());
    const Ref<GameObject> band = MakeNotice();
    StepFrames(2);
    EXPECT_FALSE(band->ActiveSelf());

    KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>(/*readOnly=*/true));
    StepFrames(1);
    EXPECT_TRUE(band->ActiveSelf());

    KeyValueStore::Install(std::make_unique<MemoryKeyValueStore>());
    StepFrames(1);
    EXPECT_FALSE(band->ActiveSelf());
}

} // namespace
} // namespace bv
