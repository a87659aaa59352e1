#pragma once
// Shows the level just reached. Any tap while it is open hands out the level's award pack
// of tasks and closes it.
#include "engine/Ref.h"
#include "hud/DlgAbstract.h"
#include "progression/Level.h"

namespace bv
{

class Text;

class DlgLvlUp : public Behaviour<DlgLvlUp, DlgAbstract>
{
public:
    Ref<Text> m_title;
    Ref<Text> m_levelText;
    Ref<Text> m_message;

    void OpenDlg(const Level& level);
    void Update() override;
    /// Adds the award pack's tasks and closes.
    void TakeAward();

    [[nodiscard]] const Level& ShownLevel() const { return m_level; }

private:
    Level m_level;
    bool m_tapArmed = false; // a tap counts only once it began while the dialog was open
};

} // namespace bv
