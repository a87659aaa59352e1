#pragma once
// The overlay a scene shows while the next one loads. Every scene carries its own; the first
// to wake registers as `instance` and any other one removes itself. Shown by SceneLoader, it
// stays until the new scene replaces the old one (which brings its own, hidden).
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class GameObject;

class LoadingScreen : public Behaviour<LoadingScreen>
{
public:
    /// The overlay object, hidden until OpenScreen.
    Ref<GameObject> m_loadingScreen;

    void Awake() override;
    void OnDestroy() override;

    void OpenScreen();
    void CloseScreen();
    [[nodiscard]] bool IsOpen() const;

    static inline Ref<LoadingScreen> instance;
};

} // namespace bv
