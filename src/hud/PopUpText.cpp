/*
 * Shows one reusable message object at a world point or under a parent. Both Show overloads place
 * the object first and then go through Reveal, which sets the text, activates the object and
 * triggers the animation. A new message therefore replaces the one on screen.
 */
#include "hud/PopUpText.h"

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/SingletonComponent.h"

namespace bv
{

void PopUpText::Show(const std::string& text, Vec2 position)
{
    if (GameObject* shown = ShownObject())
        PlaceAt(*shown, position);
    Reveal(text);
}

void PopUpText::Show(const std::string& text, Transform& parent)
{
    GameObject* shown = ShownObject();
    if (!shown)
        return Reveal(text);
    // A widget goes under a widget, a world object under a world object: a widget under a
    // world object would leave its canvas. Otherwise it only takes the point.
    UIRect* rect = shown->GetComponent<UIRect>();
    // True when exactly one of the two is a widget. The overload called here also reveals the
    // text, hence the return.
    if ((rect != nullptr) != (parent.gameObject().GetComponent<UIRect>() != nullptr))
    {
        Show(text, parent.Position().XY());
        return;
    }
    shown->transform().SetParent(&parent, true);
    if (rect)
    {
        // Centre anchor and zero offset put the widget on the middle of its new parent.
        rect->anchor = {0.5f, 0.5f};
        rect->position = {};
    }
    else
    {
        const float depth = shown->transform().Position().z;
        shown->transform().SetPosition(Vec3(parent.Position().XY(), depth));
    }
    Reveal(text);
}

void PopUpText::Reveal(const std::string& text)
{
    if (Text* label = m_text.Get())
        label->SetText(text);
    GameObject* shown = ShownObject();
    if (!shown)
        return;
    // Reset after placing, so a scale left by an earlier parent or clip does not carry over to
    // this message.
    shown->transform().SetLocalScale(1.0f);
    shown->SetActive(true);
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger("Show");
}

bool PopUpText::IsShown() const
{
    const GameObject* shown = ShownObject();
    return shown && shown->ActiveSelf();
}

void PopUpText::Hide()
{
    if (GameObject* shown = ShownObject())
        shown->SetActive(false);
}

void PopUpText::PlaceAt(GameObject& object, Vec2 position)
{
    UIRect* rect = object.GetComponent<UIRect>();
    if (!rect)
    {
        const float depth = object.transform().Position().z;
        object.transform().SetPosition(Vec3(position, depth));
        return;
    }
    // A widget anchored at the screen's centre: the offset takes it to the point.
    const Camera* camera = Camera::Main();
    const float scale = Canvas::ScaleFactor();
    if (!camera || scale <= 0.0f)
        return;
    const Vec2 screen = camera->WorldToScreenPoint(Vec3(position, 0.0f));
    const Vec2 center{Screen::Width() / 2.0f, Screen::Height() / 2.0f};
    rect->anchor = {0.5f, 0.5f};
    // Screen pixels become canvas units. On a 1080 by 1920 screen with a scale of 2, the pixel
    // (740, 1160) lies (200, 200) from the centre and gives an offset of (100, 100).
    rect->position = (screen - center) * (1.0f / scale);
}

// The panel has priority over the text's own object. Null means that neither is set, and callers
// then place and show nothing.
GameObject* PopUpText::ShownObject() const
{
    if (GameObject* panel = m_panel.Get())
        return panel;
    const Text* text = m_text.Get();
    return text ? &text->gameObject() : nullptr;
}

void PopUpText::Awake()
{
    ClaimSceneInstance(instance, *this, false);
}

void PopUpText::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void PopUpText::OnCloned(const CloneMap& map)
{
    m_text = map.Remap(m_text);
    m_panel = map.Remap(m_panel);
    m_animator = map.Remap(m_animator);
}

} // namespace bv
