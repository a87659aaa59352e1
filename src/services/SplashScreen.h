#pragma once
// The backdrop that dims a scene behind its dialogs. A scene has at most one: the first to
// wake registers as `instance`, later ones remove themselves. Its canvas normally draws in
// an order of its own, between the scene and the dialogs; while two dialogs are open the
// dialogs put it under the upper one of the lower pair with its own order off, so that it
// dims everything below the top dialog.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Canvas;
class GameObject;
class Image;

class SplashScreen : public Behaviour<SplashScreen>
{
public:
    /// The dimming picture (on this object or a child) and the canvas that orders it.
    Ref<Image> m_image;
    Ref<Canvas> m_canvas;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

    void ShadowOn();
    void ShadowOff();
    [[nodiscard]] bool IsShadowOn() const;
    /// Moves the backdrop under `parent` (drawn after that parent's own pictures).
    void SetParent(Transform* parent);
    /// Puts the backdrop back under the parent it had when it was enabled.
    void ReverseParent();
    /// Whether the backdrop's canvas draws in its own order (off: its parent's order).
    void SetOvverideSorting(bool on);

    static inline Ref<SplashScreen> instance;

private:
    Ref<GameObject> m_homeParent; // none: the scene root
};

} // namespace bv
