/*
 * Shows and hides the dimming picture and moves the backdrop between a borrowed parent and its
 * home. OnEnable records the home that ReverseParent later returns to. Without a picture or canvas
 * the matching calls do nothing.
 */
#include "services/SplashScreen.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Widgets.h"
#include "foundation/SingletonComponent.h"

namespace bv
{

void SplashScreen::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void SplashScreen::OnEnable()
{
    Transform* parent = transform().Parent();
    m_homeParent = parent ? parent->gameObject().SelfRef() : Ref<GameObject>();
}

void SplashScreen::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void SplashScreen::ShadowOn()
{
    if (Image* image = m_image.Get())
        image->gameObject().SetActive(true);
}

void SplashScreen::ShadowOff()
{
    if (Image* image = m_image.Get())
        image->gameObject().SetActive(false);
}

// An inactive ancestor makes this false even after ShadowOn, because the whole hierarchy counts.
bool SplashScreen::IsShadowOn() const
{
    const Image* image = m_image.Get();
    return image && image->gameObject().ActiveInHierarchy();
}

void SplashScreen::SetParent(Transform* parent)
{
    transform().SetParent(parent, false);
    transform().SetAsLastSibling();
}

void SplashScreen::ReverseParent()
{
    // With no recorded home, or one that no longer resolves, the backdrop goes to the scene root.
    GameObject* home = m_homeParent.Get();
    transform().SetParent(home ? &home->transform() : nullptr, false);
    // First under its home: drawn before the dialogs that share it.
    transform().SetSiblingIndex(0);
}

void SplashScreen::SetOvverideSorting(bool on)
{
    if (Canvas* canvas = m_canvas.Get())
        canvas->SetEnabled(on);
}

} // namespace bv
