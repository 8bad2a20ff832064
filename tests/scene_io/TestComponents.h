#pragma once
// Small components the scene_io tests build scenes from.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/scene_io/ButtonBinding.h"

// Every lifecycle call, as "<object>.<hook>", while a test listens.
struct HookLog {
    static std::vector<std::string>* sink;
    static void Record(const Component& c, const char* hook) {
        if (sink) sink->push_back(c.name() + "." + hook);
    }
};

struct SioLink {
    float weight = 0;
    Ref<GameObject> to;
};

class SioProbe : public Behaviour {
public:
    int32_t count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Color tint;
    Quaternion spin{1, 0, 0, 0};
    Ref<GameObject> target;
    Ref<SioProbe> peer;
    Ref<Transform> anchor;
    std::vector<Ref<GameObject>> items;
    std::vector<SioLink> links;

    void Awake() override {
        HookLog::Record(*this, "Awake");
        targetAtAwake = target ? target->name : "none";
    }
    void OnEnable() override { HookLog::Record(*this, "OnEnable"); }
    void Start() override { HookLog::Record(*this, "Start"); }
    void Update() override { ++updates; }
    void OnDisable() override { HookLog::Record(*this, "OnDisable"); }
    int updates = 0;  // not a registered field: copied by the copy constructor only
    std::string targetAtAwake;
};

// Stands in for the UI's Button: a list of click bindings.
class SioPanel : public Behaviour {
public:
    std::vector<ButtonBinding> onClick;
    void Click() {
        for (const ButtonBinding& b : std::vector<ButtonBinding>(onClick)) b.Invoke();
    }
};

// Records what its operations were called with.
class SioCounter : public Behaviour {
public:
    int32_t total = 0;
    float scale = 1;
    bool on = false;
    std::string said;
    Ref<GameObject> picked;
    int bumps = 0;

    void Bump() { ++bumps; }
    void Add(int32_t v) { total += v; }
    void Scale(float v) { scale *= v; }
    void Toggle(bool v) { on = v; }
    void Say(std::string s) { said = std::move(s); }
    void Pick(GameObject* go) { picked = go; }
};

// Registered, but owns something that cannot be shared, so it cannot be copied.
class SioLocked : public Behaviour {
public:
    SioLocked() = default;
    SioLocked(const SioLocked&) = delete;
    std::unique_ptr<int> handle;
};

// Never registered.
class SioUnlisted : public Behaviour {};
