/*
 * Flies one level with one aeroplane and one control scheme, and records what happened in a
 * ProveRow. Fly opens a headless game, writes the choices into the preferences, loads the gameplay
 * scene, presses OK on the objective dialog and engages the autopilot. It then steps the game
 * until the flight fails, completes or runs out of time, measuring bank and clearance on the way,
 * and counts the objectives at the end. Preferences have to be set before the scene loads, and the
 * flight's clock starts only after OK.
 */
#include "app/prove/ProveFlight.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <sstream>

#include "app/GameApp.h"
#include "app/pilot/FlightAutopilot.h"
#include "app/prove/ProveThresholds.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/flight/AeroplaneController.h"
#include "game/missions/BaloonCollectHandler.h"
#include "game/missions/DingSoundHandler.h"
#include "game/missions/DropSuppliesScript.h"
#include "game/missions/IsGroundedCheck.h"
#include "game/missions/LandingTriggerHandler.h"
#include "game/missions/LevelHandler.h"
#include "game/missions/RaceEndHandler.h"
#include "game/missions/RescuedHandler.h"
#include "game/missions/StarHandler.h"
#include "game/play/GameHandler.h"
#include "game/presentation/Timer.h"
#include "game/progress/PrefKeys.h"

namespace {
bool Active(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

// Missing entries are ignored, so an empty group passes for either value of `active`.
bool AllActive(const std::vector<Ref<GameObject>>& group, bool active) {
    for (const Ref<GameObject>& g : group)
        if (g && g->activeInHierarchy() != active) return false;
    return true;
}

// Hidden buttons are found too, so the caller has to check that the button is showing before it
// clicks.
GameObject* FindButton(GameObject& root, const std::string& name) {
    for (Button* button : root.GetComponentsInChildren<Button>(true))
        if (button->gameObject->name == name) return button->gameObject;
    return nullptr;
}

std::string At(const char* what, double seconds) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.1f s after OK", what, seconds);
    return buf;
}

// T needs a OnceHere flag, which marks the part as taken. Inactive parts are counted as well, so
// one that is switched off still belongs to the total.
template <class T>
ProveRow::Objective Count(const GameObject& level, const char* name, bool required = true) {
    ProveRow::Objective o{name, 0, 0, required};
    for (T* t : level.GetComponentsInChildren<T>(true)) {
        ++o.total;
        if (t->OnceHere) ++o.taken;
    }
    return o;
}

// Degrees the wings stand off level, either way, whatever the pitch.
float BankOf(const Transform& plane) {
    // Pitch scales right.y and up.y by the same factor, which cancels in the ratio. Banked 30
    // degrees in level flight, right.y is -0.5 and up.y about 0.87, giving 30; upside down, up.y
    // is -1 and the result is 180.
    const Vector3 right = plane.right(), up = plane.up();
    return std::fabs(std::atan2(-right.y, up.y)) * Mathf::Rad2Deg;
}

// What the aeroplane would hit straight below it: the ground, or the water's
// surface (a trigger for every aeroplane but the seaplane, so the ray passes it).
float ClearanceOf(const AeroplaneController& flight, GameObject* water) {
    // The smaller of the two distances counts. With the lake bed 12 m below and the surface 5 m
    // below, the clearance is 5; outside the water's extent only the altitude matters.
    float clearance = flight.Altitude();
    if (auto* box = water ? water->GetComponent<BoxCollider>() : nullptr) {
        const Vector3 p = flight.transform->position();
        const Bounds area = box->bounds();
        if (p.x >= area.min().x && p.x <= area.max().x && p.z >= area.min().z && p.z <= area.max().z)
            clearance = std::min(clearance, p.y - water->transform->position().y);
    }
    return clearance;
}

// One line of a flight's course: where the aeroplane is, how it moves and
// banks, its height above the ground, and where the autopilot steers.
void Trace(std::ostream& out, double t, const GameObject& plane, Autopilot& pilot) {
    const Vector3 p = plane.transform->position();
    auto* body = plane.GetComponent<Rigidbody>();
    auto* flight = plane.GetComponent<AeroplaneController>();
    const Vector3 v = body ? body->velocity() : Vector3{0, 0, 0};
    Vector3 aim{0, 0, 0};
    // Only a FlightAutopilot can tell its target; with another pilot, or with no target now, the
    // line ends after the height.
    auto* flying = dynamic_cast<FlightAutopilot*>(&pilot);
    const bool aiming = flying && flying->CurrentTarget(aim);
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%7.2f s  at %6.0f %5.0f %6.0f  velocity %6.1f %5.1f %6.1f  bank %4.0f  height %5.1f", t, p.x, p.y,
                  p.z, v.x, v.y, v.z, BankOf(*plane.transform), flight ? flight->Altitude() : 0.0f);
    out << buf;
    if (aiming) {
        std::snprintf(buf, sizeof buf, "  target %6.0f %5.0f %6.0f (%.0f m)", aim.x, aim.y, aim.z, Vec3::Distance(p, aim));
        out << buf;
    }
    out << "\n";
}

