#pragma once
// Turns the player's milestones into analytics events: once the first service says it is
// available, every level-up to 2, 3, 5 or 10 sends "Level" + the value with the level, gems
// and gold as they are then. A development build sets nothing up at all.
#include "foundation/SingletonComponent.h"

#include <string>

namespace bv
{

struct Level;

class AnalyticsMonitor : public SingletonComponent<AnalyticsMonitor>
{
public:
    void InitData() override;
    void OnDestroy() override;

    /// The levels that are reported.
    static constexpr int kReportedLevels[] = {2, 3, 5, 10};
    static constexpr const char* kSignUpMethodProperty = "sign_up_method";
    static constexpr const char* kSignUpMethod = "Google";

    /// Whether the level listener is attached (the service was available).
    [[nodiscard]] bool IsListening() const { return m_listening; }

    static void OnLevelUp(const Level& level);

private:
    void OnDependenciesChecked(const std::string& status);
    static void SetUpService();
    void OnLevelUpEvent(const Level& level);

    bool m_listening = false;
};

} // namespace bv
