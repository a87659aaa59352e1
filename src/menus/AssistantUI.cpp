/*
 * Turns one suggestion into a filled card and passes the button's press to whatever filled it.
 * Init looks at the type held by the advice, and for packs and strings at their content, picks one
 * of the card's state objects and hands it to SetState. That resets the star rows and lets the
 * state fill the card through the Set and Show methods. OnUseBtnDown then forwards to the same
 * state, so a press acts on the suggestion last shown.
 */
#include "menus/AssistantUI.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "menus/AssistantUI_buyFeature.h"
#include "menus/AssistantUI_buyGame.h"
#include "menus/AssistantUI_buyGold.h"
#include "menus/AssistantUI_buyTaskPack.h"
#include "menus/AssistantUI_freeGame.h"
#include "menus/AssistantUI_getAchievement.h"
#include "menus/AssistantUI_openBox.h"
#include "menus/AssistantUI_rateState.h"
#include "menus/AssistantUI_shareState.h"
#include "menus/AssistantUI_videoState.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"

namespace bv
{

namespace
{
void SetShown(const Ref<GameObject>& object, bool shown)
{
    if (GameObject* o = object.Get())
        o->SetActive(shown);
}

template <class T> void SetShown(const Ref<T>& component, bool shown)
{
    if (T* c = component.Get())
        c->gameObject().SetActive(shown);
}
} // namespace

void AssistantUI::Awake()
{
    // The dialog fills its cards before it shows them, so a card may have its state already.
    if (!m_freeGame)
        MakeStates();
    if (Button* button = m_useButton.Get())
    {
        // The listener holds a handle, not `this`, so a press after the card is gone does nothing.
        const Ref<AssistantUI> self = RefAs<AssistantUI>();
        button->AddListener(
            [self]
            {
                if (AssistantUI* card = self.Get())
                    card->OnUseBtnDown();
            });
    }
}

// Run by whichever of Awake and Init comes first. Both test only m_freeGame, so it stands for the
// whole set: the states must be made together.
void AssistantUI::MakeStates()
{
    // Each card has its own: a copied card must not share the suggestion of the original.
    m_freeGame = std::make_shared<AssistantUI_freeGame>();
    m_buyGame = std::make_shared<AssistantUI_buyGame>();
    m_getAchievement = std::make_shared<AssistantUI_getAchievement>();
    m_buyFeature = std::make_shared<AssistantUI_buyFeature>();
    m_buyTaskPack = std::make_shared<AssistantUI_buyTaskPack>();
    m_videoState = std::make_shared<AssistantUI_videoState>();
    m_buyGold = std::make_shared<AssistantUI_buyGold>();
    m_openBox = std::make_shared<AssistantUI_openBox>();
    m_rateState = std::make_shared<AssistantUI_rateState>();
    m_shareState = std::make_shared<AssistantUI_shareState>();
    // This plain pointer aims into the objects held above, so it must not outlive a replaced set.
    m_currState = nullptr;
}

// Advice that matches no state, such as an unknown string, leaves the card with its previous state
// and content.
void AssistantUI::Init(const AssistantAdvice& data)
{
    if (!m_freeGame)
        MakeStates();
    IAssistantState* state = nullptr;
    // The two branches have different pointer types; casting one to the shared base lets the
    // conditional compile.
    if (const Game* game = std::get_if<Game>(&data))
        state = User::Instance().HasGame(game->id) ? static_cast<IAssistantState*>(m_freeGame.get())
                                                   : m_buyGame.get();
    else if (std::holds_alternative<Feature>(data))
        state = m_buyFeature.get();
    else if (const TaskPack* pack = std::get_if<TaskPack>(&data))
    {
        // The video name is tested first, whatever the pack's cooldown. Otherwise the open-box
        // card needs a cooldown above 0, a server connection and an ended timer: a pack with
        // cooldown 0 gets the purchase card, and so does one with cooldown 60 while offline.
        if (pack->name == AssistantData::kVideoPack)
            state = m_videoState.get();
        else if (pack->cooldown <= 0 || !TaskPackRules::IsConnectedToServer() ||
                 !TaskPackRules::IsTimerEnded(*pack))
            state = m_buyTaskPack.get();
        else
            state = m_openBox.get();
    }
    else if (std::holds_alternative<Achievement>(data))
        state = m_getAchievement.get();
    else if (std::holds_alternative<GoldPack>(data))
        state = m_buyGold.get();
    else if (const std::string* text = std::get_if<std::string>(&data))
    {
        if (*text == AssistantData::kRate)
            state = m_rateState.get();
        else if (*text == AssistantData::kShare)
            state = m_shareState.get();
    }
    if (state)
        SetState(*state, data);
}

// The card does not own `state`, which must live until another state replaces it.
void AssistantUI::SetState(IAssistantState& state, const AssistantAdvice& data)
{
    m_currState = &state;
    // What only some cards show starts hidden on every card.
    ShowStars(std::nullopt);
    ShowRateStars(false);
    state.Init(*this, data);
}

void AssistantUI::OnUseBtnDown()
{
    if (m_currState)
        m_currState->OnBtnUseDown();
}

void AssistantUI::SetPicture(std::shared_ptr<Sprite> picture)
{
    Image* icon = m_mainIcon.Get();
    if (!icon)
        return;
    // The null test has to come before the move below, which empties `picture`. A null picture
    // hides the icon.
    icon->gameObject().SetActive(picture != nullptr);
    icon->sprite = std::move(picture);
}

void AssistantUI::SetDescription(const std::string& text)
{
    if (Text* description = m_description.Get())
        description->SetText(text);
}

// This and ShowPrice each set both groups of button parts, so either can follow the other on a
// reused card.
void AssistantUI::ShowButtonText(const std::string& key)
{
    SetShown(m_priceText, false);
    SetShown(m_btnCurrencyIcon, false);
    SetShown(m_btnMainText, true);
    if (Text* text = m_btnMainText.Get())
        text->SetText(Localization::Get(key));
}

void AssistantUI::ShowPrice(const std::string& price, std::shared_ptr<Sprite> currency)
{
    SetShown(m_btnMainText, false);
    SetShown(m_priceText, true);
    SetShown(m_btnCurrencyIcon, true);
    if (Text* text = m_priceText.Get())
        text->SetText(price);
    if (Image* icon = m_btnCurrencyIcon.Get())
        icon->sprite = std::move(currency);
}

// No value hides the row, while 0 shows it with nothing lit. With 1 collected of 3 and five star
// images, index 0 is lit, 1 and 2 are unlit, and 3 and 4 are hidden.
void AssistantUI::ShowStars(std::optional<int> collected, int total)
{
    SetShown(m_startsParrent, collected.has_value());
    if (!collected)
        return;
    for (size_t i = 0; i < m_stars.size(); ++i)
        if (Image* star = m_stars[i].Get())
        {
            const int index = static_cast<int>(i);
            star->gameObject().SetActive(index < total);
            star->sprite = index < *collected ? m_activeStar : m_unactiveSprite;
        }
}

void AssistantUI::ShowRateStars(bool shown)
{
    SetShown(m_rateUsStars, shown);
}

} // namespace bv
