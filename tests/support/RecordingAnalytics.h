/*
 * Lets a test see which event names reach the analytics layer and the latest consent value.
 * Install is given the same shared object that the accessors read, so what the service receives
 * can be checked straight away.
 */
#pragma once
// An analytics service that keeps the names it was given, installed behind
// CustomAnalytics while it lives.

#include <memory>
#include <string>
#include <vector>

#include "game/services/CustomAnalytics.h"
#include "game/services/IAnalyticsService.h"

class RecordingAnalytics {
public:
    struct Service : IAnalyticsService {
        void SetConsent(bool value) override { consent = value; }
        void LogEvent(const std::string& name) override { events.push_back(name); }
        // Names append in call order with repeats kept, whereas a later SetConsent overwrites the
        // earlier value.
        std::vector<std::string> events;
        bool consent = false;
    };

    RecordingAnalytics() : service_(std::make_shared<Service>()) { CustomAnalytics::Install(service_); }
    ~RecordingAnalytics() { CustomAnalytics::Reset(); }
    RecordingAnalytics(const RecordingAnalytics&) = delete;
    RecordingAnalytics& operator=(const RecordingAnalytics&) = delete;

    const std::vector<std::string>& events() const { return service_->events; }
    bool consent() const { return service_->consent; }

private:
    std::shared_ptr<Service> service_;
};
