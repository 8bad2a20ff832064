#pragma once
// `propwash prove`: every level of the content flown headless by the
// autopilot, with each control scheme and each aeroplane that may fly it,
// each flight in a process of its own (a few at once), judged against the
// margins the content sets per mission kind (ProveThresholds), and printed
// as a table (ProveTable) or written as JSON.
//
// Exit codes: 0 every flight kept its margins; 1 a level could not be
// finished or missed a margin (each such level is named), or the content
// could not be read; 2 the command line named something the content lacks.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/prove/ProveRow.h"

class ProveOptions;
class ProveThresholds;

class LevelProver {
public:
    static int Run(const ProveOptions& options, const std::string& builtInContentDir, std::ostream& out,
                   std::ostream& err);

    // How a flight process hands its row over: this prefix, then the row's JSON, on one line.
    static constexpr const char* kRowPrefix = "propwash-prove-row ";
    // The row a flight process wrote into `output`; false with `error` when there is none.
    static bool RowFromOutput(const std::string& output, ProveRow& row, std::string& error);

private:
    // A flight process: the one row of --row, written to `out`.
    static int FlyRow(const ProveOptions& options, const std::string& contentDir, const ProveThresholds& thresholds,
                      std::ostream& out, std::ostream& err);
};
