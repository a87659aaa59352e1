#include "startup/StartGame.h"

#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "foundation/EventManager.h"
#include "foundation/RunState.h"
#include "hud/DlgAbstract.h"
#include "menus/DlgUpdateGame.h"
#include "menus/DlgUpdateTerms.h"
#include "online/AnswerLimits.h"
#include "online/AppTimer.h"
#include "online/ApplicationInfo.h"
#include "online/OnlineSettings.h"
#include "online/ServerConnector.h"
#include "progression/Balance.h"
#include "progression/User.h"
#include "services/SceneLoader.h"
#include "store/DataUpdater.h"

#include <charconv>

namespace bv
{

namespace
{

std::optional<int> s_firstScene;

// The notification channel every local notification goes to.
constexpr const char* kChannelId = "channel_id";
constexpr const char* kChannelName = "Default Channel";
constexpr int kChannelImportance = 3; // default importance
constexpr const char* kChannelDescription = "Generic notifications";

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

/// Made outside the co_await: g++ 12 destroys the captures of a lambda written inside a
/// co_await expression twice.
[[nodiscard]] auto IsDoneOrLate(const std::shared_ptr<WebRequest>& request, double deadline)
{
    return [request, deadline] { return request->IsDone() || Time::RealTime() >= deadline; };
}

[[nodiscard]] auto IsRunningInTime(RoutineHandle handle, double deadline)
{
    return [handle, deadline] { return handle.IsRunning() && Time::RealTime() < deadline; };
}

/// A step still waiting when start-up's time for the network is up: it is stopped, so that an
/// answer coming later changes nothing, and start-up goes on as without a network.
bool GaveUp(ServerConnector& connector, RoutineHandle& handle, const char* step)
{
    if (!handle.IsRunning())
        return false;
    connector.StopRoutine(handle);
    Log::Info("Start-up: no answer to the {} in time; going on without it", step);
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

} // namespace

void StartGame::Start()
{
    // One budget for every request start-up waits on: a silent server costs seconds, not
    // minutes. Until then the web client is polled as often as its answers come.
    m_onlineDeadline = Time::RealTime() + kOnlineBudgetSeconds;
    WebRequest::SetStartUpPolling(true);
    StartRoutine(RequestAuthorization());
    StartRoutine(LoadGame());
}

void StartGame::OnDisable()
{
    WebRequest::SetStartUpPolling(false);
    if (m_listensToTerms)
    {
        EventManager::UpdateTermsDialogAcceptClicked.Unsubscribe(this, &StartGame::InitGame);
        m_listensToTerms = false;
    }
}

bool StartGame::IsTermsSwitchOn(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() && value == 1;
}

void StartGame::SetFirstScene(std::optional<int> buildIndex)
{
    s_firstScene = buildIndex;
}

std::optional<int> StartGame::FirstScene()
{
    return s_firstScene;
}

Routine StartGame::RequestAuthorization()
{
    if (const auto& hook = RunState::Current().startUp.registerNotificationChannel)
        hook(kChannelId, kChannelName, kChannelImportance, kChannelDescription);
    co_await Wait::Frames(1);
}

Routine StartGame::LoadGame()
{
    StartUpServices& services = RunState::Current().startUp;
    Call(services.setLanguage);
    Call(services.initAnalytics);
    Call(services.initNotifications);
    DataUpdater::UpdateData();

    if (User::AcceptNewTerms())
    {
        InitGame();
        co_return;
    }
    const std::shared_ptr<WebRequest> request = WebRequest::Get(
        OnlineSettings::Current().TermsSwitchUrl(), {.maxAnswerBytes = AnswerLimits::kSmallAnswer});
    co_await Wait::Until(IsDoneOrLate(request, m_onlineDeadline));
    if (!request->IsDone())
        Log::Info("Terms switch: Error - no answer in time");
    else if (!request->Error().empty())
        Log::Info("Terms switch: Error - {}", request->Error());
    if (request->IsDone() && request->Error().empty() && IsTermsSwitchOn(request->Text()))
    {
        EventManager::UpdateTermsDialogAcceptClicked.Subscribe(this, &StartGame::InitGame);
        m_listensToTerms = true;
        m_state = State::WaitingForTerms;
        // The player reads the dialog: frames are drawn as usual again.
        WebRequest::SetStartUpPolling(false);
        if (DlgUpdateTerms* dialog = m_dlgUpdateTerms.Get())
            dialog->OpenDlg();
        else
            Log::Info("Start-up: the scene has no update-terms dialog");
        co_return;
    }
    InitGame();
}

void StartGame::InitGame()
{
    if (m_listensToTerms)
    {
        EventManager::UpdateTermsDialogAcceptClicked.Unsubscribe(this, &StartGame::InitGame);
        m_listensToTerms = false;
    }
    // The accept button raises its event once per press; start-up runs once.
    if (m_initStarted)
        return;
    m_initStarted = true;
    m_state = State::Running;
    // After the terms dialog (polling was off while the player read it) the requests get a
    // budget of their own; otherwise they share the one the terms switch used.
    if (!WebRequest::IsStartUpPolling())
        m_onlineDeadline = Time::RealTime() + kOnlineBudgetSeconds;
    WebRequest::SetStartUpPolling(true);
    StartRoutine(InitRoutine());
}

Routine StartGame::InitRoutine()
{
    ServerConnector& connector = ServerConnector::Instance();
    // The server clock starts its first fetch while the other requests run.
    (void)AppTimer::Instance();
    const Ref<StartGame> self = RefAs<StartGame>();

    // 1. Is this version still allowed to play?
    RoutineHandle version = connector.CheckAppVersion(
        [self](const std::string& text)
        {
            if (StartGame* startGame = self.Get())
                startGame->CheckIsRightAppVersion(text);
        });
    co_await Wait::While(IsRunningInTime(version, m_onlineDeadline));
    GaveUp(connector, version, "version check");

    // 2. A configuration an older version downloaded is dropped before the new download.
    CheckIsNewAppVersion();

    // 3. A blocked player goes to "BadProfile" (the check loads it).
    RoutineHandle block = connector.CheckBlackList(
        [self](bool blocked)
        {
            if (StartGame* startGame = self.Get(); startGame && blocked)
                startGame->StopStartUp(State::Blocked);
        });
    co_await Wait::While(IsRunningInTime(block, m_onlineDeadline));
    GaveUp(connector, block, "block check");

    // 4. The newest configuration.
    RoutineHandle balance = connector.GetBalance(&StartGame::InitBalanceCallback);
    co_await Wait::While(IsRunningInTime(balance, m_onlineDeadline));
    if (GaveUp(connector, balance, "configuration download"))
    {
        // What a failed download does: the configuration from what is on the device.
        Log::Info("Balance download: Error - no answer in time");
        Balance::Reinitialise();
    }
    Balance::ReinitialiseIfPending(); // nothing holds a record yet
    WebRequest::SetStartUpPolling(false);

    // 5. The run-wide services, then the menu.
    StartUpServices& services = RunState::Current().startUp;
    Call(services.createAdManager);
    User::ForcedInit();
    Call(services.createAudioController);
    LoadNextScene();
}

void StartGame::CheckIsRightAppVersion(const std::string& text)
{
    const float minimum = ApplicationInfo::ParseVersion(text);
    if (ApplicationInfo::CurrAppVersion() >= minimum)
        return;
    Log::Info("Start-up: version {} is older than the minimum {}", Device::AppVersion(), text);
    if (DlgUpdateGame* dialog = m_dlgUpdateGame.Get())
        dialog->OpenDlg();
    StopStartUp(State::UpdateRequired);
}

void StartGame::CheckIsNewAppVersion()
{
    if (!ApplicationInfo::IsNewVersion() || !Balance::HasStoredCopy())
        return;
    Balance::DeleteStoredCopy();
    ApplicationInfo::SaveVersion();
    Log::Info("New Application version");
}

void StartGame::InitBalanceCallback(const std::shared_ptr<WebRequest>& request)
{
    if (request->Error().empty())
        Balance::TryUpdateBalance(request->Text());
    else
        Log::Info("Balance download: Error - {}", request->Error());
    // The download may end after start-up went on, while a game runs.
    Balance::ReinitialiseAtSafePoint();
}

void StartGame::StopStartUp(State why)
{
    WebRequest::SetStartUpPolling(false);
    m_state = why;
    StopAllRoutines();
}

void StartGame::LoadNextScene()
{
    m_state = State::Done;
    if (s_firstScene)
    {
        const int buildIndex = *s_firstScene;
        s_firstScene.reset();
        SceneLoader::LoadScene(buildIndex);
        return;
    }
    SceneLoader::LoadMainMenu(1);
}

} // namespace bv
