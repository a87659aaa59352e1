#include "engine/ui/Widgets.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/detail/Systems.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyFocus.h"

#include <algorithm>

namespace bv
{

namespace
{

std::vector<Graphic*> s_graphics;
std::vector<Button*> s_buttons;
bool s_eventsEnabled = true;
Ref<Button> s_pressedButton; // the button the current press began on
Ref<Component> s_handler;    // the PointerHandler the current press went to
bool s_pressActive = false;
bool s_dragging = false;
Vec2 s_pressStart;
Vec2 s_lastPoint;

/// How far a press travels before it counts as a drag: about 1 % of the screen's height.
float DragThreshold()
{
    return std::max(8.0f, 0.012f * static_cast<float>(Screen::Height()));
}

PointerHandler* Handler()
{
    Component* component = s_handler.Get();
    if (!component || !component->IsActiveAndEnabled())
        return nullptr;
    return dynamic_cast<PointerHandler*>(component);
}

/// The nearest enabled component on the object or above it that follows presses.
Component* HandlerAbove(const GameObject& object)
{
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        for (const auto& component : t->gameObject().Components())
            if (dynamic_cast<PointerHandler*>(component.get()) && !component->IsDestroyed() &&
                component->IsActiveAndEnabled())
                return component.get();
    return nullptr;
}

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
    if (PointerHandler* handler = Handler(); handler && s_pressActive)
        handler->OnPointerUp(s_lastPoint);
    s_handler.Reset();
    s_pressActive = false;
    s_dragging = false;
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
        BeginPress(point);
    if (!s_pressActive)
        return;
    FollowPress(point);
    if (Input::IsPressEnded())
        EndPress(point);
}

void EventSystem::BeginPress(Vec2 screen)
{
    ReleasePressed();
    s_pressActive = true;
    s_pressStart = s_lastPoint = screen;
    Graphic* hit = Raycast(screen);
    if (Component* handler = hit ? HandlerAbove(hit->gameObject()) : nullptr)
        s_handler = handler->RefAs<Component>();
    // A press anywhere but on the field being edited ends the editing.
    if (InputField* field = InputField::Focused(); field && !s_handler.Is(field))
        field->DeactivateInputField();
    if (!hit)
        return;
    if (Button* button = ButtonAt(screen))
    {
        button->m_pressed = true;
        s_pressedButton = button->RefAs<Button>();
    }
    if (PointerHandler* handler = Handler())
        handler->OnPointerDown(screen);
}

void EventSystem::FollowPress(Vec2 screen)
{
    PointerHandler* handler = Handler();
    if (handler && !s_dragging && Vec2::Distance(screen, s_pressStart) > DragThreshold())
    {
        // The press became a drag: it scrolls or slides, it no longer clicks.
        s_dragging = true;
        if (Button* button = s_pressedButton.Get())
            button->m_pressed = false;
        s_pressedButton.Reset();
    }
    if (handler && s_dragging && !(screen == s_lastPoint))
        handler->OnDrag(screen, screen - s_lastPoint);
    s_lastPoint = screen;
    // Held: show the pressed look only while the pointer stays on the button.
    if (Button* button = s_pressedButton.Get())
        button->m_pressed = ButtonAt(screen) == button;
}

void EventSystem::EndPress(Vec2 screen)
{
    Button* button = s_pressedButton.Get();
    const bool click = button && ButtonAt(screen) == button;
    ReleasePressed();
    if (click)
        button->Click();
}

namespace detail
{

void UiInit()
{
    s_eventsEnabled = true;
    s_pressedButton.Reset();
    s_handler.Reset();
    s_pressActive = s_dragging = false;
}

void UiShutdown()
{
    s_pressedButton.Reset();
    s_handler.Reset();
    s_pressActive = s_dragging = false;
    s_graphics.clear();
    s_buttons.clear();
    KeyFocus::Reset();
}

void UiProcessInput()
{
    EventSystem::ProcessInput();
    KeyFocus::ProcessInput();
}

} // namespace detail

} // namespace bv
