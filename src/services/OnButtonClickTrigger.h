#pragma once
// Makes a button click audibly: put it on the button's object and every click raises
// ButtonClickEvent with that button, which the audio controller answers with its click.
#include "engine/Component.h"
#include "engine/Ref.h"

namespace bv
{

class Button;

class OnButtonClickTrigger : public Behaviour<OnButtonClickTrigger>
{
public:
    OnButtonClickTrigger() = default;
    // A copy finds the button of its own object.
    OnButtonClickTrigger(const OnButtonClickTrigger& o) : Behaviour<OnButtonClickTrigger>(o) {}

    /// The button it raises for; empty until it found one on its object.
    [[nodiscard]] Button* GetButton() const { return m_button.Get(); }

    void Awake() override;
    /// A trigger added before its button finds it here.
    void Start() override;

private:
    void Attach();

    Ref<Button> m_button;
};

} // namespace bv
