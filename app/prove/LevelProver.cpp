/*
 * Plans a set of flights, runs each as a child process of this same program, and judges the rows
 * they print. Run has two roles: with --row set it hands over to FlyRow, which flies one flight
 * and prints its row; otherwise it reads the catalogue, filters it by the options and launches
 * those children. A row travels back as a prefixed JSON line that RowFromOutput picks out of the
 * child's mixed output. Judging takes place in the parent, so a child's exit code says whether it
 * produced a row and not whether the flight was good.
 */
#include "app/prove/LevelProver.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/prove/FlightProcesses.h"
#include "app/prove/ProveCatalogue.h"
#include "app/prove/ProveFlight.h"
#include "app/prove/ProveOptions.h"
#include "app/prove/ProveTable.h"
#include "app/prove/ProveThresholds.h"

using Json = nlohmann::json;

namespace {
struct Planned {
    int32_t level = 0;
    ProveFlight::Scheme scheme = ProveFlight::Scheme::Stick;
    int32_t plane = 0;
};

// Gives an empty string when the link cannot be read. readlink adds no terminator, so the string
// is built from the returned length.
std::string OwnPath() {
    char buf[4096];
    const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    return std::string(buf, static_cast<std::size_t>(n));
}

// Accepts exactly level,scheme,aeroplane. The extra %c catches trailing text: "3,tilt,1" converts
// three fields and passes, while "3,tilt,1x" converts four and is refused. `row` is left untouched
// on failure.
bool ParseRow(const std::string& text, Planned& row) {
    int level = -1, plane = -1;
    char scheme[16] = {};
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d,%15[a-z],%d%c", &level, scheme, &plane, &tail) != 3) return false;
    if (level < 0 || plane < 0) return false;
    const std::string s = scheme;
    if (s != "stick" && s != "tilt") return false;
    row = {level, s == "tilt" ? ProveFlight::Scheme::Tilt : ProveFlight::Scheme::Stick, plane};
    return true;
}

// The last lines a process wrote, for a message about it.
std::string Tail(const std::string& output, std::size_t lines) {
    // Trailing newlines are skipped first so they do not count as lines. With "a\nb\nc\nd\n" and 3
    // lines, the walk back stops after the newline behind "a", and the result is "b|c|d", which
    // fits in a one-line message.
    std::size_t at = output.size();
    while (at > 0 && output[at - 1] == '\n') --at;
    const std::size_t end = at;
    for (std::size_t n = 0; at > 0 && n < lines; --at)
        if (output[at - 1] == '\n' && ++n == lines) break;
    std::string tail = output.substr(at, end - at);
    std::replace(tail.begin(), tail.end(), '\n', '|');
    return tail;
}

// Builds the row for a flight that handed none back, so the table still has an entry for it. The
// reason goes into `outcome`; kind and aeroplane name stay at their defaults when the catalogue
// does not know the index.
ProveRow Unflown(const Planned& p, const ProveCatalogue& catalogue, const std::string& why) {
    ProveRow row;
    row.level = p.level;
    row.scheme = ProveFlight::SchemeName(p.scheme);
    row.plane = p.plane;
    for (const ProveCatalogue::Level& l : catalogue.levels)
        if (l.index == p.level) row.kind = l.kind;
    if (static_cast<std::size_t>(p.plane) < catalogue.planeNames.size())
        row.planeName = catalogue.planeNames[static_cast<std::size_t>(p.plane)];
    row.outcome = why;
    return row;
}
}  // namespace

bool LevelProver::RowFromOutput(const std::string& output, ProveRow& row, std::string& error) {
    const std::string prefix = kRowPrefix;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The prefix has to stand at the very start of a line; other text the game logs is passed
        // over. The first such line decides the result, even if it does not parse.
        if (line.rfind(prefix, 0) != 0) continue;
        // With exceptions turned off, malformed JSON comes back as a discarded value, so a row cut
        // short becomes an error message and does not end the whole run.
        Json json = Json::parse(line.substr(prefix.size()), nullptr, false);
        if (json.is_discarded()) {
            error = "its row is not JSON";
            return false;
        }
        return ProveRow::FromJson(json, row, error);
    }
    error = "it wrote no row";
    return false;
}

