#pragma once
// The main menu's entry. Input is off from the moment this component is made until the
// entry is done: the first tab is open, the tabs and the header are filled, a due level-up
// was shown (one level per entry; the rate-us prompt may follow it) and the menu tutorials
// were offered. Without a level-up, input comes on half a second after the tutorials.
#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/SceneLoader.h"

namespace bv
{

class DlgLvlUp;
class MainMenuHeader;
class TabAbstract;

class Initializer : public Behaviour<Initializer>
{
public:
    // Any of these may be absent from the scene.
    Ref<MainMenuHeader> m_header;
    Ref<TabAbstract> m_shopTab;
    Ref<TabAbstract> m_tasksTab;
    Ref<TabAbstract> m_gamesTab;
    Ref<TabAbstract> m_profileTab;
    Ref<DlgLvlUp> m_dlgLvlUp;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The tab the menu opens on (1, the games tab, unless a caller of
    /// SceneLoader::LoadMainMenu chose another); the loader keeps it, being below the menu.
    [[nodiscard]] static int FirstOpenedTabIndex() { return SceneLoader::FirstOpenedTabIndex; }

    /// On the very first run only: records it and raises FirstInitEvent.
    static void FirstInit();

    /// Whether the entry has switched the menu's input on.
    [[nodiscard]] bool IsInputOn() const { return m_inputOn; }
    /// Whether the whole entry routine has ended.
    [[nodiscard]] bool IsDone() const { return m_done; }

    static constexpr const char* kFirstInitKey = "FirstInit";
    static constexpr int kTargetFrameRate = 60;
    static constexpr double kInputDelay = 0.5;

private:
    Routine InitRoutine();
    Routine TryToOpenLvlUpDlg();
    Routine TryToOpenRateUsDlg();
    void SetInput(bool on);

    bool m_inputOn = false;
    bool m_done = false;
};

} // namespace bv
