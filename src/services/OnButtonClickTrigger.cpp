#include "services/OnButtonClickTrigger.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"

#include <functional>
#include <vector>

namespace bv
{

namespace
{

/// The click action; a named type so that a copied button can drop the one it inherited.
struct RaiseButtonClick
{
    Ref<Button> button;

    void operator()() const
    {
        if (Button* pressed = button.Get())
            DelegateExtensions::SafeInvoke(EventManager::ButtonClickEvent, *pressed);
    }
};

} // namespace

void OnButtonClickTrigger::Awake()
{
    Attach();
}

void OnButtonClickTrigger::Start()
{
    Attach();
}

void OnButtonClickTrigger::Attach()
{
    if (m_button.IsValid())
        return;
    Button* button = gameObject().GetComponent<Button>();
    if (!button)
        return;
    m_button = button->RefAs<Button>();
    // A button copied from a live one carries the original's action, which would raise for
    // the original: one click, one event, for this button.
    std::erase_if(button->onClick, [](const std::function<void()>& action)
                  { return action.target<RaiseButtonClick>() != nullptr; });
    button->AddListener(RaiseButtonClick{m_button});
}

} // namespace bv
