#pragma once
// A runtime with the input, interface and tween systems, a clean virtual-input
// registry, a 1920 x 1080 screen (canvas scale 1) and a log recorder.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/EventSystem.h"
#include "game/controls/VirtualInputManager.h"
#include "game/play/GameHandler.h"

class FlightFixture : public ::testing::Test {
protected:
    FlightFixture() {
        VirtualInputManager::Clear();
        Screen::SetSize(1920, 1080);
        Time::timeScale(1);
        runtime.GetOrAddSystem<InputSystem>();
        events = &runtime.GetOrAddSystem<EventSystem>();
        events->followInput = false;
        Debug::SetPrintLevel(LogLevel::Error);
        Debug::SetSink([this](LogLevel level, std::string_view message) {
            if (level != LogLevel::Info) logged.emplace_back(message);
        });
    }
    ~FlightFixture() override {
        Debug::SetSink({});
        Debug::SetPrintLevel(LogLevel::Info);
        VirtualInputManager::Clear();
        Screen::Reset();
        Time::timeScale(1);
    }

    // A level controller carrying the axis flags and the readouts, published in gh.
    GameHandler* AddGameHandler() {
        GameObject* go = GameObject::Create("GameHandler");
        auto* gh = go->AddComponent<GameHandler>();
        GameHandler::gh = gh;
        return gh;
    }

    bool Logged(const std::string& message) const {
        for (const auto& m : logged)
            if (m == message) return true;
        return false;
    }

    Runtime runtime;
    EventSystem* events = nullptr;
    std::vector<std::string> logged;
};
