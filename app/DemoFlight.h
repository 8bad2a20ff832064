#pragma once
// The headless demo flight: the gameplay scene is loaded, OK is pressed once
// the loading cover is gone (on a first flight the stick is chosen too), the
// autopilot is engaged (when one exists), and everything that happens (scene
// loads, clicks, sounds, preference writes) is printed as it happens, for
// about 30 simulated seconds. It never fails on
// missing content: it says what it could not find and flies on.

#include <iosfwd>
#include <string>

class GameApp;
class GameObject;
class ScenarioRunner;

class DemoFlight {
public:
    static constexpr double kDefaultSeconds = 30.0;

    DemoFlight(GameApp& app, std::ostream& out) : app_(app), out_(out) {}

    // 0 when the demo ran to its end, 1 when the game was closed early.
    int Run(double seconds = kDefaultSeconds);

private:
    // The object a field of the GameHandler references, or null.
    GameObject* HandlerObject(const char* field);
    // Runs frames until `done` or `seconds` pass or the end of the demo; true when done.
    template <class Pred>
    bool RunUntil(Pred done, double seconds);
    void PressOk(ScenarioRunner& runner);
    // The first button named `name` below `under`, or null.
    static GameObject* NamedButton(GameObject* under, const char* name);
    // Presses it as a script's click would, saying so when it cannot.
    void Click(ScenarioRunner& runner, GameObject* button, const char* what);

    GameApp& app_;
    std::ostream& out_;
    double end_ = 0;  // real (simulated) time at which the demo stops
    bool closed_ = false;
};
