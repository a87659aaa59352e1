/*
 * Keeps the assistant's cards in step with the player's currency. Opening and each gold or gems
 * event go through Init, which takes the current list from the AssistantData and hands it to
 * SetViewElementsData to fill, show or hide the cards. Closing has two stages: the base close,
 * then a clip for which the object is made active again until OnCloseClipEnded hides it.
 */
#include "menus/DlgAssistant.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "menus/AssistantUI.h"
#include "progression/Balance.h"
#include "services/Localization.h"

namespace bv
{

void DlgAssistant::Awake()
{
    DlgAbstract::Awake();
    m_data = std::make_shared<AssistantData>(Balance::Instance());
}

void DlgAssistant::OnEnable()
{
    EventManager::GemsHadBeenChangedOnEvent.Subscribe(this, &DlgAssistant::OnCurrencyChanged);
    EventManager::GoldHadBeenChangedOnEvent.Subscribe(this, &DlgAssistant::OnCurrencyChanged);
}

void DlgAssistant::OnDisable()
{
    EventManager::GemsHadBeenChangedOnEvent.Unsubscribe(this, &DlgAssistant::OnCurrencyChanged);
    EventManager::GoldHadBeenChangedOnEvent.Unsubscribe(this, &DlgAssistant::OnCurrencyChanged);
}

void DlgAssistant::OpenDlg()
{
    // Opening again while the clip still runs clears the flag, so a late end-of-clip call returns
    // early and leaves the open dialog visible.
    m_closing = false;
    if (Text* title = m_title.Get())
        title->SetText(Localization::Get(kTitleKey));
    Init();
    if (GameObject* button = m_openDlgBtn.Get())
        button->SetActive(false);
    DlgAbstract::OpenDlg();
}

void DlgAssistant::CloseDlg()
{
    if (GameObject* button = m_openDlgBtn.Get())
        button->SetActive(true);
    DlgAbstract::CloseDlg();
    PlayCloseAnimation();
}

void DlgAssistant::PlayCloseAnimation()
{
    Animator* animator = GetAnimator();
    // Without an animator or the state, no end-of-clip call can be awaited, so the object stays as
    // the base close left it.
    if (!animator || !animator->HasState(kCloseState))
        return;
    // Shown again only for the clip; it is off the stack of dialogs already.
    gameObject().SetActive(true);
    m_closing = true;
    animator->SetTrigger(kCloseState);
}

void DlgAssistant::OnCloseClipEnded()
{
    if (!m_closing)
        return;
    m_closing = false;
    if (!IsOpened())
        gameObject().SetActive(false);
}

void DlgAssistant::Init()
{
    // Created on demand, so Init does not depend on Awake having run first.
    if (!m_data)
        m_data = std::make_shared<AssistantData>(Balance::Instance());
    SetViewElementsData(m_data->GetActualData());
}

void DlgAssistant::SetViewElementsData(const std::vector<AssistantAdvice>& list)
{
    // The smaller size bounds the copy: 5 suggestions on 3 cards keep the first 3, while 2
    // suggestions are both kept and the third card is hidden below.
    m_shown.assign(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(list.size(), m_viewElements.size())));
    for (size_t i = 0; i < m_viewElements.size(); ++i)
    {
        AssistantUI* card = m_viewElements[i].Get();
        if (!card)
            continue;
        const bool shown = i < list.size();
        card->gameObject().SetActive(shown);
        if (shown)
            card->Init(list[i]);
    }
}

void DlgAssistant::OnCurrencyChanged(int /*change*/)
{
    Init();
}

} // namespace bv
