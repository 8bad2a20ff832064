#pragma once
// A runtime with input and event systems, a 1920x1080 screen (canvas scale 1)
// and helpers that build interface objects in a few lines.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(1920, 1080);
        rt.GetOrAddSystem<InputSystem>();
        events = &rt.GetOrAddSystem<EventSystem>();
    }
    void TearDown() override { Screen::Reset(); }

    // Builds the scene: `build` runs inside BuildScene.
    template <class F>
    void Build(F&& build) {
        rt.BuildScene("ui", std::forward<F>(build));
    }

public:
    static GameObject* MakeCanvas(const std::string& name, int32_t sortingOrder = 0) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        go->AddComponent<Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    // A rectangle centred at `centre` (canvas units from the parent's centre, y up).
    static GameObject* MakeRect(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
        GameObject* go = GameObject::Create(name, parent->transform);
        auto* r = go->AddComponent<RectTransform>();
        r->anchoredPosition = centre;
        r->sizeDelta = size;
        return go;
    }
    static GameObject* MakeImage(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
        GameObject* go = MakeRect(name, parent, centre, size);
        go->AddComponent<Image>();
        return go;
    }
    static Vector2 Centre(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenPoint({0.5f, 0.5f}); }

protected:
    Runtime rt;
    EventSystem* events = nullptr;
};
