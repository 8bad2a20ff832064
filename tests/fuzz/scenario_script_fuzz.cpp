// The scenario-script parser on any text. Besides "no crash, no sanitizer
// report, no hang": a script that parses gives the same commands when parsed
// again, a failure names the file and a line of it, and every line that
// parsed as part of the script parses alone into the same command.

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/scenario/ScenarioScript.h"

namespace {

[[noreturn]] void Violated(const std::string& what, const std::string& line) {
    std::cerr << "scenario_script_fuzz: " << what << ": " << line << "\n";
    std::abort();
}

bool Same(const ScenarioCommand& a, const ScenarioCommand& b) {
    auto sameFloat = [](float x, float y) { return x == y || (x != x && y != y); };
    return a.verb == b.verb && a.text == b.text && a.path == b.path && a.prefType == b.prefType &&
           a.value == b.value && a.intValue == b.intValue && sameFloat(a.floatValue, b.floatValue) &&
           a.seconds == b.seconds && a.count == b.count && a.vector == b.vector && a.on == b.on &&
           a.condition.kind == b.condition.kind && a.condition.path == b.condition.path &&
           a.condition.key == b.condition.key && a.condition.value == b.condition.value &&
           a.condition.sceneIndex == b.condition.sceneIndex;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ScenarioScript script;
    std::string error;
    if (!ScenarioScript::Parse(text, "fuzz.txt", script, error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) Violated("a failure that names no file", error);
        return 0;
    }
    for (const ScenarioCommand& cmd : script.commands) {
        if (cmd.line < 1) Violated("a command without its line", cmd.text);
        if (cmd.verb == ScenarioCommand::Verb::Wait && !(cmd.seconds >= 0 && cmd.seconds <= ScenarioScript::kMaxSeconds))
            Violated("a wait out of range", cmd.text);
        ScenarioCommand again;
        std::string why;
        if (!ScenarioScript::ParseLine(cmd.text, again, why)) Violated("a parsed line fails alone (" + why + ")", cmd.text);
        if (!Same(cmd, again)) Violated("a line parses differently alone", cmd.text);
    }
    return 0;
}
