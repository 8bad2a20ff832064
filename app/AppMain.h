#pragma once
// What the propwash executable does with its command line: set the game up
// headless or in a window, then run the chosen mode (a scenario script, the
// demo flight, a bounded run, or play until the window closes).
//
// Exit codes: 0 done; 1 a script failed, a replay diverged, the game could
// not start, or a screenshot or a tape could not be written; 2 the command
// line was wrong or named a script or tape that was refused.

#include <iosfwd>
#include <string>

class AppOptions;
class FlightTape;
class GameApp;
class ScenarioScript;

class AppMain {
public:
    static int Run(const AppOptions& options, const std::string& builtInContentDir, std::ostream& out,
                   std::ostream& err);

private:
    static int RunScript(GameApp& app, const ScenarioScript& script, const AppOptions& options, std::ostream& out,
                         std::ostream& err);
    static int RunFrames(GameApp& app, const AppOptions& options, std::ostream& out);
    static int RunReplay(const AppOptions& options, const std::string& builtInContentDir, std::ostream& out,
                         std::ostream& err);
    static std::string Summary(const FlightTape& tape);
    static int TakeScreenshot(GameApp& app, const AppOptions& options, std::ostream& out, std::ostream& err);
};
