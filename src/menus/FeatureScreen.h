#pragma once
// The features of one game as a tree of buttons, with the panel that describes the chosen
// one. The tree's shape is the scene's arrangement of slots, each naming the id of the
// feature it shows. The tree is filled at the first opening of a menu entry and refreshed at
// later openings and whenever a feature of this game is bought while the screen shows.
#include "engine/Ref.h"
#include "foundation/GameName.h"
#include "hud/DlgAbstract.h"
#include "progression/Feature.h"
#include "progression/Game.h"

#include <optional>
#include <vector>

namespace bv
{

class FeatureTreeBtn;
class FeatureUIDescription;
class Text;

class FeatureScreen : public Behaviour<FeatureScreen, DlgAbstract>
{
public:
    struct FeatureHolder
    {
        int m_featureID = 0; // the feature this slot shows
        Ref<FeatureTreeBtn> m_featureTreeBtn;
    };

    GameName m_gameName = GameName::Korvid;
    Ref<Text> m_title;
    Ref<FeatureUIDescription> m_featureDescription;
    std::vector<FeatureHolder> m_features;

    [[nodiscard]] GameName GetGameName() const { return m_gameName; }
    [[nodiscard]] bool IsInited() const { return m_isInited; }

    /// From OpenDlgFeaturesBtnDown through MainMenuDialogs.
    void OpenDlg(const Game& game);
    /// Highlights `button` alone and describes its feature in the panel.
    void SetActiveFeature(FeatureTreeBtn& button);

    void OnEnable() override;
    void OnDisable() override;

private:
    void InitTree(const Game& game);
    void RefreshTree();
    void OnFeatureBought(const Feature& feature);

    std::optional<Game> m_game;
    bool m_isInited = false;
};

} // namespace bv
