#pragma once
// Runs commands as child processes, a few at a time, and hands back what
// each wrote (standard output and error together) and how it ended. The
// prover flies each row in a process of its own: the game keeps its world,
// its clock and its store in process-wide state, so flights in one process
// could only run one after another, and a flight that crashes the process
// takes no other row with it.

#include <functional>
#include <string>
#include <vector>

class FlightProcesses {
public:
    struct Result {
        int exitCode = -1;   // the process's exit code; -1 when it did not start or was killed
        std::string output;  // what it wrote, in order
        std::string error;   // why it did not start or how it was ended; empty after a normal exit
    };

    // Runs every command (argv[0] is the program's path), at most `jobs` at
    // once; `done` hears each one as it ends, with its index. Results come
    // back in the order of the commands.
    static std::vector<Result> Run(const std::vector<std::vector<std::string>>& commands, int jobs,
                                   const std::function<void(std::size_t, const Result&)>& done = {});
};
