#pragma once
#include "engine/Component.h"

namespace bv
{

/// The task's info button: shown only in a task game once the game's tutorial is over. It
/// stays findable in free play, only drawn and pressable in a task game.
class TaskInfoButton : public Behaviour<TaskInfoButton>
{
public:
    void LateUpdate() override;
};

} // namespace bv
