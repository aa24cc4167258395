/*
 * Hands callers the one Analytics that the Application's subsystem owns.
 */
#include "engine/services/AnalyticsSystem.h"

#include "engine/core/Application.h"

namespace sl {

Analytics& AnalyticsSystem::Get() { return Application::instance().GetOrCreateSubsystem<AnalyticsSystem>()->analytics(); }

}  // namespace sl
