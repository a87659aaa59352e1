#pragma once
// The dialogs of every game scene: game over, task complete, task failure, task information
// and exit, on the scene's dialog layer.

namespace bv
{

class GameHud;
class GameUIController;
class Transform;

/// Builds the five game dialogs on `layer` and hands them to the HUD controller; the
/// game-over dialog's score line goes to the HUD.
void AddGameDialogs(Transform* layer, GameHud& hud, GameUIController& ui);

} // namespace bv
