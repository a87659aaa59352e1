#pragma once
// A feature button of the game footer (roll-back, skip): it reads its feature when the game
// starts, counts the uses left in this game, and pops a message up when a use is refused.
#include "core/GameHeader.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <memory>
#include <string_view>

namespace bv
{

class Button;
class Image;
class Sprite;
class Text;
struct Feature;

class UseFeatureBtnAbstract : public Behaviour<UseFeatureBtnAbstract>
{
public:
    // Settings of the scene.
    std::shared_ptr<Sprite> m_availableSprite;   // the button when the feature is open
    std::shared_ptr<Sprite> m_unavailableSprite; // ... and when it is not
    Ref<Image> m_image;
    Ref<GameObject> m_label; // holds the counter; shown only when the feature is open
    Ref<Text> m_featureCounterText;
    Ref<Button> UseBtn;

    int FeatureCounter = 0; // uses left in this game
    int LvlReq = 0;         // player level the feature requires
    bool FeatureAvailable = false;

    /// Reads the feature and sets the picture, the counter and the refusal message; binds
    /// the button. Called once when the game starts.
    virtual void InitBtn();
    /// What a press on the button does.
    virtual void UseFeature() = 0;
    /// Sets the uses left in this game (a restored game's) and shows them.
    void SetUsesLeft(int uses);

    /// The feature's name in the game's feature dictionary.
    [[nodiscard]] virtual std::string_view FeatureName() const = 0;
    [[nodiscard]] const AidMessageText& FeatureNotAvailableText() const
    {
        return m_featureNotAvailableText;
    }

    void OnCloned(const CloneMap& map) override;

protected:
    /// The game's tutorial is running: every aid stays still.
    [[nodiscard]] static bool IsTutorialRunning();
    void RefreshCounterText();
    /// Pops a refusal up at the screen's centre.
    void ShowMessage(const AidMessageText& message) const;
    void ShowNotAvailableMessage();
    /// Whether a press may use the aid now: not during the tutorial, and only while it is
    /// available and has uses left; otherwise the player is told why.
    [[nodiscard]] bool CanUseFeature();
    [[nodiscard]] const Feature* FindFeature() const;

    Vec2 m_screenCenter;
    AidMessageText m_featureNotAvailableText;
    AidMessageText m_featureEnded{"feature_ended", std::nullopt};

private:
    bool m_isBound = false;
};

} // namespace bv
