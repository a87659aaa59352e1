#pragma once
// Starts the second analytics service once, when the application starts, before the first
// scene: nothing in the game's own flow would otherwise do it.
#include <string>

namespace bv
{

class MetricsActivator
{
public:
    MetricsActivator() = delete;

    /// Activates the second service on its file in the analytics folder, with the key of the
    /// settings ("MetricsKey", BRICKVALE_METRICS_KEY); nothing in a development build.
    static void Activate();
    /// The activation options the service is given.
    static constexpr const char* kOptions = "{\"sessionTracking\":true,\"crashReporting\":false}";
};

} // namespace bv
