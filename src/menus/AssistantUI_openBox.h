#pragma once
// A timer box that is ready: the box picture, the pack's name and a button that opens the
// tasks tab's box of this pack, when the tab has one.
#include "menus/IAssistantState.h"
#include "progression/TaskPack.h"

#include <functional>
#include <optional>

namespace bv
{

class AssistantUI_openBox final : public IAssistantState
{
public:
    void Init(AssistantUI& ui, const AssistantAdvice& data) override;
    void OnBtnUseDown() override;

private:
    std::optional<TaskPack> m_pack;
    /// The tasks tab's box of the pack as found by Init: opens it from the assistant.
    std::function<void()> m_box;
};

} // namespace bv
