#pragma once
// Runs the real propwash executable (or another command line) and gives back
// its exit code and everything it printed (standard output and error
// together).

#include <sys/wait.h>

#include <cstdio>
#include <string>

struct ProgramRun {
    int exitCode = -1;  // -1: it did not start or did not exit normally
    std::string output;

    static ProgramRun Of(const std::string& arguments) { return Command(std::string(PROPWASH_BINARY) + " " + arguments); }

    static ProgramRun Command(const std::string& commandLine) {
        ProgramRun run;
        const std::string command = commandLine + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            run.output = "could not start: " + command;
            return run;
        }
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        const int status = pclose(pipe);
        if (status != -1 && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
        return run;
    }
};
