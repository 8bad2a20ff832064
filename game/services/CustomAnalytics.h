#pragma once
// The game's one way to its analytics: named events without parameters.
// Each event also goes to the debug log as "Analytics: " and its name, with
// or without a service behind it.

#include <memory>
#include <string>
#include <string_view>

class IAnalyticsService;

class CustomAnalytics {
public:
    // Every space of the name becomes "_".
    static void logDesignEvent(std::string_view eventName);
    // Whether events may carry the player's identifier; false until told.
    static void SetConsent(bool consent);

    static void Install(std::shared_ptr<IAnalyticsService> service);
    static void Reset() { Install(nullptr); }

private:
    static inline std::shared_ptr<IAnalyticsService> service_;
};
