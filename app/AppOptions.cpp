/*
 * Declares the command line with CLI11, binding each option to a member of AppOptions or of its
 * ProveOptions, so parsing writes straight into them and an option left out keeps its default.
 * Validators refuse bad values, and excludes rules refuse modes that contradict each other. Only
 * after a successful parse are the dependent fields filled in: whether a scene was given, the
 * prover flag, the fixed clock and the demo's headless mode.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "app/scenario/ScenarioScript.h"
#include "game/progress/WallClock.h"

namespace {
// From 0 to `max`, converted as the option converts it. CLI::Range would let
// nan through: every comparison with nan is false.
template <class T>
CLI::Validator UpTo(T max, const std::string& what) {
    // CLI11 takes an empty string as accepted and any other as the error text. Text that does not
    // convert, -1 and nan all end in the message, nan because it fails value >= 0. The limit and
    // the wording are captured by copy, since the validator outlives this call.
    return CLI::Validator(
        [max, what](std::string& text) -> std::string {
            T value{};
            if (CLI::detail::lexical_cast(text, value) && value >= 0 && value <= max) return {};
            return "a " + what + " from 0 to " + CLI::detail::to_string(max) + " (a simulated day), got '" + text + "'";
        },
        "0.." + CLI::detail::to_string(max));
}
}  // namespace

// The object passed in must outlive the parse, as the options hold references to its members.
// After an early return some members may already have been written, so they should not be used
// then.
std::optional<int> AppOptions::Parse(int argc, const char* const* argv, AppOptions& o) {
    CLI::App cli{
        "Propwash: a 3D arcade flight game.\n"
        "In a window by default; --headless runs without one on a manual clock at 60 frames per "
        "simulated second, as fast as the machine allows.",
        "propwash"};
    cli.add_flag("--headless", o.headless, "No window, no sound device: null renderer and audio recorder");
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved preferences (default: the per-user data folder)");
    cli.add_option("--content", o.contentDir, "Game content folder with build.json (default: the built-in content)");
    auto* scene = cli.add_option("--scene", o.scene, "Build index of the first scene")->check(CLI::NonNegativeNumber);
    auto* frames = cli.add_option("--frames", o.frames, "Stop after this many frames")
                       ->check(UpTo<int64_t>(ScenarioScript::kMaxFrames, "count"));
    auto* seconds =
        cli.add_option("--seconds", o.seconds, "Stop after this many simulated seconds (real seconds in a window)")
            ->check(UpTo(ScenarioScript::kMaxSeconds, "number"));
    // CLI11 applies an exclusion both ways, so declaring it on one side is enough, whatever the
    // order on the command line.
    frames->excludes(seconds);
    cli.add_option("--seed", o.seed, "Seed of the game's random numbers (default: from the clock)");
    // The check covers only that the file exists; its contents are judged when AppMain loads it.
    auto* script =
        cli.add_option("--script", o.script, "Run a scenario script on the manual clock; exit 1 when it fails")
            ->check(CLI::ExistingFile);
    cli.add_option("--events", o.events, "Write scene loads, clicks, sounds and preference writes as JSON lines");
    // Has a check of its own because it allows fractions up to 1000 and words its message
    // differently. Here too nan is refused, by ms >= 0.
    cli.add_option("--pref-event-pause", o.prefEventPause,
                   "Stop this many milliseconds of real time after each preference write is logged, so that a "
                   "kill test's kills land between two writes")
        ->check([](const std::string& text) -> std::string {
            double ms = 0;
            if (CLI::detail::lexical_cast(text, ms) && ms >= 0 && ms <= 1000) return {};
            return "milliseconds from 0 to 1000, got '" + text + "'";
        });
    cli.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG (needs a window or xvfb-run)");
    cli.add_option("--ads", o.ads,
                   "Rewarded videos of the ad simulator: fill (always ready), none (never), slow (ready a few "
                   "seconds after each request)")
        ->check(CLI::IsMember({"fill", "none", "slow"}));
    // Holds the text only until it is parsed below. It has to live past cli.parse, which writes
    // into it.
    std::string now;
    cli.add_option("--now", now,
                   "Fix the wall clock (daily bonus, analytics times) at this ISO-8601 moment, such as "
                   "2024-05-02T10:00 (local) or 2024-05-02T08:00Z; game time is not affected")
        ->check([](const std::string& text) {
            return WallClock::ParseIso8601(text) ? std::string() : "not an ISO-8601 date-time: " + text;
        });
    cli.add_flag("--autopilot", o.autopilot, "Fly with the autopilot");
    auto* demo =
        cli.add_flag("--demo", o.demo, "Headless demo flight of about 30 simulated seconds that prints what happens");
    // A script's own commands set how long it runs, and neither limit is passed to it.
    script->excludes(frames)->excludes(seconds)->excludes(demo);
    auto* record = cli.add_option("--record", o.record,
                                  "Write the run's first flight as a tape: level, aeroplane, seed, the inputs of each "
                                  "fixed step and a state checksum each simulated second");
    auto* replay = cli.add_option("--replay", o.replay,
                                  "Fly a tape again, in a window or headless, on a memory-only store; exit 1 when "
                                  "its checksums differ, 2 when the file is refused");
    // The tape fixes the scene and the length of a replay, so options that set them are refused
    // and not silently ignored.
    replay->excludes(record)->excludes(script)->excludes(demo)->excludes(frames)->excludes(seconds)->excludes(scene);
    // These have no pointer kept above, so they are looked up by name. CLI11 throws on an unknown
    // name, so each must be registered before this line.
    for (const char* name : {"--autopilot", "--data-dir", "--seed"}) replay->excludes(cli.get_option(name));

    // The subcommand has its own --content and --seed, stored in ProveOptions: `prove --seed 7`
    // sets the prover's seed, while `--seed 7 prove` sets the game's, which the prover is not
    // given.
    CLI::App* prove = cli.add_subcommand(
        "prove",
        "Fly every level of the content headless with the autopilot, with each control scheme and each "
        "aeroplane that may fly it, and print a table of the flights; exit 1 naming each level that could "
        "not be finished or missed a margin of its mission kind (content/prove-thresholds.json)");
    ProveOptions& p = o.proveOptions;
    prove->add_option("--content", p.contentDir, "Game content folder with build.json (default: the built-in content)");
    prove->add_option("--json", p.json, "Write the table as JSON to this file; '-' writes it to standard output "
                                        "instead of the table");
    prove->add_option("--jobs", p.jobs, "Flights at once, each in a process of its own (default: one per core)")
        ->check(CLI::Range(1, 64));
    prove->add_option("--level", p.levels, "Only this level (repeatable)")->check(CLI::NonNegativeNumber);
    prove->add_option("--scheme", p.schemes, "Only this control scheme (repeatable)")
        ->check(CLI::IsMember({"stick", "tilt"}));
    prove->add_option("--plane", p.planes, "Only this aeroplane (repeatable)")->check(CLI::NonNegativeNumber);
    prove->add_option("--seed", p.seed, "Seed of the game's random numbers for every flight");
    auto* row = prove->add_option("--row", p.row,
                                  "Fly one row only, level,scheme,aeroplane (such as 8,tilt,2), in this process, and "
                                  "write its measurements as one JSON line, as the prover's flight processes do");
    // The need runs one way: --trace requires --row, but --row works without it.
    prove->add_flag("--trace", p.trace, "With --row: the flight's course on standard error, four lines a simulated second")
        ->needs(row);

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = cli.exit(e);
        return code == 0 ? 0 : 2;
    }
    // The default scene is 0, so the value alone cannot tell --scene 0 from no option; the count
    // can.
    o.sceneGiven = scene->count() > 0;
    o.prove = prove->parsed();
    // The option's check has already parsed this text once, so a moment results here.
    if (!now.empty()) o.now = WallClock::ParseIso8601(now);
    // Lets later code test only `headless`, without asking about the demo as well.
    if (o.demo) o.headless = true;
    return std::nullopt;
}
