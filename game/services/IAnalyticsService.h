#pragma once
// The analytics service of named events without parameters. Main thread only.

#include <string>

class IAnalyticsService {
public:
    virtual ~IAnalyticsService() = default;

    // Without consent events are still recorded but carry no identifier of
    // the player or the device. Until told, a service assumes no consent.
    virtual void SetConsent(bool consent) {}
    // The name is final: spaces have already been replaced.
    virtual void LogEvent(const std::string& name) {}
};
