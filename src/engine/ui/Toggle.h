#pragma once
// A button that flips between on and off: a click flips it, then calls the button's own
// listeners. Its `graphic` (a check mark, an "off" cross) is shown while it is on.
#include "engine/GameObject.h"
#include "engine/ui/Widgets.h"

#include <functional>
#include <vector>

namespace bv
{

class Toggle : public Behaviour<Toggle, Button>
{
public:
    Ref<GameObject> graphic;
    /// Called with the new state whenever it flips.
    std::vector<std::function<void(bool)>> onValueChanged;

    [[nodiscard]] bool IsOn() const { return m_isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Click() override;
    void OnEnable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void ShowGraphic();

    bool m_isOn = true;
};

} // namespace bv
