#pragma once
// One button of a game's features tree: the feature's icon on its board (the lit board while
// the feature can be had, the dark one before), its level out of its levels while available,
// and the highlight of the button last chosen. A press chooses it on its screen and opens the
// feature's description.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/Feature.h"

#include <functional>
#include <optional>

namespace bv
{

class Button;
class GameObject;
class Image;
class Text;

class FeatureTreeBtn : public Behaviour<FeatureTreeBtn>
{
public:
    /// What the screen does when a button is chosen (highlights it, describes its feature).
    using SetActiveFeature = std::function<void(FeatureTreeBtn&)>;

    Ref<Text> m_featureLevelText;
    Ref<Text> m_idsText;
    Ref<Image> m_gameIcon; // the feature's icon
    Ref<GameObject> m_hightLight;
    Ref<Image> m_board;
    Ref<Button> m_showDescriptionBtn;

    /// `feature` null: a slot the configuration has no feature for; it shows no labels and
    /// opens nothing.
    void InitFeature(const Feature* feature, SetActiveFeature setActiveFeature);
    void Refresh();
    void SetActiveHighLight(bool state);

    [[nodiscard]] const std::optional<Feature>& GetFeature() const { return m_feature; }
    /// "current / levels": a feature without values has one level.
    [[nodiscard]] static std::string LevelLabel(const Feature& feature);

private:
    void OnClick();

    std::optional<Feature> m_feature;
    SetActiveFeature m_setActiveFeature;
    bool m_clickAdded = false;
};

} // namespace bv
