#include "games/lantoro/FigureLantoro.h"

#include "core/GameController.h"
#include "core/GameHeader.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Physics2D.h"

namespace bv
{

bool FigureLantoro::IsPressOnFigure() const
{
    const Camera* camera = Camera::Main();
    // The next figure's collider is off, so only the current and hold figures answer.
    const auto* box = gameObject().GetComponent<BoxCollider2D>();
    if (!camera || !box || !box->Enabled())
        return false;
    return box->OverlapPoint(camera->ScreenToWorldPoint(Input::PressPosition()).XY());
}

void FigureLantoro::FigureLateUpdate()
{
    if (m_isDrawed)
        return;
    // While paused (the end check, a dialog, game over) the figures take no taps either.
    const GameController* controller = GameController::instance.Get();
    const bool paused = controller && controller->IsPause;
    if (!paused && Input::IsPressBegan() && IsPressOnFigure())
        if (GameHeader* header = GameHeader::instance.Get())
            header->SwitchFigures();
    MoveToRest();
}

} // namespace bv
