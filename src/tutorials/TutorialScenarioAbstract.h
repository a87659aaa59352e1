#pragma once
// A menu scenario: a small state machine of numbered steps that runs once per installation.
// Running, it follows taps on step-setting components and tabs that finish sliding in; each
// concrete scenario performs its steps' actions in SetStep. A scenario left with its scene
// is not finished and may start again at a later entry.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "tutorials/TutorialScenario.h"

#include <vector>

namespace bv
{

class MessagePopup;

class TutorialScenarioAbstract : public Behaviour<TutorialScenarioAbstract>
{
public:
    /// Its message pop-ups, by index.
    std::vector<Ref<MessagePopup>> m_messages;
    int CurrentStep = 0;

    [[nodiscard]] virtual TutorialScenario MyScenario() const = 0;
    [[nodiscard]] virtual bool CanIStartTutorial() = 0;
    virtual void OnTabHasBeenOpened(int tabIndex) = 0;

    /// The finished flag in the store.
    [[nodiscard]] bool IsEnd() const;
    void SetIsEnd(bool value);
    /// From StartTutorial until EndTutorial (or until the scene leaves it).
    [[nodiscard]] bool IsRunning() const { return m_isRunning; }

    virtual void StartTutorial();
    virtual void EndTutorial();
    virtual void SetStep(int step);
    /// The player's way out, at any step: the menu is put back as the last step leaves it,
    /// and the scenario ends for good.
    void SkipTutorial();

    /// Shows or closes message i; an index outside the list does nothing.
    void ShowMessage(int messageIndex);
    void CloseMessage(int messageIndex);

    void OnDisable() override;

protected:
    /// Undoes what the steps so far did to the menu (frozen tabs, dimming, the hand, disabled
    /// buttons, hooks, messages); called before a skip ends the scenario.
    virtual void RestoreMenu();
    /// Whether the loaded scene is the main menu (where the menu scenarios run).
    [[nodiscard]] static bool IsMainMenuActive();

private:
    void OnSetTutorialStep(int step, TutorialScenario scenario);
    void OnTabOpened(int tabIndex);
    void Listen(bool state);
    bool m_isRunning = false;
    bool m_isListening = false;
};

} // namespace bv
