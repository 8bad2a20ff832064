/*
 * Carries out a parsed scenario script against the running game, turning its commands into
 * simulated input, frames, preference writes and checks, and stops at the first failure. Run
 * chooses the next command and settles if and else; Execute wraps Perform so that the monitor logs
 * what a command caused before the next one starts. Frames steps the app by a fixed length, and
 * input that the game must notice is followed by frames of its own. Conditions pass through
 * Evaluate to a checker for their kind, which answers Met, NotMet or Error and explains itself in
 * `found`. A held drag and the sound cursors outlive the command that set them.
 */
#include "app/scenario/ScenarioRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/GameApp.h"
#include "app/scenario/MemoryProbe.h"
#include "app/scenario/ObjectFinder.h"
#include "app/scenario/PrefProbe.h"
#include "app/scenario/RunMonitor.h"
#include "app/scenario/SoundProbe.h"
#include "app/scenario/ValueMatcher.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/scene_io/ComponentLookup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/progress/WallClock.h"

namespace {
// The runner's finger: a touch, so it never fights the window's mouse (finger 0).
constexpr int32_t kDragFinger = 1;

using Outcome = ScenarioRunner::Outcome;
using Check = ScenarioRunner::Check;

// A failed outcome with its reason; a default one, as in `return {}`, means success.
Outcome Fail(std::string message) { return {false, std::move(message)}; }

// Rounds to the nearest whole frame: a wait of 2.6 frame lengths runs 3 frames, one of 0.4 runs
// none.
long long FramesFor(double seconds) { return std::llround(seconds / GameApp::kFrameSeconds); }
// Adding 0.5 and truncating rounds a positive value as llround does, in a form the compiler can
// evaluate here.
static_assert(static_cast<long long>(ScenarioScript::kMaxSeconds / GameApp::kFrameSeconds + 0.5) ==
                  ScenarioScript::kMaxFrames,
              "the longest frames command lasts as long as the longest wait");

// %g drops trailing zeros: 10.0 reads "10" and 2.5 reads "2.5", where std::to_string would give
// six decimals.
std::string Seconds(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// Why an object is not active in the hierarchy: itself, or the nearest inactive ancestor.
std::string DescribeActivity(const GameObject& go) {
    if (go.activeInHierarchy()) return "'" + go.Path() + "' is active";
    if (!go.activeSelf()) return "'" + go.Path() + "' is inactive";
    // Walks from the parent upwards, so the ancestor named is the nearest one that is switched off
    // itself.
    for (Transform* t = go.transform->parent(); t; t = t->parent())
        if (!t->gameObject->activeSelf())
            return "'" + go.Path() + "' is inactive because '" + t->gameObject->Path() + "' is inactive";
    return "'" + go.Path() + "' is inactive";
}

std::string ComponentNames(const GameObject& go) {
    std::string out;
    for (const auto& c : go.components()) {
        // A component whose type is not registered is still listed, so the message does not hide
        // that it is there.
        const ComponentType* t = TypeRegistry::Of(*c);
        out += (out.empty() ? "" : ", ") + (t ? t->name : std::string("(unregistered)"));
    }
    return out.empty() ? "none" : out;
}

std::string FieldNames(const ComponentType& type) {
    std::string out;
    for (const FieldInfo* f : type.AllFields()) out += (out.empty() ? "" : ", ") + f->name;
    return out.empty() ? "none" : out;
}

// The object named by a full path, preferring the scene of `near`.
GameObject* ByExactPath(const std::string& path, const Component* near) {
    // The first match in search order, kept in case none lies in the scene of `near`. With a null
    // `near` it is the answer; with no match at all the result is null.
    GameObject* any = nullptr;
    for (GameObject* g : ObjectFinder::AllObjects()) {
        if (g->Path() != path) continue;
        if (near && g->scene() == near->gameObject->scene()) return g;
        if (!any) any = g;
    }
    return any;
}
}  // namespace

// ------------------------------------------------------------------ running

Outcome ScenarioRunner::Run(const ScenarioScript& script) {
    using V = ScenarioCommand::Verb;
    // The index is moved by hand because If and Else jump. With If at 2, Else at 4 and End at 6, a
    // condition that holds runs 3, then Else jumps to 6; one that does not hold starts at 5, the
    // If's own jump.
    for (std::size_t i = 0; i < script.commands.size();) {
        const ScenarioCommand& cmd = script.commands[i];
        auto failed = [&](const std::string& why) {
            return Fail(script.file + ":" + std::to_string(cmd.line) + ": " + cmd.text + ": " + why);
        };
        // Branches are settled here because only this loop can move the index; Perform merely
        // checks an If and passes over an Else.
        if (cmd.verb == V::If) {
            std::string found;
            const Check c = Evaluate(cmd.condition, found);
            if (c == Check::Error) return failed(found);
            // Only Met enters the branch. NotMet is an ordinary answer here, while Error has
            // already ended the script above.
            i = c == Check::Met ? i + 1 : cmd.jump;
            continue;
        }
        if (cmd.verb == V::Else) {
            i = cmd.jump;
            continue;
        }
        Outcome o = Execute(cmd);
        // The first failure ends the run, and its message carries the file, line and text of the
        // command.
        if (!o.ok) return failed(o.message);
        ++i;
    }
    return {};
}

// The outcome is held back while the monitor polls, so what a failing command caused is logged
// too.
Outcome ScenarioRunner::Execute(const ScenarioCommand& cmd) {
    Outcome o = Perform(cmd);
    // What the command caused (a click's sound, say) is logged before the next command runs.
    app_.monitor().Poll();
    return o;
}

// Carries out one command without logging its effects; callers go through Execute for that. The
// switch has no default: each verb returns from its own case, and the last line serves only a
// value outside the enum.
Outcome ScenarioRunner::Perform(const ScenarioCommand& cmd) {
    using V = ScenarioCommand::Verb;
    switch (cmd.verb) {
        case V::Wait:
            return Frames(FramesFor(cmd.seconds));
        case V::Frames:
            return Frames(cmd.count);
        case V::Click:
            return Click(cmd.path);
        case V::Drag:
            return Drag(cmd.path, Vector2(cmd.vector.x, cmd.vector.y));
        case V::Release:
            return Release();
        // Runs no frame itself, so the game can react only once a later command steps it.
        case V::Tilt:
            Input::SetAcceleration(cmd.vector);
            return {};
        case V::Key:
            return Key(cmd.path);
        case V::Until:
        case V::WaitFor:
            return Until(cmd);
        case V::Expect:
            return Expect(cmd);
        case V::SetPref:
            return SetPref(cmd);
        case V::DeletePref:
            return DeletePref(cmd.path);
        case V::LoadScene: {
            std::string error;
            if (!app_.LoadScene(cmd.count, error)) return Fail(error);
            return {};
        }
        case V::Screenshot:
            return Screenshot(cmd.path);
        case V::Autopilot:
            app_.EngageAutopilot(cmd.on);
            return {};
        case V::Crash: {
            std::string error;
            if (!app_.CrashAutopilot(error)) return Fail(error);
            return {};
        }
        case V::AdvanceClock:
            WallClock::AdvanceHours(cmd.hours);
            return {};
        // Reuses the field check to read the value. Whether it equals the condition's value does
        // not matter: Met and NotMet both print.
        case V::Print: {
            std::string found;
            // Anything but "Type.field of 'PATH' is VALUE" says why there is no value.
            if (Evaluate(cmd.condition, found) == Check::Error || found.rfind(cmd.condition.key + " of '", 0) != 0)
                return Fail(found);
            app_.out() << "script: " << found << "\n";
            return {};
        }
        case V::Memory:
            return Memory(cmd.path);
        case V::If: {
            // Alone (not in a script) it has no lines to choose between; a bad condition still fails.
            std::string found;
            if (Evaluate(cmd.condition, found) == Check::Error) return Fail(found);
            return {};
        }
        case V::Else:
        case V::End:
            return {};
    }
    return Fail("unhandled command");
}

// Steps the app `count` times and stops early when Step returns false; that last step is not
// counted in framesRun_. A count of zero or less runs nothing and succeeds.
Outcome ScenarioRunner::Frames(long long count) {
    for (long long i = 0; i < count; ++i) {
        if (!app_.Step(GameApp::kFrameSeconds)) return Fail("the game was closed");
        ++framesRun_;
    }
    return {};
}

// Checks before the first frame and again after the last: a limit of 3 frames gives up to 4
// checks. A condition that already holds therefore costs no frame, and a zero timeout still checks
// once.
Outcome ScenarioRunner::Until(const ScenarioCommand& cmd) {
    const long long limit = FramesFor(cmd.seconds);
    std::string found;
    for (long long frame = 0;; ++frame) {
        Check c = Evaluate(cmd.condition, found);
        if (c == Check::Met) return {};
        // An Error ends the wait at once instead of using up the timeout, for WaitFor as well.
        if (c == Check::Error) return Fail(found);
        if (frame >= limit) break;
        if (Outcome o = Frames(1); !o.ok) return o;
    }
    // wait-for carries on: only a condition that cannot be checked, or a closed game, stops it.
    if (cmd.verb == ScenarioCommand::Verb::WaitFor) return {};
    // `found` still holds the last check's explanation, so the message tells what the state was
    // when time ran out.
    return Fail("timed out after " + Seconds(cmd.seconds) + " s: " + found);
}

// Checks once, at this moment, and runs no frame; Until is the command that gives a condition
// time.
Outcome ScenarioRunner::Expect(const ScenarioCommand& cmd) {
    std::string found;
    Check c = Evaluate(cmd.condition, found);
    if (c == Check::Met) return {};
    return Fail(c == Check::Error ? found : "not met: " + found);
}

// ------------------------------------------------------------------ actions

Outcome ScenarioRunner::Click(const std::string& path) {
    // Each refusal below gets its own message, so a script's author learns why the click was not
    // sent.
    ObjectFinder::Result r = ObjectFinder::Find(path);
    if (!r.object) return Fail(r.error);
    GameObject* go = r.object;
    if (!go->activeInHierarchy()) return Fail("cannot click: " + DescribeActivity(*go));
    // An object without a Selectable passes this test; whether anything handles its click is found
    // out when it is sent.
    if (auto* widget = go->GetComponent<Selectable>(); widget && !widget->IsInteractable())
        return Fail("cannot click: '" + go->Path() + "' is not interactable");
    if (!go->GetComponent<RectTransform>())
        return Fail("cannot click: '" + go->Path() + "' has no RectTransform (only interface objects take clicks)");
    EventSystem* events = EventSystem::current();
    if (!events) return Fail("cannot click: the runtime has no EventSystem");
    // Taken before the click, because a handler may destroy the object or load another scene; `go`
    // is not touched afterwards.
    const std::string fullPath = go->Path();
    app_.monitor().Poll();  // what came before the click is logged before it
    // The monitor logs the click itself, as it does a real pointer's.
    if (!events->Click(go)) return Fail("the click on '" + fullPath + "' reached no handler (see the warning above)");
    return {};
}

// Leaves the finger down when it returns, so a script can run frames or check conditions while
// holding. Release lifts it.
Outcome ScenarioRunner::Drag(const std::string& path, Vector2 delta) {
    ObjectFinder::Result r = ObjectFinder::Find(path);
    if (!r.object) return Fail(r.error);
    GameObject* go = r.object;
    if (!go->activeInHierarchy()) return Fail("cannot drag: " + DescribeActivity(*go));
    auto* rect = go->GetComponent<RectTransform>();
    if (!rect) return Fail("cannot drag: '" + go->Path() + "' has no RectTransform");
    // There is one simulated finger, so a drag still held is ended where it stopped before a new
    // touch begins.
    if (dragging_) Input::SimulateTouchEnd(kDragFinger, dragPosition_);
    const Vector2 start = rect->ScreenPoint({0.5f, 0.5f});
    // Down in one frame and moved in the next, as a finger would.
    Input::SimulateTouchBegin(kDragFinger, start);
    // Recorded before the frame runs, so that the held state is right even if that frame fails.
    dragging_ = true;
    dragPosition_ = start;
    if (Outcome o = Frames(1); !o.ok) return o;
    // The whole distance is covered in one move: from (100, 200) a delta of (50, 0) puts the
    // finger at (150, 200).
    dragPosition_ = start + delta;
    Input::SimulateTouchMove(kDragFinger, dragPosition_);
    return Frames(1);
}

// Lifts the finger where the last drag left it, then runs one frame so the game can see the touch
// end. Without a held drag it fails.
Outcome ScenarioRunner::Release() {
    if (!dragging_) return Fail("nothing is held (release follows a drag)");
    Input::SimulateTouchEnd(kDragFinger, dragPosition_);
    dragging_ = false;
    return Frames(1);
}

Outcome ScenarioRunner::Key(const std::string& name) {
    // The leading :: is needed: inside this class, plain Key names the method.
    std::optional<::Key> key = KeyFromName(name);
    if (!key) return Fail("unknown key '" + name + "' (names such as Escape, Return, Space, W, F1, UpArrow)");
    // Down for one frame, up the next: one GetKeyDown edge.
    Input::SimulateKeyDown(*key);
    if (Outcome o = Frames(1); !o.ok) return o;
    Input::SimulateKeyUp(*key);
    return Frames(1);
}

// The monitor hears these through the store's observer, like the game's own writes.
Outcome ScenarioRunner::SetPref(const ScenarioCommand& cmd) {
    // Each type has its own parsed member of the command; a prefType other than int or float is
    // stored as a string, from the value as written.
    if (cmd.prefType == "int")
        PlayerPrefs::SetInt(cmd.path, cmd.intValue);
    else if (cmd.prefType == "float")
        PlayerPrefs::SetFloat(cmd.path, cmd.floatValue);
    else
        PlayerPrefs::SetString(cmd.path, cmd.value);
    return {};
}

Outcome ScenarioRunner::DeletePref(const std::string& key) {
    PlayerPrefs::DeleteKey(key);
    return {};
}

Outcome ScenarioRunner::Memory(const std::string& label) {
    // The resident figures are missing where /proc cannot be read; they print as "unknown" and the
    // command still succeeds.
    auto kib = [](std::optional<long> v) { return v ? std::to_string(*v) + " KiB" : std::string("unknown"); };
    app_.out() << "script: memory " << label << ": heap " << MemoryProbe::HeapInUse() << " bytes, resident "
               << kib(MemoryProbe::ResidentKiB()) << ", peak " << kib(MemoryProbe::PeakResidentKiB()) << ", frame "
               << Time::frameCount() << "\n";
    return {};
}

Outcome ScenarioRunner::Screenshot(const std::string& path) {
    // Without a window the command warns and succeeds, so one script can serve both kinds of run.
    if (!app_.hasWindow()) {
        Debug::LogWarning("screenshot " + path + " skipped: headless runs render nothing");
        return {};
    }
    std::string error;
    if (!app_.Screenshot(path, error)) return Fail(error);
    return {};
}

// ------------------------------------------------------------------ conditions

Check ScenarioRunner::Evaluate(const ScenarioCondition& c, std::string& found) {
    // Parts are tried in order, and the first that is Met or Error decides. Later parts are then
    // not evaluated, so a sound condition among them keeps its cursor where it was.
    Check first = EvaluateOne(c, found);
    if (first != Check::NotMet || c.alternatives.empty()) return first;
    std::string all = found;
    for (const ScenarioCondition& alternative : c.alternatives) {
        const Check other = EvaluateOne(alternative, found);
        // An Error in a part ends the whole condition, even if a part after it would have held.
        if (other != Check::NotMet) return other;
        all += "; " + found;
    }
    // When no part holds, the explanations of all of them are reported, joined by "; ".
    found = all;
    return Check::NotMet;
}

Check ScenarioRunner::EvaluateOne(const ScenarioCondition& c, std::string& found) {
    using K = ScenarioCondition::Kind;
    // Cleared so that no explanation is left over from an earlier check; a sound that is Met
    // leaves it empty.
    found.clear();
    switch (c.kind) {
        case K::Active:
        case K::Inactive:
            return Activity(c, found);
        case K::Scene:
            return SceneIs(c, found);
        case K::Text:
            return TextIs(c, found);
        case K::Pref:
            return PrefIs(c, found);
        case K::TimeScale:
            return TimeScaleIs(c, found);
        case K::Sound:
            return SoundPlayed(c, found);
        case K::Playing:
            return MusicPlaying(c, found);
        case K::Field:
            return FieldIs(c, found);
    }
    found = "an unknown condition";
    return Check::Error;
}

// A missing object is "not yet" rather than an error: `until` may be waiting for it.
Check ScenarioRunner::Activity(const ScenarioCondition& c, std::string& found) {
    ObjectFinder::Result r = ObjectFinder::Find(c.path);
    if (!r.object) {
        found = r.error;
        return Check::NotMet;
    }
    found = DescribeActivity(*r.object);
    // One comparison serves both kinds. A missing or ambiguous object has already returned NotMet,
    // so "inactive" does not hold for an object that is absent.
    const bool wanted = c.kind == ScenarioCondition::Kind::Active;
    return r.object->activeInHierarchy() == wanted ? Check::Met : Check::NotMet;
}

Check ScenarioRunner::SceneIs(const ScenarioCondition& c, std::string& found) {
    Runtime& rt = Runtime::Current();
    // Tested first because the active scene is asked for only when one is loaded; `until` can wait
    // through that gap.
    if (rt.loadedScenes().empty()) {
        found = "no scene loaded";
        return Check::NotMet;
    }
    Scene& s = rt.activeScene();
    found = "the active scene is " + std::to_string(s.buildIndex) + " '" + s.name + "'";
    return s.buildIndex == c.sceneIndex ? Check::Met : Check::NotMet;
}

Check ScenarioRunner::TextIs(const ScenarioCondition& c, std::string& found) {
    ObjectFinder::Result r = ObjectFinder::Find(c.path);
    if (!r.object) {
        found = r.error;
        return Check::NotMet;
    }
    // The engine's Text first; else any component with a "text" field (a game's own label).
    std::vector<Component*> candidates;
    // This component comes up again in the full list below, which does no harm: the first one with
    // a "text" field decides.
    if (const ComponentType* textType = TypeRegistry::Find("Text"))
        if (Component* t = ComponentLookup::Find(*r.object, *textType)) candidates.push_back(t);
    for (const auto& comp : r.object->components()) candidates.push_back(comp.get());
    for (Component* comp : candidates) {
        const ComponentType* type = TypeRegistry::Of(*comp);
        const FieldInfo* text = type ? type->FindField("text") : nullptr;
        if (!text) continue;
        Json value = text->write(comp);
        // A string is compared without quotes; any other value is compared as its JSON text, so a
        // number 3 matches "3".
        std::string shown = value.is_string() ? value.get<std::string>() : value.dump();
        found = "'" + r.object->Path() + "' shows '" + shown + "'";
        return shown == c.value ? Check::Met : Check::NotMet;
    }
    found = "'" + r.object->Path() + "' has no text (components: " + ComponentNames(*r.object) + ")";
    // An object that exists but has no text field is an Error, unlike a missing object, so `until`
    // stops instead of waiting.
    return Check::Error;
}

Check ScenarioRunner::PrefIs(const ScenarioCondition& c, std::string& found) {
    PrefValue stored;
    // A key not yet written is NotMet, so `until` can wait for the game to save it.
    if (!PrefProbe::Read(c.key, stored)) {
        found = "no preference '" + c.key + "'";
        return Check::NotMet;
    }
    found = "preference '" + c.key + "' holds " + PrefProbe::Describe(stored);
    Json actual;
    // Copies whichever type is held, so the matcher sees an int, a float or a string as it was
    // stored.
    std::visit([&](const auto& v) { actual = v; }, stored.value);
    return ValueMatcher::Matches(actual, c.value) ? Check::Met : Check::NotMet;
}

Check ScenarioRunner::TimeScaleIs(const ScenarioCondition& c, std::string& found) {
    found = "timescale " + ValueMatcher::Show(Json(Time::timeScale()));
    return ValueMatcher::Matches(Json(Time::timeScale()), c.value) ? Check::Met : Check::NotMet;
}

Check ScenarioRunner::SoundPlayed(const ScenarioCondition& c, std::string& found) {
    std::string source, error;
    // An effect whose source cannot be resolved is NotMet rather than Error, so a wait goes on.
    if (!SoundProbe::SourcePath(SoundProbe::FieldForEffect(c.key), source, error, soundManagerType_)) {
        found = error;
        return Check::NotMet;
    }
    const RunMonitor& monitor = app_.monitor();
    // Play numbers count from the first play heard; the oldest are forgotten.
    const std::size_t first = monitor.playsDropped(), end = first + monitor.playCount();
    // Each sound name has its own cursor, so checking one does not use up another's plays. A new
    // name starts at 0 and covers all plays still kept.
    std::size_t& cursor = soundCursor_[c.key];
    // After 1030 plays the ring holds numbers 6 to 1029: first is 6 and end 1030. A cursor at 4 is
    // raised to 6, and play 6 is read at index 0.
    const std::size_t from = std::max(cursor, first);
    // Moved before the search, so everything heard up to now counts as checked whether or not it
    // matches.
    cursor = end;
    for (std::size_t i = from; i < end; ++i)
        if (monitor.play(i - first).source == source) return Check::Met;
    found = "no play from '" + source + "' since the last check";
    // Other sounds were heard meanwhile; up to eight of them are named to help find a wrong
    // source.
    if (from < end) {
        found += "; heard:";
        for (std::size_t i = from; i < end && i < from + 8; ++i)
            found += " " + monitor.play(i - first).clip + " from '" + monitor.play(i - first).source + "'" +
                     (i + 1 < end ? "," : "");
    }
    return Check::NotMet;
}

Check ScenarioRunner::MusicPlaying(const ScenarioCondition& c, std::string& found) {
    std::string path, error;
    if (!SoundProbe::SourcePath(SoundProbe::FieldForMusic(c.key), path, error, soundManagerType_)) {
        found = error;
        return Check::NotMet;
    }
    // The same path may exist in more than one scene, so the object in the sound manager's own
    // scene is preferred.
    GameObject* go = ByExactPath(path, SoundProbe::FindManager(soundManagerType_));
    AudioSource* source = go ? go->GetComponent<AudioSource>() : nullptr;
    if (!source) {
        found = "no AudioSource at '" + path + "'";
        return Check::NotMet;
    }
    found = "'" + path + "' is " + (source->isPlaying() ? "playing" : "not playing");
    return source->isPlaying() ? Check::Met : Check::NotMet;
}

Check ScenarioRunner::FieldIs(const ScenarioCondition& c, std::string& found) {
    const auto dot = c.key.find('.');
    // Split at the first dot: "A.b.c" gives type "A" and field "b.c".
    const std::string typeName = c.key.substr(0, dot), fieldName = c.key.substr(dot + 1);
    const ComponentType* type = TypeRegistry::Find(typeName);
    if (!type) {
        found = "no component type '" + typeName + "' is registered";
        // An unregistered type, an absent component and an unknown field are each an Error, so a
        // misspelt name fails at once. Only a missing or ambiguous object is waited for.
        return Check::Error;
    }
    ObjectFinder::Result r = ObjectFinder::Find(c.path);
    if (!r.object) {
        found = r.error;
        return Check::NotMet;
    }
    Component* comp = ComponentLookup::Find(*r.object, *type);
    if (!comp) {
        found = "'" + r.object->Path() + "' has no " + typeName + " (components: " + ComponentNames(*r.object) + ")";
        return Check::Error;
    }
    Json actual;
    if (const FieldInfo* field = type->FindField(fieldName)) {
        actual = field->write(comp);
    } else if (auto* b = dynamic_cast<Behaviour*>(comp); b && fieldName == "enabled") {
        // Reached only when the type has no registered field of that name; a registered "enabled"
        // takes precedence.
        actual = b->enabled();
    } else {
        found = typeName + " has no field '" + fieldName + "' (fields: " + FieldNames(*type) + ")";
        return Check::Error;
    }
    // Print recognises a value by the start of this sentence, "Type.field of '", so the wording
    // here and the test there must change together.
    found = typeName + "." + fieldName + " of '" + r.object->Path() + "' is " + ValueMatcher::Show(actual);
    return ValueMatcher::Matches(actual, c.value) ? Check::Met : Check::NotMet;
}
