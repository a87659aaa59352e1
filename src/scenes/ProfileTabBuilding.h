#pragma once
// The profile tab's content and the two dialogs it shares with the games tab: the records of
// a game (a leader list) and its achievements, both on the recycling list.
#include "engine/Math.h"
#include "engine/Ref.h"

namespace bv
{

class DlgAchievements;
class DlgRecords;
class Transform;
class TabProfile;

struct ProfileTabSettings
{
    /// Space left free above the tab's content (the menu's header), reference units.
    float top = 370.0f;
};

/// The profile tab (a TabProfile on `content`, the tab's page) and its widgets; its Init
/// fills them.
Ref<TabProfile> AddProfileTab(Transform* content, const ProfileTabSettings& settings = {});
/// The records dialog ("DlgRecords") on the dialogs layer, hidden.
Ref<DlgRecords> AddRecordsDialog(Transform* layer);
/// The achievements dialog ("DlgAchievements") on the dialogs layer, hidden; adds the
/// scene's flying effect when it has none, so that collected gems fly to the header.
Ref<DlgAchievements> AddAchievementsDialog(Transform* layer);

} // namespace bv
