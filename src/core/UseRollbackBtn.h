#pragma once
// The roll-back button: undoes the last move, hold switch or skip, at most once per action
// and as many times per game as the feature's value allows.
#include "core/UseFeatureBtnAbstract.h"
#include "foundation/Event.h"

namespace bv
{

class UseRollbackBtn : public Behaviour<UseRollbackBtn, UseFeatureBtnAbstract>
{
public:
    /// Raised for an accepted roll-back; the saved state is put back.
    static inline Event<> RollBackBtnDownEvent;

    /// Also arms the button on every move, hold switch and skip from now on.
    void InitBtn() override;
    void UseFeature() override;
    [[nodiscard]] std::string_view FeatureName() const override { return "RollBack"; }
    /// Whether an action happened since the game started or the last roll-back.
    [[nodiscard]] bool IsArmed() const { return !m_isFirstMove && m_canMove; }

    void OnDisable() override;
    void OnCloned(const CloneMap& map) override;

private:
    void Subscribe(bool state);
    void OnAction();
    void OnPlayerMove(int score, int rowsCount, int combo);

    bool m_isFirstMove = true;
    bool m_canMove = false;
    bool m_isSubscribed = false;
};

} // namespace bv
