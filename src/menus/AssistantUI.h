#pragma once
// One card of the assistant: a picture, a text and one button, set up by the state that
// fits its suggestion (a game to play or buy, a feature, a pack, an achievement, gold, the
// rating or sharing). The card keeps its state until the next Init.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "progression/AssistantData.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bv
{

class Button;
class GameObject;
class IAssistantState;
class Image;
class Sprite;
class Text;
class AssistantUI_freeGame;
class AssistantUI_buyGame;
class AssistantUI_getAchievement;
class AssistantUI_buyFeature;
class AssistantUI_buyTaskPack;
class AssistantUI_videoState;
class AssistantUI_buyGold;
class AssistantUI_openBox;
class AssistantUI_rateState;
class AssistantUI_shareState;

class AssistantUI : public Behaviour<AssistantUI>
{
public:
    // Settings of the scene.
    Ref<Text> m_description;
    Ref<Image> m_mainIcon;
    Ref<GameObject> m_startsParrent; // the achievement's stars
    std::vector<Ref<Image>> m_stars;
    std::shared_ptr<Sprite> m_activeStar;
    std::shared_ptr<Sprite> m_unactiveSprite;
    Ref<Text> m_btnMainText;
    Ref<Text> m_priceText;
    Ref<Image> m_btnCurrencyIcon;
    std::shared_ptr<Sprite> m_coinIcon;
    std::shared_ptr<Sprite> m_gemIcon;
    std::shared_ptr<Sprite> m_shareIcon;
    Ref<GameObject> m_rateUsStars;
    Ref<Button> m_useButton; // bound to OnUseBtnDown

    void Awake() override;

    /// Chooses the state for the suggestion and lets it fill the card.
    void Init(const AssistantAdvice& data);
    void SetState(IAssistantState& state, const AssistantAdvice& data);
    void OnUseBtnDown();
    [[nodiscard]] IAssistantState* CurrentState() const { return m_currState; }

    // What the states set on the card.
    void SetPicture(std::shared_ptr<Sprite> picture);
    void SetDescription(const std::string& text);
    /// The button's text shown (translated), the price hidden.
    void ShowButtonText(const std::string& key);
    /// The price shown with its currency picture, the button's text hidden.
    void ShowPrice(const std::string& price, std::shared_ptr<Sprite> currency);
    /// The star row: `collected` of `total` stars lit; none hides it.
    void ShowStars(std::optional<int> collected, int total = 0);
    void ShowRateStars(bool shown);

private:
    void MakeStates();

    std::shared_ptr<AssistantUI_freeGame> m_freeGame;
    std::shared_ptr<AssistantUI_buyGame> m_buyGame;
    std::shared_ptr<AssistantUI_getAchievement> m_getAchievement;
    std::shared_ptr<AssistantUI_buyFeature> m_buyFeature;
    std::shared_ptr<AssistantUI_buyTaskPack> m_buyTaskPack;
    std::shared_ptr<AssistantUI_videoState> m_videoState;
    std::shared_ptr<AssistantUI_buyGold> m_buyGold;
    std::shared_ptr<AssistantUI_openBox> m_openBox;
    std::shared_ptr<AssistantUI_rateState> m_rateState;
    std::shared_ptr<AssistantUI_shareState> m_shareState;
    IAssistantState* m_currState = nullptr;
};

} // namespace bv
