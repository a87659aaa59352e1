/*
 * Runs the falling box: a physics body whose visible picture is a separate object under
 * m_viewParent. Awake builds the picture and looks up its parts, and LateUpdate keeps it over the
 * body. The first collision raises BoxOnGroundEvent and, after m_effectsDelay, StartEffects swaps
 * the closed picture for the open one. If the template or the parent is missing there is no
 * picture, and the other methods skip the parts they can't find.
 */
#include "menus/TasksBox.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/ParticleBurst.h"
#include "engine/ui/Canvas.h"

#include <string>

namespace bv
{

namespace
{

// Searches depth first below root, not root itself. A child is tested before its own descendants,
// the first match wins, and null means no such name.
GameObject* FindChild(GameObject& root, const std::string& name)
{
    for (Transform* child : root.transform().Children())
    {
        if (child->gameObject().Name() == name)
            return &child->gameObject();
        if (GameObject* found = FindChild(child->gameObject(), name))
            return found;
    }
    return nullptr;
}

Ref<GameObject> RefOf(GameObject* object)
{
    return object ? object->SelfRef() : Ref<GameObject>{};
}

template <class T> Ref<T> ComponentOf(GameObject* object)
{
    T* component = object ? object->GetComponent<T>() : nullptr;
    // The template keyword is needed because RefAs is a member template of a type that depends on
    // T.
    return component ? component->template RefAs<T>() : Ref<T>{};
}

} // namespace

void TasksBox::Awake()
{
    const GameObject* picture = m_viewTemplate.Get();
    GameObject* parent = m_viewParent.Get();
    if (picture == nullptr || parent == nullptr)
        return;
    m_view = Instantiate(*picture, &parent->transform());
    GameObject& view = *m_view;
    view.SetActive(true);
    m_openBox = RefOf(FindChild(view, "img_openBox"));
    m_closeBox = RefOf(FindChild(view, "img_closeBox"));
    m_whiteExplosion = ComponentOf<ParticleBurst>(FindChild(view, "fx_whiteExplosion"));
    m_lights = ComponentOf<ParticleBurst>(FindChild(view, "fx_lights"));
    m_startTaskPoint = RefOf(FindChild(view, "pt_startTask"));
    m_animator = ComponentOf<Animator>(&view);
    // The box starts closed, whatever the template shows; StartEffects turns the open picture on.
    if (GameObject* open = m_openBox.Get())
        open->SetActive(false);
    // Places the picture at once, so it needn't wait at the template's position for the first
    // LateUpdate.
    FollowBody();
}

void TasksBox::OnCloned(const CloneMap& map)
{
    // The picture of the original is not the copy's: the copy makes its own when it wakes.
    m_viewTemplate = map.Remap(m_viewTemplate);
}

void TasksBox::OnDestroy()
{
    // The picture hangs under m_viewParent and not under the box, so it would outlive the box if
    // it weren't destroyed here.
    if (m_view)
        Destroy(m_view);
}

void TasksBox::LateUpdate()
{
    FollowBody();
}

void TasksBox::FollowBody()
{
    GameObject* view = m_view.Get();
    if (view == nullptr)
        return;
    const Vec3 world = transform().Position();
    // Depth is kept from the picture itself; the body drives x and y alone. With 100 units per
    // world unit and origin (0, 0), a body at (1.5, -2) puts the picture at (150, -200).
    const float z = view->transform().LocalPosition().z;
    view->transform().SetLocalPosition({m_viewOrigin.x + world.x * m_viewUnitsPerWorldUnit,
                                        m_viewOrigin.y + world.y * m_viewUnitsPerWorldUnit, z});
}

Vec2 TasksBox::StartTaskPosition() const
{
    const GameObject* view = m_view.Get();
    // Without a picture there is no start point to measure, so the cards start at the reference
    // point of the world's origin.
    if (view == nullptr)
        return m_viewOrigin;
    Vec2 at = view->transform().LocalPosition().XY();
    if (const GameObject* point = m_startTaskPoint.Get())
        at += point->transform().LocalPosition().XY();
    if (const GameObject* point = m_startTaskPoint.Get())
        if (const UIRect* rect = point->GetComponent<UIRect>())
            at += rect->position;
    return at;
}

void TasksBox::OnCollisionEnter2D(Collider2D& /*other*/)
{
    if (m_isCollisioned)
        return;
    // Set before the event is raised, so further bounces neither announce the landing again nor
    // start a second burst.
    m_isCollisioned = true;
    if (BoxOnGroundEvent)
        BoxOnGroundEvent();
    StartRoutine(EffectsLater());
}

Routine TasksBox::EffectsLater()
{
    co_await Wait::Seconds(m_effectsDelay);
    StartEffects();
}

void TasksBox::StartEffects()
{
    if (ParticleBurst* burst = m_whiteExplosion.Get())
        burst->Play();
    if (ParticleBurst* lights = m_lights.Get())
        lights->Play();
    if (GameObject* open = m_openBox.Get())
        open->SetActive(true);
    if (GameObject* closed = m_closeBox.Get())
        closed->SetActive(false);
}

bool TasksBox::IsOpenShown() const
{
    const GameObject* open = m_openBox.Get();
    // Tests the picture's own active flag, which stays true even when a parent is hidden.
    return open && open->ActiveSelf();
}

void TasksBox::Shake()
{
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger(kShake);
}

void TasksBox::GoOut()
{
    if (Animator* animator = m_animator.Get())
        animator->SetTrigger(kGoOut);
    // The lights are separate particles, so they are stopped along with the animation.
    if (ParticleBurst* lights = m_lights.Get())
        lights->Stop();
}

} // namespace bv
