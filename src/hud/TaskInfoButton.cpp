/*
 * Matches the button to the task and tutorial state after every frame's updates. It switches the
 * image, the press and the children but leaves its own object active, so LateUpdate keeps running.
 */
#include "hud/TaskInfoButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "hud/GameUIController.h"
#include "progression/TaskObject.h"

namespace bv
{

void TaskInfoButton::LateUpdate()
{
    const bool shown = TaskObject::RunningTask() && !GameUIController::IsTutorialRunning();
    if (Image* face = gameObject().GetComponent<Image>())
        face->SetEnabled(shown);
    if (Button* button = gameObject().GetComponent<Button>())
        button->interactable = shown;
    for (Transform* child : transform().Children())
        if (child->gameObject().ActiveSelf() != shown)
            child->gameObject().SetActive(shown);
}

} // namespace bv
