/*
 * Passes named events and the consent flag to the installed service, if there is one.
 */
#include "game/services/CustomAnalytics.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "game/services/IAnalyticsService.h"

void CustomAnalytics::logDesignEvent(std::string_view eventName) {
    std::string name(eventName);
    std::replace(name.begin(), name.end(), ' ', '_');
    // The service gets the name with its spaces replaced, as IAnalyticsService promises its
    // implementers.
    if (service_) service_->LogEvent(name);
    Debug::Log("Analytics: " + name);
}

void CustomAnalytics::SetConsent(bool consent) {
    if (service_) service_->SetConsent(consent);
}

void CustomAnalytics::Install(std::shared_ptr<IAnalyticsService> service) { service_ = std::move(service); }
