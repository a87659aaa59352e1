#include "engine/ui/Widgets.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/detail/Systems.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace bv
{

namespace
{

std::vector<Graphic*> s_graphics;
std::vector<Button*> s_buttons;
bool s_eventsEnabled = true;
Ref<Button> s_pressedButton; // the button the current press began on

template <class T> void Register(std::vector<T*>& list, T* item)
{
    if (std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

bool IsInside(const GraphicDraw& draw, Vec2 screen)
{
    return draw.rect.Contains(screen) && (!draw.clip || draw.clip->Contains(screen));
}

} // namespace

void Graphic::OnEnable()
{
    Register(s_graphics, this);
}

void Graphic::OnDisable()
{
    std::erase(s_graphics, this);
}

const std::vector<Graphic*>& Graphic::All()
{
    return s_graphics;
}

void Button::Click()
{
    if (!interactable || !IsActiveAndEnabled())
        return;
    // A listener may change the list (or destroy the button), so call a copy.
    const auto listeners = onClick;
    for (const auto& listener : listeners)
        if (listener)
            listener();
}

void Button::OnEnable()
{
    Register(s_buttons, this);
}

void Button::OnDisable()
{
    m_pressed = false;
    std::erase(s_buttons, this);
}

const std::vector<Button*>& Button::All()
{
    return s_buttons;
}

void EventSystem::SetEnabled(bool enabled)
{
    s_eventsEnabled = enabled;
    if (!enabled)
        ReleasePressed();
}

bool EventSystem::IsEnabled()
{
    return s_eventsEnabled;
}

Graphic* EventSystem::Raycast(Vec2 screen)
{
    const std::vector<GraphicDraw> graphics = CollectGraphicsForDrawing();
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it)
        if (it->graphic->raycastTarget && IsInside(*it, screen))
            return it->graphic;
    return nullptr;
}

bool EventSystem::IsPointerOverUI()
{
    return Raycast(Input::PressPosition()) != nullptr;
}

Button* EventSystem::FindButton(const std::string& name)
{
    for (Button* button : s_buttons)
        if (button->gameObject().Name() == name && button->IsActiveAndEnabled() &&
            button->interactable)
            return button;
    return nullptr;
}

void EventSystem::ReleasePressed()
{
    if (Button* button = s_pressedButton.Get())
        button->m_pressed = false;
    s_pressedButton.Reset();
}

// A press goes to the button holding the topmost graphic that takes presses; a graphic
// above every button swallows it.
Button* EventSystem::ButtonAt(Vec2 screen)
{
    Graphic* graphic = Raycast(screen);
    if (!graphic)
        return nullptr;
    auto* button = graphic->gameObject().GetComponentInParent<Button>();
    if (!button || !button->IsActiveAndEnabled() || !button->interactable)
        return nullptr;
    return button;
}

void EventSystem::ProcessInput()
{
    if (!s_eventsEnabled)
        return;
    const Vec2 point = Input::PressPosition();
    if (Input::IsPressBegan())
    {
        ReleasePressed();
        if (Button* button = ButtonAt(point))
        {
            button->m_pressed = true;
            s_pressedButton = button->RefAs<Button>();
        }
    }
    Button* pressed = s_pressedButton.Get();
    if (!pressed)
        return;
    const bool over = ButtonAt(point) == pressed;
    if (Input::IsPressEnded())
    {
        ReleasePressed();
        if (over)
            pressed->Click();
        return;
    }
    // Held: show the pressed look only while the pointer stays on the button.
    pressed->m_pressed = over;
}

namespace detail
{

void UiInit()
{
    s_eventsEnabled = true;
    s_pressedButton.Reset();
}

void UiShutdown()
{
    s_pressedButton.Reset();
    s_graphics.clear();
    s_buttons.clear();
}

void UiProcessInput()
{
    EventSystem::ProcessInput();
}

} // namespace detail

} // namespace bv