// Returns 2 for a malformed --row, 1 when the flight could not be set up, and 0 once a row is
// written, even if that row tells of a crash.
int LevelProver::FlyRow(const ProveOptions& options, const std::string& contentDir,
                        const ProveThresholds& thresholds, std::ostream& out, std::ostream& err) {
    Planned p;
    if (!ParseRow(options.row, p)) {
        err << "propwash prove: --row takes level,scheme,aeroplane (such as 3,tilt,1), not '" << options.row << "'\n";
        return 2;
    }
    ProveFlight::Setup setup{contentDir, p.level, p.scheme, p.plane, options.seed, options.trace ? &err : nullptr};
    ProveRow row;
    std::string error;
    if (!ProveFlight::Fly(setup, thresholds, row, error)) {
        err << "propwash prove: " << error << "\n";
        return 1;
    }
    out << kRowPrefix << row.ToJson().dump() << std::endl;
    return 0;
}

int LevelProver::Run(const ProveOptions& options, const std::string& builtInContentDir, std::ostream& out,
                     std::ostream& err) {
    const std::string content = options.contentDir.empty() ? builtInContentDir : options.contentDir;
    std::vector<std::string> messages;
    const ProveThresholds thresholds = ProveThresholds::Load(content, messages);
    // A child leaves here before the threshold messages are printed, so they appear once from the
    // parent and not again for each flight.
    if (!options.row.empty()) return FlyRow(options, content, thresholds, out, err);
    for (const std::string& m : messages) err << "propwash prove: " << m << "\n";

    const auto wallStart = std::chrono::steady_clock::now();
    ProveCatalogue catalogue;
    std::string error;
    if (!ProveCatalogue::Read(content, catalogue, error)) {
        err << "propwash prove: " << error << "\n";
        return 1;
    }
    // Compared with the stored index and not the position in the list, because the catalogue
    // leaves out slots without a level handler. back() is valid here: Read fails when there are no
    // levels.
    for (int32_t wanted : options.levels)
        if (std::none_of(catalogue.levels.begin(), catalogue.levels.end(),
                         [&](const ProveCatalogue::Level& l) { return l.index == wanted; })) {
            err << "propwash prove: the content holds no level " << wanted << " (it has levels 0 to "
                << catalogue.levels.back().index << ")\n";
            return 2;
        }
    for (int32_t wanted : options.planes)
        if (wanted < 0 || static_cast<std::size_t>(wanted) >= catalogue.planeNames.size()) {
            err << "propwash prove: the content holds no aeroplane " << wanted << " (it has "
                << catalogue.planeNames.size() << ")\n";
            return 2;
        }

    // The order is level, then scheme, then aeroplane. `commands` and `rows` use the same
    // positions, which is how a finished process finds its plan again.
    std::vector<Planned> planned;
    for (const ProveCatalogue::Level& level : catalogue.levels) {
        if (!options.levels.empty() &&
            std::find(options.levels.begin(), options.levels.end(), level.index) == options.levels.end())
            continue;
        for (ProveFlight::Scheme scheme : {ProveFlight::Scheme::Stick, ProveFlight::Scheme::Tilt}) {
            const std::string name = ProveFlight::SchemeName(scheme);
            if (!options.schemes.empty() &&
                std::find(options.schemes.begin(), options.schemes.end(), name) == options.schemes.end())
                continue;
            for (int32_t plane : level.planes)
                if (options.planes.empty() ||
                    std::find(options.planes.begin(), options.planes.end(), plane) != options.planes.end())
                    planned.push_back({level.index, scheme, plane});
        }
    }
    if (planned.empty()) {
        err << "propwash prove: nothing to fly: no aeroplane may fly the levels asked for\n";
        return 2;
    }

    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // hardware_concurrency may return 0, hence the floor of one core. The upper bound is at least
    // 1 because an empty plan has already returned. Eight cores with three flights give 3 jobs; a
    // requested 0 gives 1.
    const int jobs = std::clamp(options.jobs.value_or(cores), 1, static_cast<int>(planned.size()));
    const std::string self = OwnPath();
    std::vector<std::vector<std::string>> commands;
    for (const Planned& p : planned) {
        const std::string row = std::to_string(p.level) + "," + ProveFlight::SchemeName(p.scheme) + "," +
                                std::to_string(p.plane);
        // The resolved content folder and the seed are passed on, so the child flies under the
        // same conditions as the plan. `--row` is what sends it into FlyRow.
        commands.push_back({self, "prove", "--row", row, "--content", content, "--seed", std::to_string(options.seed)});
    }
    err << "propwash prove: " << planned.size() << " flights of " << catalogue.levels.size() << " levels, " << jobs
        << " at once\n";
    std::size_t finished = 0;
    std::vector<ProveRow> rows(planned.size());
    // The callback runs on this thread, from inside FlightProcesses::Run, so the counter and the
    // rows need no lock. Calls come in order of finishing, while rows[i] keeps the planned order.
    FlightProcesses::Run(commands, jobs, [&](std::size_t i, const FlightProcesses::Result& result) {
        const Planned& p = planned[i];
        ProveRow& row = rows[i];
        std::string why;
        // A process that did not start or was killed by a signal has no usable row, even if it had
        // printed one. After a normal exit the output decides, and the exit code is mentioned only
        // when no row is found.
        if (!result.error.empty() && result.exitCode < 0) {
            row = Unflown(p, catalogue, "its flight process " + result.error + ": " + Tail(result.output, 3));
        } else if (!RowFromOutput(result.output, row, why)) {
            row = Unflown(p, catalogue,
                          "its flight process ended with code " + std::to_string(result.exitCode) + " and " + why +
                              ": " + Tail(result.output, 3));
        }
        // Unflown rows are judged too, so they go through the same pass or fail test as the rest.
        thresholds.Judge(row);
        ++finished;
        err << "propwash prove: [" << finished << "/" << planned.size() << "] " << row.Label() << ": "
            << (row.passed() ? "ok" : "FAIL") << "\n";
    });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();

    // With "-" standard output carries nothing but the JSON, so it can be piped into a parser: the
    // table is left out and the summary goes to the error stream.
    const bool jsonToStdout = options.json == "-";
    if (!jsonToStdout) ProveTable::Print(rows, out);
    if (!options.json.empty()) {
        const std::string text = ProveTable::ToJson(rows, wall, jobs, messages).dump(1) + "\n";
        if (jsonToStdout) {
            out << text;
        } else {
            std::ofstream file(options.json);
            file << text;
            if (!file) {
                err << "propwash prove: the table could not be written to " << options.json << "\n";
                return 1;
            }
        }
    }

    std::ostream& summary = jsonToStdout ? err : out;
    char wallText[64];
    std::snprintf(wallText, sizeof wallText, "%.1f", wall);
    const std::vector<int32_t> failed = ProveTable::FailedLevels(rows);
    summary << "propwash prove: " << rows.size() << " flights in " << wallText << " s wall time, " << jobs
            << " at once: ";
    if (failed.empty()) {
        summary << "every level proven\n";
        return 0;
    }
    summary << failed.size() << " level" << (failed.size() == 1 ? "" : "s") << " failed\n";
    for (const ProveRow& row : rows)
        if (!row.passed())
            for (const std::string& f : row.failures) err << "propwash prove: " << row.Label() << ": " << f << "\n";
    return 1;
}
