#pragma once
// A timer box of the tasks tab: one per timer pack, in one of five states (ready to open,
// waiting, without server time, level too low, not owned). The state is stored under the
// pack key + "boxState" at every change, so the next menu entry resumes it and lets it move
// on from there; whether the timer was restarted since the last opening is stored under the
// pack key + "restarted". The timers run on the server clock (TaskPackRules::AppTime).
#include "engine/Component.h"
#include "engine/Ref.h"
#include "menus/IBoxUIState.h"
#include "progression/TaskPack.h"

#include <array>
#include <memory>
#include <optional>
#include <string>

namespace bv
{

class Animator;
class Button;
class GameObject;
class Image;
class Slider;
class Sprite;
class Text;

class BoxUI : public Behaviour<BoxUI>
{
public:
    // Set by the scene.
    std::string m_packKey; // the pack's key in "TasksPacks"
    Ref<Text> m_timerText;
    Ref<Text> m_lvlReqText;
    Ref<Text> m_tasksCountText;
    Ref<Text> m_speedUpPriceText; // its object holds the gem beside the price
    Ref<Text> m_openText;
    Ref<Image> m_boughtIcon; // with an animator that has the bool "Shake"
    Ref<Image> m_unboughtIcon;
    Ref<Image> m_wifiIcon;
    Ref<Image> m_back;
    std::shared_ptr<Sprite> m_openState;   // background of a ready box
    std::shared_ptr<Sprite> m_unOpenState; // background of a closed one
    Ref<Slider> m_hardLvlBar;              // difficulty, 0..5
    Ref<Button> m_button;

    static constexpr const char* kStateKeySuffix = "boxState";
    static constexpr const char* kRestartedKeySuffix = "restarted";
    static constexpr const char* kShake = "Shake";

    BoxUI();
    BoxUI(const BoxUI& o);
    ~BoxUI() override;

    /// The pack (looked up by key on first Init; none when the configuration lacks it).
    [[nodiscard]] const TaskPack* GetTaskPack() const { return m_pack ? &*m_pack : nullptr; }
    /// The profile owns the pack.
    [[nodiscard]] bool IsBought() const;
    /// Owned and its timer has ended.
    [[nodiscard]] bool IsUnlock() const;
    [[nodiscard]] std::string SavedState() const;
    void SetSavedState(const std::string& name) const;
    [[nodiscard]] bool HasSavedState() const;
    [[nodiscard]] bool IsTimerWasRestarted() const;
    void SetIsTimerWasRestarted(bool restarted) const;

    /// Looks the pack up, then chooses the first state.
    void Init();
    /// The stored state when there is a valid one, else one chosen from the profile and the
    /// clock.
    void SetFirstState();
    /// Leaves the current state, stores the new one's name and applies it.
    void SetState(IBoxUIState& state);
    /// One of the five states by its stored name; none for any other text.
    [[nodiscard]] IBoxUIState* GetStateByName(const std::string& name);
    [[nodiscard]] IBoxUIState* CurrentState() const { return m_currentState; }
    [[nodiscard]] bool IsInGetState() const;

    /// The box was tapped.
    void OnBtnDown();
    /// The assistant opens a ready box.
    void OpenBoxFromAssistant();

    IBoxUIState& GetState() { return *m_get; }
    IBoxUIState& TimerState() { return *m_timer; }
    IBoxUIState& DisconnectState() { return *m_disconnect; }
    IBoxUIState& LvlReqState() { return *m_lvlReq; }
    IBoxUIState& UnboughtState() { return *m_unbought; }

    // For the states: the parts of the box.
    enum class Part
    {
        Timer,
        LvlReq,
        TasksCount,
        SpeedUpPrice,
        Open,
        BoughtIcon,
        UnboughtIcon,
        WifiIcon,
        HardLvlBar,
    };
    void Show(Part part, bool shown);
    /// Shows exactly the listed parts.
    void ShowOnly(std::initializer_list<Part> parts);
    /// The pack's figures: the difficulty bar and "×" + tasks count.
    void ShowPackFigures();
    void SetReadyBackground(bool ready);
    void SetShaking(bool shaking);
    void SetText(const Ref<Text>& text, const std::string& value);
    /// A short message at the screen's centre.
    static void ShowPopUp(const std::string& text);

    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void MakeStates();
    [[nodiscard]] IBoxUIState* ChooseState();

    std::optional<TaskPack> m_pack;
    std::unique_ptr<IBoxUIState> m_get;
    std::unique_ptr<IBoxUIState> m_timer;
    std::unique_ptr<IBoxUIState> m_disconnect;
    std::unique_ptr<IBoxUIState> m_lvlReq;
    std::unique_ptr<IBoxUIState> m_unbought;
    IBoxUIState* m_currentState = nullptr; // one of the five above
};

} // namespace bv
