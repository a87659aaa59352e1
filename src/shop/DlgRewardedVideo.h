#pragma once
// Offers a free task pack for watching an advert: a rewarded video when one is loaded, else
// the loaded interstitial in its place. The pack is granted only when the advert side says
// the reward is due; closing the video early grants nothing. The listeners outlive the
// dialog (it closes as the advert goes up) and go as soon as either notification arrives.
#include "engine/Event.h"
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/TaskPack.h"

#include <optional>

namespace bv
{

class GameObject;
class Text;

class DlgRewardedVideo : public Behaviour<DlgRewardedVideo, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_message;
    /// The watch button, shown when an advert is ready, and its greyed twin shown otherwise.
    Ref<GameObject> m_activeWatchBtn;
    Ref<GameObject> m_inactiveWatchBtn;

    void OpenDlg(const TaskPack& pack, bool isAssistant);
    void OnWatchBtnDown();

    [[nodiscard]] const std::optional<TaskPack>& Pack() const { return m_pack; }
    /// Whether a watch press is still waiting to hear how its advert ended.
    [[nodiscard]] static bool IsWaitingForAdvert();

private:
    static void AttachHandlers(const TaskPack& pack);
    static void DetachHandlers();
    static void ShowFailedMessage();

    std::optional<TaskPack> m_pack;
    bool m_isAssistant = false;

    static inline EventToken s_rewardToken;
    static inline EventToken s_closedToken;
};

} // namespace bv