// Puts the timer's separate fields together as seconds: 0 hours, 1 minute, 20 seconds and a
// `timer` of 0.5 make 80.5.
float CountdownLeft(const Velkor::Timer& timer) {
    return static_cast<float>(timer.hrs * 3600 + timer.min * 60 + timer.sec) + timer.timer;
}
}  // namespace

// The first flag set wins, so a level marked both race and landing is a race. A level with no flag
// counts as rings. The name also selects the thresholds in Fly, so it has to match the kinds used
// there.
std::string ProveFlight::KindOf(const LevelHandler& level) {
    if (level.isTutorialLevel) return "tutorial";
    if (level.isRaceLevel) return "race";
    if (level.isTimerBaloonLevel) return "balloons";
    if (level.isDropSupplies) return "drops";
    if (level.isRescueLevel) return "rescue";
    if (level.isLandingLevel) return "landing";
    return "rings";
}

// Starts the game without loading a scene, leaving the caller to write preferences first. The game
// keeps a pointer to `out`, so that stream must outlive the returned app; both callers here
// declare it before the app. Null comes with `error` set by a failed start or a missing build
// list.
std::unique_ptr<GameApp> ProveFlight::OpenGame(const std::string& contentDir, uint32_t seed, std::ostream& out,
                                               std::string& error) {
    GameApp::Config config;
    config.window = false;
    config.contentDir = contentDir;
    config.dataDir.reset();
    config.scene = -1;
    config.seed = seed;
    config.tapeFlights = false;
    config.out = &out;
    auto app = std::make_unique<GameApp>(config);
    if (!app->Start(error)) return nullptr;
    if (!app->hasBuildList()) {
        error = "the content folder " + contentDir + " has no build list";
        return nullptr;
    }
    return app;
}

