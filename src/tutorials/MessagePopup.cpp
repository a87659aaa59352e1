/*
 * Shows and closes one message through animator triggers. With an animator running, Close only
 * starts the closing and DisableAfterClosing completes it; otherwise Close deactivates the object
 * itself.
 */
#include "tutorials/MessagePopup.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

namespace bv
{

void MessagePopup::Show()
{
    gameObject().SetActive(true);
    if (Animator* animator = m_animator.Get())
    {
        // A "Close" left over from an interrupted closing would otherwise close the message just
        // shown.
        animator->ResetTrigger("Close");
        animator->SetTrigger("Show");
    }
}

void MessagePopup::Close()
{
    if (!gameObject().ActiveSelf())
        return;
    Animator* animator = m_animator.Get();
    // An animator that is not running would never reach the end of the closing clip.
    if (!animator || !animator->IsActiveAndEnabled())
    {
        DisableAfterClosing();
        return;
    }
    animator->ResetTrigger("Show");
    animator->SetTrigger("Close");
}

void MessagePopup::DisableAfterClosing()
{
    gameObject().SetActive(false);
}

void MessagePopup::SetText(const std::string& text)
{
    if (Text* message = m_message.Get())
        message->SetText(text);
}

void MessagePopup::SetPosition(Vec2 position)
{
    Text* message = m_message.Get();
    Transform* parent = message ? message->transform().Parent() : nullptr;
    if (!parent)
        return;
    const Vec3 at = parent->LocalPosition();
    // Only x and y change; the parent keeps its depth.
    parent->SetLocalPosition({position.x, position.y, at.z});
}

bool MessagePopup::IsShown() const
{
    return gameObject().ActiveInHierarchy();
}

} // namespace bv
