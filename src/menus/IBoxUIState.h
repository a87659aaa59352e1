#pragma once
// One face of a timer box (BoxUI): what it shows, what it does each second and on a tap, and
// where it goes next. A state belongs to its box and lives as long as it; it listens to its
// events only while it is the box's state (from SetState until the box leaves it or is
// disabled).
#include "foundation/EventAttachment.h"

namespace bv
{

class BoxUI;

class IBoxUIState
{
public:
    explicit IBoxUIState(BoxUI& box) : m_box(&box) {}
    virtual ~IBoxUIState() = default;
    IBoxUIState(const IBoxUIState&) = delete;
    IBoxUIState& operator=(const IBoxUIState&) = delete;

    /// Every frame while this is the box's state.
    virtual void UpdateState() {}
    void ToDisconnectState();
    void ToTimerState();
    void ToGetState();
    void ToLvlReqState();
    void ToUnboughtState();
    /// Shows the box's parts of this state and attaches its event.
    virtual void SetState() = 0;
    /// The box was tapped.
    virtual void OnBtnDown() {}
    /// The box leaves this state or is disabled: the event is left.
    virtual void OnDisable() { m_attachment.Detach(); }
    /// The stored name of the state (its class name).
    [[nodiscard]] virtual const char* Name() const = 0;

protected:
    /// Whether a state that counts seconds acts this frame (then the next act is due in one
    /// second of game time).
    [[nodiscard]] bool IsSecondDue();
    /// The next act is due at once.
    void ActNow();

    BoxUI* m_box; // the owner; the states live inside it
    EventAttachment m_attachment;
    double m_timeDelay = 0.0; // game time of the next act
};

} // namespace bv
