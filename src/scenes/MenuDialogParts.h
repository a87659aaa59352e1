#pragma once
// The pieces the menu's dialogs are made of, shared by the builders of the menu's dialogs and
// of the shop's.
#include "art/Catalogue.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "scenes/MenuBuilding.h"

#include <string>

namespace bv
{

class Button;
class DlgAbstract;
class Image;
class Slider;
class Text;
class Transform;
class UIRect;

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
/// Hides a part the dialog does without (its title or message); none is fine.
void HideText(Text* text);
/// A square picture centred at `top` from the panel's top; it keeps its shape and lets presses
/// through.
Image& AddPicture(const std::string& name, Transform* panel, float top, float size);

/// Where a price's number and the currency's icon before it sit on a button.
struct PriceLook
{
    float textX = -20.0f;
    Vec2 textSize{220.0f, 100.0f};
    float iconX = -30.0f;
    float iconSize = 76.0f;
};
/// Turns the button's label into a price: the currency's icon left of the number, the two
/// centred together. Returns the label.
Text& MakePriceLabel(Button& button, const std::string& iconName, art::Icon currency,
                     Color currencyColor, const PriceLook& look);
/// A bar that shows a pack's difficulty out of the most a pack can have. The level-up dialog's
/// bar catches presses, the shop's do not.
Slider& AddDifficultyBar(const std::string& name, Transform* parent, const UIRect& rect,
                         bool catchesPresses);

/// A menu dialog as its builder starts it: the panel's parts, the dialog on the root and the
/// panel to build on.
template <class Dlg> struct MenuDialog
{
    DialogParts parts;
    Dlg& dialog;
    Transform* panel;
};
template <class Dlg>
MenuDialog<Dlg> AddMenuDialog(const std::string& name, Transform* layer, Vec2 size)
{
    DialogParts parts = AddMenuDialogPanel(name, layer, size);
    Dlg& dialog = parts.root->template AddComponent<Dlg>();
    Transform* panel = &parts.panel->transform();
    return {parts, dialog, panel};
}

} // namespace bv