// False means the flight could not be set up. A crash, a timeout or an unpressed dialog returns
// true, with the story in row.outcome, because those are results to be judged.
bool ProveFlight::Fly(const Setup& setup, const ProveThresholds& thresholds, ProveRow& row, std::string& error) {
    row = ProveRow{};
    row.level = setup.level;
    row.plane = setup.plane;
    row.scheme = SchemeName(setup.scheme);

    std::ostringstream quiet;
    auto app = OpenGame(setup.contentDir, setup.seed, quiet, error);
    if (!app) return false;
    // The menu's hand-over, and the scheme chosen at an earlier flight.
    PlayerPrefs::SetInt(std::string(PrefKeys::CurrentLevel), setup.level);
    PlayerPrefs::SetInt(std::string(PrefKeys::CurrentPlane), setup.plane);
    // Level indexes start at 0, so flying level 3 stores 4 unlocked levels.
    PlayerPrefs::SetInt(std::string(PrefKeys::UnlockedLevels), setup.level + 1);
    PlayerPrefs::SetInt(std::string(PrefKeys::ControllerType), static_cast<int32_t>(setup.scheme));
    if (!app->LoadScene(SceneIndex::Gameplay, error)) return false;

    GameHandler* gh = GameHandler::gh.get();
    LevelHandler* level = gh ? gh->CurrentLevel() : nullptr;
    GameObject* plane = gh ? gh->CurrentPlane() : nullptr;
    // Guards against measuring the wrong flight: the scene must have taken up exactly the level
    // and aeroplane asked for.
    if (!gh || !level || !plane || gh->LevelNo != setup.level || gh->PlaneNo != setup.plane) {
        error = "the gameplay scene did not start level " + std::to_string(setup.level) + " with aeroplane " +
                std::to_string(setup.plane);
        return false;
    }
    row.kind = KindOf(*level);
    // The cut-off lies beyond the allowed time, so a slow flight can still finish and show how
    // long it took.
    const double timeLimit = thresholds.For(row.kind).maxSeconds + kOvertime;
    row.planeName = plane->name;
    GameObject& levelObject = *level->gameObject;

    while (Active(gh->LoadingScreen) && Time::timeAsDouble() < kLoadingLimit) app->Step();
    GameObject* ok = gh->ObjDialoguebg ? FindButton(*gh->ObjDialoguebg, "OK") : nullptr;
    EventSystem* events = EventSystem::current();
    // The click goes through the event system, as a player's would, and requires the button to be
    // showing. Without it the level would not be under way, so the row ends here.
    if (!ok || !ok->activeInHierarchy() || !events || !events->Click(ok)) {
        row.outcome = "the objective dialog's OK could not be pressed";
        return true;
    }
    app->EngageAutopilot(true);

    const double start = Time::timeAsDouble();
    auto* flight = plane->GetComponent<AeroplaneController>();
    auto* body = plane->GetComponent<Rigidbody>();
    GameObject* water = GameObject::FindWithTag("Water");
    std::vector<LandingTriggerHandler*> approaches = levelObject.GetComponentsInChildren<LandingTriggerHandler>(true);
    std::vector<BaloonCollectHandler*> balloons = levelObject.GetComponentsInChildren<BaloonCollectHandler>(true);
    Velkor::Timer* countdown = nullptr;
    if (level->isTimerBaloonLevel && gh->TimerBG)
        for (Velkor::Timer* t : gh->TimerBG->GetComponentsInChildren<Velkor::Timer>(true))
            if (t->countdown) countdown = t;
    bool schemeChecked = false;
    float lastBalloonLeft = 0;
    std::size_t balloonsTaken = 0;

    for (;;) {
        app->Step();
        const double t = Time::timeAsDouble() - start;
        row.seconds = t;
        // Checked once, after a settling time, since the controls may not be in place on the first
        // frames. The chosen scheme's controls must all be active and the other's all inactive;
        // otherwise the flight would prove the wrong scheme.
        if (!schemeChecked && t >= kSchemeSettles) {
            schemeChecked = true;
            const bool stick = setup.scheme == Scheme::Stick;
            const bool live = gh->isJoystick == stick && AllActive(gh->joystickController, stick) &&
                              AllActive(gh->tiltController, !stick);
            if (!live) {
                row.outcome = std::string("the ") + row.scheme + " scheme was not the live one";
                break;
            }
        }
        // Failure is tested before completion, so a flight that does both in one step counts as
        // failed. An aeroplane object still active points to a fail zone, a deactivated one to a
        // crash.
        if (Active(gh->LevelFailedbg) || gh->LevelIsFailed()) {
            row.outcome = At(plane->activeSelf() ? "failed (a fail zone)" : "crashed", t);
            break;
        }
        if (countdown) {
            // The countdown is noted whenever the number taken rises. If the last balloon goes
            // with 12.5 s left, 12.5 is kept however far the clock runs on afterwards.
            const std::size_t taken = static_cast<std::size_t>(
                std::count_if(balloons.begin(), balloons.end(), [](BaloonCollectHandler* b) { return b->OnceHere; }));
            if (taken > balloonsTaken) lastBalloonLeft = CountdownLeft(*countdown);
            balloonsTaken = taken;
        }
        if (setup.trace && Time::frameCount() % kTraceFrames == 0) Trace(*setup.trace, t, *plane, app->autopilot());
        // While the aeroplane is inactive or its body is kinematic it is not flying freely, so its
        // attitude and height would distort the margins.
        const bool held = !plane->activeInHierarchy() || !body || body->isKinematic();
        if (!held) {
            row.maxBank = std::max(row.maxBank, static_cast<double>(BankOf(*plane->transform)));
            // Once an approach trigger has fired the aeroplane is meant to come down, so clearance
            // is no longer recorded. Bank still is.
            const bool approaching =
                std::any_of(approaches.begin(), approaches.end(), [](LandingTriggerHandler* a) { return a->once; });
            if (flight && !approaching) {
                const double c = ClearanceOf(*flight, water);
                row.minClearance = row.minClearance ? std::min(*row.minClearance, c) : c;
            }
        }
        if (gh->CompletionStarted()) {
            row.finished = true;
            row.outcome = "finished";
            // Read in the step where completion begins, before later steps can slow the aeroplane
            // further.
            if (level->isLandingLevel && body) row.touchdownSpeed = Vec3::Magnitude(body->velocity());
            break;
        }
        // Tested last, so a flight that completes in the very step that passes the limit still
        // counts as finished.
        if (t > timeLimit) {
            row.outcome = At("still flying", t);
            break;
        }
    }
    app->EngageAutopilot(false);

    // In a race the ring handlers are the gates, and gates and finish are listed even when none
    // exist. Elsewhere a group is listed only if the level has some of it. Stars are marked as not
    // required.
    if (level->isRaceLevel) {
        row.objectives.push_back(Count<DingSoundHandler>(levelObject, "gates"));
        row.objectives.push_back(Count<RaceEndHandler>(levelObject, "finish"));
    } else if (ProveRow::Objective rings = Count<DingSoundHandler>(levelObject, "rings"); rings.total > 0) {
        row.objectives.push_back(rings);
    }
    for (ProveRow::Objective o : {Count<BaloonCollectHandler>(levelObject, "balloons"),
                                  Count<DropSuppliesScript>(levelObject, "drops"),
                                  Count<RescuedHandler>(levelObject, "rescue"),
                                  Count<StarHandler>(levelObject, "stars", false)})
        if (o.total > 0) row.objectives.push_back(o);
    // A missed balloon leaves 0 on the countdown, whatever the clock showed when the flight ended.
    if (countdown) row.countdownLeft = balloonsTaken == balloons.size() ? lastBalloonLeft : 0.0f;
    return true;
}
