#pragma once
// The features screens of the main menu, one per game, each a tree of feature buttons over
// the panel that describes the chosen one, and the dialog that describes one feature and
// buys its next level.
#include "engine/Ref.h"

namespace bv
{

class DlgFeatureDescription;
class FeatureList;
class Transform;

struct FeatureDialogs
{
    Ref<FeatureList> screens;
    Ref<DlgFeatureDescription> description;
};

/// "FeatureScreen_<game>" for every game and "DlgFeatureDescription" on the dialogs layer,
/// hidden; the list of screens sits on "FeatureList".
FeatureDialogs AddFeatureDialogs(Transform* layer);

} // namespace bv
