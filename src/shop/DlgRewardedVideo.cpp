/*
 * Trades an advert for a task pack. OpenDlg shows whether an advert is ready; OnWatchBtnDown
 * subscribes two static handlers, starts the advert and closes the dialog. From then on the
 * outcome arrives through AdManager's events: a reward adds the pack's tasks to the user, a close
 * without one grants nothing. The static tokens are shared by all instances, so one advert is
 * awaited at a time.
 */
#include "shop/DlgRewardedVideo.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Widgets.h"
#include "foundation/EventManager.h"
#include "hud/PopUpText.h"
#include "menus/MainMenuDialogs.h"
#include "progression/TaskPackRules.h"
#include "progression/User.h"
#include "services/Localization.h"
#include "services/ads/AdManager.h"

namespace bv
{

namespace
{

void SetActive(const Ref<GameObject>& object, bool active)
{
    if (GameObject* o = object.Get())
        o->SetActive(active);
}

AdManager* Ads()
{
    // Callers get null when there is no advert manager and treat it as no advert available.
    return AdManager::HasInstance() ? &AdManager::Instance() : nullptr;
}

} // namespace

void DlgRewardedVideo::OpenDlg(const TaskPack& pack, bool isAssistant)
{
    m_pack = pack;
    m_isAssistant = isAssistant;
    const AdManager* ads = Ads();
    // Either kind will do, in the same order of preference as OnWatchBtnDown.
    const bool available = ads && (ads->IsRewardedVideoLoad() || ads->IsInterstitialLoad());
    if (Text* title = m_title.Get())
        title->SetText(Localization::Get("dlg_rewardedVideo_title"));
    if (Text* message = m_message.Get())
        message->SetText(Localization::Get(available ? "dlg_rewardedVideo_availableMessage"
                                                     : "dlg_rewardedVideo_unavailableMessage"));
    SetActive(m_activeWatchBtn, available);
    SetActive(m_inactiveWatchBtn, !available);
    DlgAbstract::OpenDlg();
}

void DlgRewardedVideo::OnWatchBtnDown()
{
    if (!IsOpened() || !m_pack)
        return;
    if (AdManager* ads = Ads())
    {
        // Asked again at the press, since what was loaded when the dialog opened may be gone by
        // now.
        if (ads->IsRewardedVideoLoad())
        {
            // Attached before the show call, so that a notification raised during that call is not
            // missed.
            AttachHandlers(*m_pack);
            ads->RewardedShow();
        }
        else if (ads->IsInterstitialLoad())
        {
            // The stand-in pays on its close; the no-reward listener is there only for an
            // advert that cannot go on screen, so that nothing stays attached.
            AttachHandlers(*m_pack);
            ads->InterstitialRewardedShow();
        }
    }
    EventManager::SpeedUpVideoEvent.SafeInvoke(m_isAssistant);
    CloseDlg();
}

bool DlgRewardedVideo::IsWaitingForAdvert()
{
    return s_rewardToken.IsValid() || s_closedToken.IsValid();
}

void DlgRewardedVideo::AttachHandlers(const TaskPack& pack)
{
    // A press whose advert has not ended yet gives way: one advert, one pack.
    DetachHandlers();
    // The pack is captured by value because the dialog may be showing another one by the time the
    // reward comes.
    s_rewardToken = AdManager::Action_VideoIsRewarded.Subscribe(
        [pack]
        {
            // Whichever notification comes first removes both handlers. A close after the reward
            // is then not heard, and a repeated reward grants nothing more.
            DetachHandlers();
            Log::Info("Adverts: reward for {}", pack.name);
            User::Instance().AddTasks(TaskPackRules::OpenPack(pack));
        });
    s_closedToken = AdManager::Action_VideoIsClosed.Subscribe(
        []
        {
            DetachHandlers();
            // Closed early is the player's choice; an advert that never went up needs a word.
            if (AdManager::HasInstance() && AdManager::Instance().HasRewardedFailedToShow())
                ShowFailedMessage();
        });
}

void DlgRewardedVideo::ShowFailedMessage()
{
    PopUpText* popUp = PopUpText::instance.Get();
    MainMenuDialogs* dialogs = MainMenuDialogs::instance.Get();
    // The dialog is looked up afresh, as this static method has no instance; it serves as the
    // anchor for the pop-up.
    DlgRewardedVideo* dialog = dialogs ? dialogs->RewardedDlg() : nullptr;
    if (popUp && dialog)
        popUp->Show(Localization::Get("dlg_rewardedVideo_failedMessage"), dialog->transform());
}

void DlgRewardedVideo::DetachHandlers()
{
    AdManager::Action_VideoIsRewarded.Unsubscribe(s_rewardToken);
    AdManager::Action_VideoIsClosed.Unsubscribe(s_closedToken);
}

} // namespace bv
