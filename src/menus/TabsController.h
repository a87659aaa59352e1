#pragma once
// The strip of the main menu's four full-screen tabs (0 shop, 1 games, 2 tasks, 3 profile).
// A finger that travels sideways drags the strip; let go, it slides to the next or previous
// tab when the drag went far enough (or was a quick flick), else back. A finger that first
// travels up or down belongs to the tab's own scroll view for the rest of that touch. While a
// dialog is open, or a tutorial holds the strip still, nothing slides. On the desktop the
// Left and Right keys (Page Up, Page Down) switch tabs the same way.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <array>
#include <string>

namespace bv
{

class DlgAbstract;
class GameObject;
class MainMenuFooter;
class TabAbstract;
class UIRect;
struct Game;
struct Level;

class TabsController : public Behaviour<TabsController>
{
public:
    static inline Ref<TabsController> instance;

    static constexpr int kTabsCount = 4;
    static constexpr int kShopTab = 0;
    static constexpr int kGamesTab = 1;
    static constexpr int kTasksTab = 2;
    static constexpr int kProfileTab = 3;
    /// A drag longer than this (screen pixels) switches tabs however slowly it was made.
    static constexpr float kLongSwipeDistance = 100.0f;

    // Tuning, set by the scene.
    float m_minDistanceForMove = 20.0f; // screen pixels before a drag counts
    float m_minSwipeDistance = 40.0f;   // screen pixels of a quick flick
    float m_tabMovementSpeed = 12.0f;   // share of the way the slide covers per second
    float m_minSwipeTime = 0.3f;        // seconds within which a short flick still switches

    std::array<Ref<TabAbstract>, kTabsCount> m_tabs;
    Ref<MainMenuFooter> m_footer;
    Ref<GameObject> m_openAssistantBtn;
    /// The strip that holds the four tabs side by side; its x moves.
    Ref<UIRect> m_strip;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void MoveToTab(int tabIndex);
    void OpenTabImmediately(int tabIndex);
    /// The section does not change the tab's scroll position.
    void OpenShopTab(const std::string& shopSection);
    void OpenGamesTab();
    /// The games tab, glided to the game's card.
    void OpenGamesTab(const Game& game);
    void OpenTasksTab();
    void OpenProfileTab();
    /// From the games or the tasks tab, opens the shop; elsewhere nothing.
    void AddButton();
    void SetSliderTabsActive(bool active);
    static void SetActiveEventSystem(bool active);
    /// Allows (true) or forbids swiping between tabs.
    void SetHorizontalSliding(bool state);

    [[nodiscard]] const std::array<Ref<TabAbstract>, kTabsCount>& Tabs() const { return m_tabs; }
    [[nodiscard]] MainMenuFooter* Footer() const;
    [[nodiscard]] int ActiveTabIndex() const { return m_activeTabIndex; }
    [[nodiscard]] bool IsTabMoving() const { return m_isTabMoving; }
    [[nodiscard]] bool IsSliding() const { return m_slide.IsRunning(); }
    /// Where the strip stands (reference units) and where it stands with a tab centred.
    [[nodiscard]] float StripX() const;
    [[nodiscard]] float StripXFor(int tabIndex) const;
    /// Shows the assistant's button exactly from its level on, while the setting is on.
    void RefreshAssistantButton();

private:
    void HandleTouch();
    void HandleKeys();
    void PlaceStrip(float x);
    [[nodiscard]] float TabX(int tabIndex) const;
    Routine SlideRoutine(int tabIndex);
    void OnDlgOpened(DlgAbstract& dialog);
    void OnAllDlgsClosed();
    void OnLevelUp(const Level& level);
    void OnAssistantState(bool on);

    Vec2 m_startTouchPosition;
    Vec2 m_endTouchPosition;
    Vec2 m_currentTouchPosition;
    float m_startTabsPosition = 0.0f;
    double m_startTouchTime = 0.0;
    bool m_touching = false;
    bool m_isTabMoving = false;
    bool m_canMove = true;
    bool m_isTutorialRun = false;
    bool m_isAnyDlgOpen = false;
    bool m_inputOffForStrip = false; // the strip, not the menu's entry, switched input off
    int m_activeTabIndex = kGamesTab;
    RoutineHandle m_slide;
};

} // namespace bv
