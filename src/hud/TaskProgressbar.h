#pragma once
// The running task at the foot of the header: its name, a bar of its progress with
// "progress / target", and the button that opens its information. Hidden in free play.
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "foundation/Event.h"

namespace bv
{

class Image;
class Slider;
class Text;
struct Task;

class TaskProgressbar : public Behaviour<TaskProgressbar>
{
public:
    /// Where the bar stood when it started (world), for effects that fly towards it.
    static inline Vec2 Position{};
    /// Raised by the info button with the running task, when no dialog is open and the board
    /// is still.
    static inline Event<const Task&> BtnTaskInfoDownEvent;

    // Settings of the scene.
    Ref<Text> m_taskText;
    Ref<Text> m_progressText;
    Ref<Slider> m_slider;
    Ref<Image> m_background; // takes the running game's task card

    /// Shows the running task and follows its progress; hides the bar without a task.
    void Init();
    /// Writes the slider's value against its maximum.
    void RefreshProgressText();
    /// Bound to the info button (which the scene keeps outside the bar, so that it stays
    /// where a finger finds it).
    void OnTaskInfoBtnDown();

    /// Hands itself to the scene's HUD controller, which starts it with the game; hides
    /// itself in free play.
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void OnMakeProgress(int progress);
    void Subscribe(bool state);

    bool m_subscribed = false;
};

} // namespace bv
