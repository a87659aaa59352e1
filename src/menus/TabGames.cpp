/*
 * Fills a scrolling column of cards with games and glides to a game when it is added. Init makes
 * the cards, lays them out, hands them the games of DisplayOrder and puts the view at the top.
 * Cards keep their places: card i shows game i of m_gameList, so a change of order is a refill,
 * not a move. OnGameAdded refills in this way and then looks up the card by the game's id.
 */
#include "menus/TabGames.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "foundation/SingletonComponent.h"
#include "menus/GameUIElement.h"
#include "progression/Balance.h"
#include "progression/User.h"

#include <algorithm>
#include <cmath>

namespace bv
{

namespace
{

// Close enough (reference units) for a glide to stop exactly at its end.
constexpr float kGlideSnap = 0.5f;

} // namespace

void TabGames::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void TabGames::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void TabGames::OnEnable()
{
    EventManager::GameHasBeenAddedEvent.Subscribe(this, &TabGames::OnGameAdded);
}

void TabGames::OnDisable()
{
    EventManager::GameHasBeenAddedEvent.Unsubscribe(this, &TabGames::OnGameAdded);
}

std::vector<Game> TabGames::DisplayOrder()
{
    const Balance& balance = Balance::Instance();
    const User& user = User::Instance();
    std::vector<Game> list = User::ActiveGames();
    std::vector<Game> others;
    for (const auto& [key, game] : balance.GamesDictionary)
        if (!user.HasGame(game.id))
            others.push_back(game);
    // A stable sort keeps the dictionary's order among games of equal level: levels 5, 2, 5 become
    // 2, 5, 5 with the two fives as they were.
    std::stable_sort(others.begin(), others.end(),
                     [](const Game& a, const Game& b) { return a.lvlReq < b.lvlReq; });
    list.insert(list.end(), others.begin(), others.end());
    for (const auto& [key, game] : balance.UnavailableGamesDictionary)
        list.push_back(game);
    return list;
}

void TabGames::Init()
{
    CreateElements();
    InitCreatedElements();
    if (ScrollRect* scroll = MyScrollRect())
    {
        scroll->StopMovement();
        // Comes after the cards are made, because the layout sets the content height this position
        // refers to.
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void TabGames::CreateElements()
{
    UIRect* content = ScrollContent();
    if (!content)
        return;
    // One card a game, announced games included: they show the coming face.
    const Balance& balance = Balance::Instance();
    const size_t count =
        balance.GamesDictionary.Count() + balance.UnavailableGamesDictionary.Count();
    // With enough cards there is nothing to build, so a repeated Init just refills them.
    if (m_elementsPool.size() >= count)
        return;
    m_elementsPool.clear();
    // A copy of the list, since Instantiate below adds children to the same content. Cards already
    // there, from the scene or an earlier call, are reused by position before the template is
    // copied.
    const std::vector<Transform*> children = content->transform().Children();
    for (size_t i = 0; i < count; ++i)
    {
        GameUIElement* card =
            i < children.size() ? children[i]->gameObject().GetComponent<GameUIElement>() : nullptr;
        if (!card)
        {
            const GameObject* cardTemplate = m_gameUITemplate.Get();
            // Without a template the pool ends up shorter than the game list, which
            // InitCreatedElements allows for.
            if (!cardTemplate)
                break;
            Ref<GameObject> copy = Instantiate(*cardTemplate, &content->transform());
            copy->SetActive(true);
            card = copy->GetComponent<GameUIElement>();
        }
        if (card)
            m_elementsPool.push_back(card->RefAs<GameUIElement>());
    }
    LayOutElements();
}

void TabGames::LayOutElements()
{
    UIRect* content = ScrollContent();
    if (!content)
        return;
    float y = m_topPadding;
    for (const Ref<GameUIElement>& ref : m_elementsPool)
    {
        GameUIElement* card = ref.Get();
        UIRect* rect = card ? card->gameObject().GetComponent<UIRect>() : nullptr;
        if (!rect)
            continue;
        // Anchored and pivoted at the top centre, a card's position is its top edge, which
        // GoToGame relies on.
        rect->anchor = {0.5f, 1.0f};
        rect->pivot = {0.5f, 1.0f};
        rect->position = {0.0f, -y};
        y += m_cardHeight + m_cardSpacing;
    }
    // The loop adds a spacing after the last card too, so it is taken off. Two cards 300 high with
    // top padding 20, spacing 10 and bottom padding 40 sit at -20 and -330, and the content is 640
    // - 10 + 40 = 670 high.
    content->size.y = y - m_cardSpacing + m_bottomPadding;
}

void TabGames::InitCreatedElements()
{
    m_gameList = DisplayOrder();
    for (size_t i = 0; i < m_elementsPool.size() && i < m_gameList.size(); ++i)
        if (GameUIElement* card = m_elementsPool[i].Get())
            card->Init(m_gameList[i]);
}

// Reads the state of the cards, not the profile, so it is as current as the last refill; false
// while there are no cards.
bool TabGames::HasAnyEmptySlot() const
{
    return std::any_of(m_elementsPool.begin(), m_elementsPool.end(),
                       [](const Ref<GameUIElement>& ref)
                       {
                           const GameUIElement* card = ref.Get();
                           return card && card->State() == GameUIElement::StateGameUI::Buy;
                       });
}

void TabGames::OnGameAdded(const Game& game)
{
    // Must precede the glide: the added game may now belong on another card, and GoToGame finds it
    // by what the cards show.
    InitCreatedElements();
    GoToGame(game);
}

void TabGames::GoToGame(const Game& game)
{
    ScrollRect* scroll = MyScrollRect();
    UIRect* content = ScrollContent();
    if (!scroll || !content)
        return;
    for (const Ref<GameUIElement>& ref : m_elementsPool)
    {
        const GameUIElement* card = ref.Get();
        if (!card || !card->GetGame() || card->GetGame()->id != game.id)
            continue;
        const UIRect* rect = card->gameObject().GetComponent<UIRect>();
        const UIRect* view = scroll->gameObject().GetComponent<UIRect>();
        // The card's top at the view's top, as far as the list reaches.
        const float top = rect ? -rect->position.y - m_topPadding : 0.0f;
        const float viewHeight = view ? view->ScreenRect().height / Canvas::ScaleFactor() : 0.0f;
        // The furthest the content can move. With a height of 670 and a view of 500 it is 170, so
        // a card at -330 with padding 20 asks for 310 and gets 170.
        const float range = std::max(content->size.y - viewHeight, 0.0f);
        // Two glides at once would pull the content towards different targets, and leftover scroll
        // movement would work against the new one.
        StopRoutine(m_glide);
        scroll->StopMovement();
        m_glide = StartRoutine(GlideRoutine(std::clamp(top, 0.0f, range)));
        return;
    }
}

Routine TabGames::GlideRoutine(float targetY)
{
    for (;;)
    {
        // Looked up again after each wait, as the content may have gone in the meantime.
        UIRect* content = ScrollContent();
        if (!content)
            co_return;
        const float current = content->position.y;
        // Each step covers just a part of the remaining way, so without this snap the glide could
        // creep on without arriving.
        if (std::abs(targetY - current) <= kGlideSnap)
        {
            content->position.y = targetY;
            co_return;
        }
        // Unscaled time keeps the glide independent of the game's time scale, and the limit of 1
        // stops a long frame from overshooting. At speed 10 and 0.02 s the share is 0.2: from 0
        // towards 170 the content goes to 34, then 61.2.
        const float share = std::clamp(Time::UnscaledDeltaTime() * m_glideSpeed, 0.0f, 1.0f);
        content->position.y = current + (targetY - current) * share;
        co_await Wait::NextFrame();
    }
}

} // namespace bv
