/*
 * Shows the skip button while a game tutorial or a menu scenario runs, and passes a press on to
 * what is running. LateUpdate polls this every frame, so no tutorial has to announce itself.
 */
#include "tutorials/TutorialSkipButton.h"

#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"
#include "tutorials/GameTutorialAbstract.h"
#include "tutorials/TutorialController.h"
#include "tutorials/TutorialScenarioAbstract.h"

namespace bv
{

bool TutorialSkipButton::IsAnyTutorialRunning()
{
    if (GameTutorialAbstract::Running())
        return true;
    // HasInstance is asked first, so Instance is not called when there is no controller.
    return TutorialController::HasInstance() && TutorialController::Instance().IsScenarioRunning();
}

void TutorialSkipButton::Skip()
{
    if (GameTutorialAbstract* tutorial = GameTutorialAbstract::Running())
        tutorial->SkipTutorial();
    // A running scenario also means that CurrScenario is not null, so its result is used
    // unchecked.
    if (TutorialController::HasInstance() && TutorialController::Instance().IsScenarioRunning())
        TutorialController::Instance().CurrScenario()->SkipTutorial();
}

void TutorialSkipButton::Awake()
{
    if (GameObject* view = m_view.Get())
        if (Button* button = view->GetComponentInChildren<Button>(true))
            button->AddListener([] { Skip(); });
}

void TutorialSkipButton::LateUpdate()
{
    GameObject* view = m_view.Get();
    if (!view)
        return;
    const bool shown = IsAnyTutorialRunning();
    if (view->ActiveSelf() != shown)
        view->SetActive(shown);
}

} // namespace bv
