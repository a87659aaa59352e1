#include "menus/DlgAssistant.h"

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
}

void DlgAssistant::Init()
{
    if (!m_data)
        m_data = std::make_shared<AssistantData>(Balance::Instance());
    SetViewElementsData(m_data->GetActualData());
}

void DlgAssistant::SetViewElementsData(const std::vector<AssistantAdvice>& list)
{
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
