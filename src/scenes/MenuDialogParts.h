#pragma once
// The pieces the menu's dialogs are made of, shared by the builders of the menu's dialogs and
// of the shop's.
#include "engine/Math.h"

#include <string>

namespace bv
{

class Button;
class DlgAbstract;
class Text;
class Transform;
class UIRect;
struct DialogParts;

/// A rounded button with one label that shrinks to fit.
Button& AddTextButton(const std::string& name, Transform* parent, const UIRect& rect, Color color,
                      const std::string& label, float fontSize = 50.0f);
/// A button of the bottom row at `x` from the panel's bottom centre.
Button& AddRowButton(const std::string& name, Transform* panel, float x, Color color,
                     const std::string& label);
/// The button's label.
Text* TextOf(Button& button);
/// The panel with its title and message, its one button removed (each dialog makes its own).
DialogParts AddMenuDialogPanel(const std::string& name, Transform* layer, Vec2 size);
/// The cross in the panel's top right corner; the title keeps clear of it.
void AddCloseCross(const DialogParts& parts, DlgAbstract& dialog);
/// The message area between `top` and `bottom` (from the panel's top and bottom).
void FitMessage(const DialogParts& parts, float top, float bottom);
/// Where the bottom row's buttons end, from the panel's bottom, with the gap above them.
[[nodiscard]] float RowButtonsTop();

} // namespace bv
