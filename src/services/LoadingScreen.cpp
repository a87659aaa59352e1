/*
 * Shows and hides the scene's overlay object, while Awake and OnDestroy claim and release the
 * shared `instance`.
 */
#include "services/LoadingScreen.h"

#include "engine/GameObject.h"
#include "foundation/SingletonComponent.h"

namespace bv
{

void LoadingScreen::Awake()
{
    ClaimSceneInstance(instance, *this);
}

void LoadingScreen::OnDestroy()
{
    ReleaseSceneInstance(instance, *this);
}

void LoadingScreen::OpenScreen()
{
    // Without an overlay object the call does nothing.
    if (GameObject* overlay = m_loadingScreen.Get())
        overlay->SetActive(true);
}

void LoadingScreen::CloseScreen()
{
    if (GameObject* overlay = m_loadingScreen.Get())
        overlay->SetActive(false);
}

bool LoadingScreen::IsOpen() const
{
    const GameObject* overlay = m_loadingScreen.Get();
    // A missing overlay counts as closed.
    return overlay && overlay->ActiveSelf();
}

} // namespace bv
