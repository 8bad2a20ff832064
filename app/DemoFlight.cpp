/*
 * Plays a short flight by itself and reports it line by line. Run fixes the end time, attaches an
 * event listener, gets past the cover and dialogues with PressOk, then lets the autopilot fly for
 * what time is left. The waits go through RunUntil, which never waits past that end and notes in
 * closed_ when the game stops stepping. Objects are found through the GameHandler's reflected
 * fields, and buttons are pressed through the scenario runner.
 */
#include "app/DemoFlight.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "app/GameApp.h"
#include "app/scenario/ObjectFinder.h"
#include "app/scenario/RunMonitor.h"
#include "app/scenario/ScenarioRunner.h"
#include "app/scenario/ScenarioScript.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace {
// Fixed width, so the messages line up: 12.5 s gives three spaces and then 12.50s.
std::string Stamp() {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%8.2fs ", Time::realtimeAsDouble());
    return buf;
}

// How long the cover and the dialogue may take before the demo gives up on them.
constexpr double kCoverWait = 10.0;
constexpr double kDialogueWait = 5.0;
}  // namespace

// A false means either that time ran out or that the game closed; closed_ tells which. The
// condition is tested before each step, so one that already holds costs no frame.
template <class Pred>
bool DemoFlight::RunUntil(Pred done, double seconds) {
    // With 3 s of the demo left, a wait of 10 s ends after 3.
    const double until = std::min(end_, Time::realtimeAsDouble() + seconds);
    while (!done()) {
        // Summed frame times can fall a hair short of the limit; the tolerance avoids an extra
        // frame then.
        if (Time::realtimeAsDouble() >= until - 1e-9) return false;
        if (!app_.Step(GameApp::kFrameSeconds)) {
            closed_ = true;
            return false;
        }
    }
    return true;
}

// Asks the field's reflection for its JSON form, takes a string there as an object path and
// searches for that path. An unregistered type, an unknown field, a scene without the component or
// a value that is not a string gives null.
GameObject* DemoFlight::HandlerObject(const char* field) {
    const ComponentType* type = TypeRegistry::Find("GameHandler");
    if (!type) return nullptr;
    const FieldInfo* info = type->FindField(field);
    if (!info) return nullptr;
    for (GameObject* g : ObjectFinder::AllObjects())
        for (const auto& c : g->components()) {
            const Component& component = *c;
            // Compares the exact type, so a class derived from it would not match.
            if (std::type_index(typeid(component)) != type->type) continue;
            Json path = info->write(c.get());
            if (!path.is_string()) return nullptr;
            // The scene is compared too, because the same path can occur in more than one loaded
            // scene.
            for (GameObject* o : ObjectFinder::AllObjects())
                if (o->scene() == g->scene() && o->Path() == path.get<std::string>()) return o;
            return nullptr;
        }
    return nullptr;
}

int DemoFlight::Run(double seconds) {
    // Set before the scene loads, so the waits in PressOk use up part of the demo's time.
    end_ = Time::realtimeAsDouble() + seconds;
    int scenes = 0, clicks = 0, sounds = 0, prefs = 0;
    // Attached before LoadScene, so that load is counted and printed as well. It refers to the
    // counters on this stack frame and is therefore removed before the method returns.
    const int listener = app_.events().AddListener([&](const Json& e) {
        const std::string kind = e.value("event", "");
        scenes += kind == "scene";
        clicks += kind == "click";
        sounds += kind == "sound";
        prefs += kind == "pref";
        out_ << EventLog::Describe(e) << "\n";
    });
    out_ << "Demo flight: headless, " << seconds << " simulated seconds; what happens is printed as it happens.\n";

    ScenarioRunner runner(app_);
    if (!app_.hasBuildList()) {
        out_ << Stamp() << "no game content yet: nothing to fly, the clock just runs\n";
    } else {
        // With more than one scene the gameplay is taken from index 1, otherwise from the only
        // index, 0.
        const int gameplay = app_.sceneCount() > 1 ? 1 : 0;
        std::string error;
        if (!app_.LoadScene(gameplay, error)) out_ << Stamp() << error << "; flying on in an empty scene\n";
        PressOk(runner);
    }
    if (!closed_) app_.EngageAutopilot(true);
    // The condition never holds, so only the end time or a closed game stops this. If PressOk took
    // 4 of 30 seconds, 26 are flown here.
    RunUntil([] { return false; }, seconds);

    out_ << Stamp() << (closed_ ? "demo stopped early: the game was closed" : "demo over") << ": " << scenes
         << " scene loads, " << clicks << " clicks, " << sounds << " sounds, " << prefs
         << " preference writes seen\n";
    app_.events().RemoveListener(listener);
    return closed_ ? 1 : 0;
}

