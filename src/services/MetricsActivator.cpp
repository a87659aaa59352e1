/*
 * Starts the second analytics service on its file in the analytics folder; a development build or
 * an empty folder path leaves it untouched.
 */
#include "services/MetricsActivator.h"

#include "online/OnlineSettings.h"
#include "services/Analytics.h"

namespace bv
{

void MetricsActivator::Activate()
{
    const OnlineSettings& settings = OnlineSettings::Current();
    if (settings.IsDevelopmentBuild() || Analytics::Directory().empty())
        return;
    Analytics::Second().Activate(settings.metricsKey, kOptions,
                                 Analytics::Directory() / MetricsService::kFileName);
}

} // namespace bv
