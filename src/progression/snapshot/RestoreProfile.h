#pragma once
// Writes a profile snapshot back into the store: the inverse of ProfileMap. Every value the
// snapshot names is overwritten; achievements and features the snapshot does not name are
// reset, so the store ends up holding exactly the snapshot's progress.
#include "progression/snapshot/ProfileMap.h"

#include <string_view>

namespace bv
{

class RestoreProfile
{
public:
    explicit RestoreProfile(ProfileMap snapshot) : map(std::move(snapshot)) {}

    /// Profile values, lists, achievements, features, records, in that order.
    void Restore();
    void RestoreAchievements();
    void RestorFeatures();
    void RestoreRecords();
    /// Tutorials are not carried by the snapshot.
    void RestoreTutorials() {}

    /// The profile takes a snapshot: written into the store, then the profile re-reads
    /// everything from it.
    static void RestoreUser(const ProfileMap& snapshot);
    /// As RestoreUser, from the snapshot's text. A text that is not a whole snapshot is
    /// logged and changes nothing; false then.
    static bool RestoreUser(std::string_view snapshotText);

    ProfileMap map;
};

} // namespace bv
