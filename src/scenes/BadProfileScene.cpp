/*
 * Sets up a scene holding a camera, one dialog that is visible from the start and a loading
 * screen, and registers its builder with the scene manager.
 */
#include "scenes/BadProfileScene.h"

#include "art/Colors.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "scenes/MenuBuilding.h"
#include "services/SceneLoader.h"
#include "startup/DldBadProfile.h"

namespace bv
{

void BuildBadProfileScene(Scene& /*scene*/)
{
    Ref<GameObject> cameraObject = GameObject::Create("Main Camera");
    cameraObject->AddComponent<Camera>().backgroundColor = art::kBackground;

    Ref<GameObject> layer = AddDialogsLayer(false);
    // No button opens this dialog, so it must not start hidden.
    DialogParts parts = AddDialogPanel(
        "DldBadProfile", &layer->transform(),
        {.size = {900.0f, 860.0f}, .buttonColor = art::kAccent, .startHidden = false});
    auto& dialog = parts.root->AddComponent<DldBadProfile>();
    // The settings are read while the scene is being built, so they have to be in place before it
    // loads.
    const OnlineSettings& settings = OnlineSettings::Current();
    dialog.m_salt = settings.serverSalt;
    dialog.m_password = settings.answerPassPhrase;
    dialog.m_title = parts.title;
    dialog.m_message = parts.message;
    dialog.m_updateBtnText = parts.buttonText;
    dialog.m_okBtn = parts.button;
    dialog.m_shadow = parts.shadow;

    AddLoadingScreen();
}

// Must run before the scene is first asked for by name or build index.
void RegisterBadProfileScene()
{
    SceneManager::Register(ServerConnector::kBadProfileScene, SceneLoader::kBadProfileBuildIndex,
                           BuildBadProfileScene);
}

} // namespace bv
