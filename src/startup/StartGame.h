#pragma once
// The start-up scene's controller: from the launch to the main menu. Two routines start
// side by side: one registers the notification channel, the other sets the language, makes
// the analytics and notification services, migrates stored data and, when the player has
// not accepted the current terms, asks the terms switch file whether they must. Then
// InitGame runs the version check, clears a configuration downloaded by an older version,
// runs the block check, downloads the configuration, makes the run-wide services and loads
// the main menu on the games tab.
//
// Start-up ends early in two ways: behind the update-game dialog when this version is older
// than the minimum the server names, and in "BadProfile" when the player is blocked. Without
// a network every request fails quietly and start-up still reaches the menu; a silent or slow
// server has a few seconds in all (kOnlineBudgetSeconds), then counts as no network.
#include "engine/Component.h"
#include "engine/Ref.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace bv
{

class DlgUpdateGame;
class DlgUpdateTerms;
class WebRequest;

class StartGame : public Behaviour<StartGame>
{
public:
    enum class State
    {
        Running,
        WaitingForTerms, // the update-terms dialog is open
        UpdateRequired,  // the update-game dialog is open; final for this run
        Blocked,         // "BadProfile" is loading
        Done,            // the next scene is loading
    };

    Ref<DlgUpdateGame> m_dlgUpdateGame;
    Ref<DlgUpdateTerms> m_dlgUpdateTerms;

    void Start() override;
    void OnDisable() override;

    /// Runs the initialisation routine (after the terms were settled).
    void InitGame();
    /// The version check's answer: a minimum above this version stops start-up behind the
    /// update-game dialog.
    void CheckIsRightAppVersion(const std::string& text);
    /// On the first launch after an update, drops the configuration an older version
    /// downloaded, and records this version. Nothing happens while none is stored.
    static void CheckIsNewAppVersion();
    /// Keeps a usable downloaded configuration (or logs the failure) and reads the
    /// configuration again from what is now available.
    static void InitBalanceCallback(const std::shared_ptr<WebRequest>& request);

    /// Whether the terms switch file's text asks for a new acceptance: the integer 1,
    /// blanks around it allowed.
    [[nodiscard]] static bool IsTermsSwitchOn(std::string_view text);

    /// After start-up, load this build index instead of the main menu (once).
    static void SetFirstScene(std::optional<int> buildIndex);
    [[nodiscard]] static std::optional<int> FirstScene();

    [[nodiscard]] State GetState() const { return m_state; }

    /// Seconds (unscaled) that start-up waits on the server in all, for the terms switch, and
    /// again for the version check, block check and configuration download together; a step
    /// still waiting then counts as failed (the game goes on as without a network).
    static constexpr double kOnlineBudgetSeconds = 3.0;

private:
    Routine RequestAuthorization();
    Routine LoadGame();
    Routine InitRoutine();
    void StopStartUp(State why);
    void LoadNextScene();

    State m_state = State::Running;
    bool m_listensToTerms = false;
    bool m_initStarted = false;
    double m_onlineDeadline = 0.0;
};

} // namespace bv
