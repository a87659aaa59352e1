#pragma once
// A one-line text the player types (a name). A press on the field starts editing it and the
// window then takes typing; Enter, a press elsewhere, or disabling the field ends it.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bv
{

class InputField : public Behaviour<InputField>, public PointerHandler
{
public:
    /// Shows what was typed (with a caret while editing).
    Ref<Text> textComponent;
    /// Shown instead while nothing is typed.
    Ref<Text> placeholder;
    /// Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    bool interactable = true;
    /// Called after every change of the text, with the new text.
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    /// Called when editing ends, with the text.
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    /// Cut to the limit; tells onValueChanged when the text changed.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);

    [[nodiscard]] bool IsFocused() const;
    void ActivateInputField();
    void DeactivateInputField();

    /// The field being edited, or nullptr.
    [[nodiscard]] static InputField* Focused();
    // Typing from the platform (the window, tests); it goes to the field being edited.
    static void TypeText(std::string_view utf8);
    static void TypeBackspace();
    static void TypeEnter();

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnCloned(const CloneMap& map) override;
    void OnPointerDown(Vec2 screen) override;

private:
    void Show();

    std::string m_text;
};

} // namespace bv
