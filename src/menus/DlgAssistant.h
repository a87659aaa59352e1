#pragma once
// The assistant: a column of cards, one per suggestion of the advice, most worth doing
// first; as many as it has cards, the rest hidden. The cards are rebuilt from a fresh list at
// every opening and whenever gold or gems change while it is shown, so a purchase made from
// a card changes the cards at once. The menu's assistant button hides while it is open.
// Closing leaves the stack of dialogs at once, as every dialog does, but the panel plays its
// animator's "Close" clip before it goes instead of vanishing.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/AssistantData.h"

#include <memory>
#include <vector>

namespace bv
{

class AssistantUI;
class GameObject;
class Text;

class DlgAssistant : public Behaviour<DlgAssistant, DlgAbstract>
{
public:
    // Settings of the scene.
    Ref<Text> m_title;
    std::vector<Ref<AssistantUI>> m_viewElements;
    Ref<GameObject> m_openDlgBtn;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OpenDlg() override;
    void CloseDlg() override;
    void Init();
    /// The animator's end of the "Close" clip (the scene hooks it up).
    void OnCloseClipEnded();
    [[nodiscard]] bool IsClosing() const { return m_closing; }
    void SetViewElementsData(const std::vector<AssistantAdvice>& list);

    /// The advice behind the cards as last shown.
    [[nodiscard]] const std::vector<AssistantAdvice>& ShownAdvice() const { return m_shown; }
    [[nodiscard]] AssistantData* Data() const { return m_data.get(); }

    static constexpr const char* kTitleKey = "dlg_assistant_title";
    static constexpr const char* kCloseState = "Close";

private:
    void OnCurrencyChanged(int change);
    void PlayCloseAnimation();

    std::shared_ptr<AssistantData> m_data;
    std::vector<AssistantAdvice> m_shown;
    bool m_closing = false;
};

} // namespace bv
