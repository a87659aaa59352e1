#pragma once
// One message of a tutorial: shown with the trigger "Show", closed with "Close", and
// deactivated when the closing clip ends (at once without an animator).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <string>

namespace bv
{

class Animator;
class Text;

class MessagePopup : public Behaviour<MessagePopup>
{
public:
    Ref<Text> m_message;
    Ref<Animator> m_animator; // or none

    void Show();
    void Close();
    /// Called when the closing clip ends.
    void DisableAfterClosing();
    void SetText(const std::string& text);
    /// Moves the message's parent (reference units of its canvas).
    void SetPosition(Vec2 position);
    [[nodiscard]] bool IsShown() const;
};

} // namespace bv