void DemoFlight::PressOk(ScenarioRunner& runner) {
    if (GameObject* cover = HandlerObject("LoadingScreen")) {
        // The cover may be destroyed while frames run; the Ref then tests false, which counts as
        // gone just like being inactive.
        Ref<GameObject> ref(cover);
        if (RunUntil([&] { return !ref || !ref->activeInHierarchy(); }, kCoverWait))
            out_ << Stamp() << "loading cover gone\n";
        else
            out_ << Stamp() << "the loading cover '" << cover->Path() << "' is still up; pressing on\n";
    } else {
        out_ << Stamp() << "no loading cover in this scene\n";
    }

    // The OK of the objective dialogue, else the only OK of the scene.
    Ref<GameObject> dialogue(HandlerObject("ObjDialoguebg"));
    // Searched afresh before each frame, as the button may appear late. While the dialogue exists
    // only an OK inside it counts, so another OK in the scene is not pressed by mistake.
    auto findOk = [&]() -> GameObject* {
        if (dialogue) {
            for (Button* b : dialogue->GetComponentsInChildren<Button>())
                if (b->gameObject->name == "OK") return b->gameObject;
            return nullptr;
        }
        ObjectFinder::Result r = ObjectFinder::Find("OK");
        return r.object && r.object->activeInHierarchy() ? r.object : nullptr;
    };
    GameObject* ok = nullptr;
    // The condition also stores what it found, so `ok` stays null only if the wait failed.
    RunUntil([&] { return (ok = findOk()) != nullptr; }, kDialogueWait);
    if (!ok) {
        out_ << Stamp() << "no OK button came up; flying on without it\n";
        return;
    }
    Click(runner, ok, "OK");
    // A first flight asks for a control scheme and then explains it: the stick, and OK.
    if (GameObject* choice = HandlerObject("controllerWindow"); choice && choice->activeInHierarchy())
        Click(runner, NamedButton(choice, "Joystick"), "the stick scheme");
    if (GameObject* help = HandlerObject("controllerHelpWindow"); help && help->activeInHierarchy())
        Click(runner, NamedButton(help, "OK"), "the help's OK");
}

GameObject* DemoFlight::NamedButton(GameObject* under, const char* name) {
    for (Button* b : under->GetComponentsInChildren<Button>())
        if (b->gameObject->name == name) return b->gameObject;
    return nullptr;
}

// Accepts null, so a result of NamedButton can be passed in unchecked; it is reported and the demo
// goes on.
void DemoFlight::Click(ScenarioRunner& runner, GameObject* button, const char* what) {
    if (!button) {
        out_ << Stamp() << "no button for " << what << "; flying on without it\n";
        return;
    }
    ScenarioCommand click;
    std::string error;
    // The button travels as its path in a script line, so the press is carried out by the same
    // runner code as a script's click, including its failure message.
    ScenarioScript::ParseLine("click " + button->Path(), click, error);
    ScenarioRunner::Outcome o = runner.Execute(click);
    if (!o.ok) out_ << Stamp() << "pressing " << what << " failed: " << o.message << "\n";
}
