// Migration of the stored data layout: plain integers of the old layout become encoded
// values, once.
#include "store/DataUpdater.h"
#include "engine/KeyValueStore.h"
#include "engine/Log.h"
#include "progression/User.h"
#include "progression/profile/ProfileFixture.h"
#include "store/B64X.h"
#include "store/Data.h"

#include <gtest/gtest.h>

namespace bv::test
{
namespace
{

using DataUpdaterTest = ProfileTest;

TEST_F(DataUpdaterTest, PlainValuesOfTheOldLayoutBecomeEncoded)
{
    KeyValueStore& store = KeyValueStore::Current();
    store.SetInt("Gold", 250);
    store.SetInt("Gems", 12);
    store.SetInt("Exp", 0);

    DataUpdater::UpdateData();
    EXPECT_EQ(Data::GetInt("DataVersion"), 1);
    EXPECT_EQ(Data::GetString("Gold"), B64X::EncodeFrom(250));
    EXPECT_EQ(User::Gold(), 250);
    EXPECT_EQ(User::Gems(), 12);
    EXPECT_EQ(User::Experience(), 0);
    EXPECT_TRUE(LogHas("Update Data: Current Version 0"));
    EXPECT_TRUE(LogHas("Update Data: New Version 1"));
}

TEST_F(DataUpdaterTest, AFreshStoreOnlyRecordsTheLayout)
{
    DataUpdater::UpdateData();
    EXPECT_EQ(Data::GetInt("DataVersion"), 1);
    for (const char* key : {"Gold", "Gems", "Exp"})
        EXPECT_FALSE(Data::ContainsKey(key)) << key;
    EXPECT_EQ(User::Gold(), 300) << "a first read still writes the start gold";
}

TEST_F(DataUpdaterTest, AStoreOfTheCurrentLayoutIsLeftAlone)
{
    Data::SetInt(1, "DataVersion");
    KeyValueStore::Current().SetInt("Gold", 250); // not of this layout, but not ours to judge
    DataUpdater::UpdateData();
    EXPECT_EQ(KeyValueStore::Current().GetInt("Gold", -1), 250);
    EXPECT_FALSE(LogHas("Update Data"));

    // Nor does a second start convert again.
    KeyValueStore::Current().DeleteKey("DataVersion");
    DataUpdater::UpdateData();
    Log::Clear();
    DataUpdater::UpdateData();
    EXPECT_FALSE(LogHas("Update Data"));
    EXPECT_EQ(User::Gold(), 250);
}

TEST_F(DataUpdaterTest, AMigrationCutShortKeepsWhatItHadEncoded)
{
    // Killed after the gold was converted, before the layout was recorded.
    Data::SetString(B64X::EncodeFrom(250), "Gold");
    KeyValueStore::Current().SetInt("Gems", 12);
    DataUpdater::UpdateData();
    EXPECT_EQ(User::Gold(), 250);
    EXPECT_EQ(User::Gems(), 12);
    EXPECT_EQ(Data::GetInt("DataVersion"), 1);
}

} // namespace
} // namespace bv::test
