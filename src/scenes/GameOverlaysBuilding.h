#pragma once
// What every game scene lays over its HUD besides the dialogs: the vibration of removed rows,
// the sliding panel with the music, sounds and vibration switchers (opened by a gear button
// above the exit button), and the one-time tip.

namespace bv
{

class Transform;

/// The tip's object; the store keeps under this name that the tip was shown.
inline constexpr const char* kTipScreenName = "TipScreen_Menu";
/// The button that closes the tip.
inline constexpr const char* kTipOkButtonName = "btn_tipOk";

/// Adds them to the game's HUD canvas `root`.
void AddGameOverlays(Transform* root);

} // namespace bv
