#pragma once
// The scene's short message: a text popped up at a point and gone again when its "Show"
// clip ends. The aids' refusal messages use the same popup.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class Animator;
class Text;
class Transform;

class PopUpText : public Behaviour<PopUpText>
{
public:
    static inline Ref<PopUpText> instance;

    // Settings of the scene.
    Ref<Text> m_text;
    Ref<GameObject> m_panel;  // shown and placed with the text; none: the text's own object
    Ref<Animator> m_animator; // or none; its "Show" clip hides the popup when it ends

    /// Shows `text` at a world point (the popup keeps its depth).
    void Show(const std::string& text, Vec2 position);
    /// Shows `text` attached to `parent`, at its position.
    void Show(const std::string& text, Transform& parent);
    [[nodiscard]] bool IsShown() const;
    void Hide();

    void Awake() override;
    void OnDestroy() override;
    void OnCloned(const CloneMap& map) override;

private:
    [[nodiscard]] GameObject* ShownObject() const;
    void Reveal(const std::string& text);
    void PlaceAt(GameObject& object, Vec2 position);
};

} // namespace bv
