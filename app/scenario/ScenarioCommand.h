#pragma once
// One line of a scenario script, parsed and checked before anything runs.

#include <cstddef>
#include <cstdint>
#include <string>

#include "app/scenario/ScenarioCondition.h"
#include "engine/core/Math.h"

struct ScenarioCommand {
    enum class Verb {
        Wait,        // wait S
        Frames,      // frames N
        Click,       // click PATH
        Drag,        // drag PATH DX DY
        Release,     // release
        Tilt,        // tilt X Y Z
        Key,         // key NAME
        Until,       // until CONDITION [timeout S]
        WaitFor,     // wait-for CONDITION [timeout S]
        Expect,      // expect CONDITION
        SetPref,     // set-pref int|float|string KEY VALUE
        DeletePref,  // delete-pref KEY
        LoadScene,   // load-scene N
        Screenshot,  // screenshot FILE
        Autopilot,   // autopilot on|off
        Crash,       // crash
        AdvanceClock,  // advance-clock HOURS
        Print,         // print PATH Type.field
        If,            // if CONDITION
        Else,          // else
        End,           // end
        Memory,        // memory LABEL
    };
    Verb verb = Verb::Wait;
    int line = 0;                 // 1-based line in the script file
    std::string text;             // the line as written, for messages
    std::string path;             // object path, key name, pref key or file
    std::string prefType;         // SetPref: int, float or string
    std::string value;            // SetPref, as written
    int32_t intValue = 0;         // SetPref int
    float floatValue = 0;         // SetPref float
    double seconds = 0;           // Wait; the timeout of Until and WaitFor (simulated seconds)
    double hours = 0;             // AdvanceClock: the wall clock moves on by this, game time does not
    int count = 0;                // Frames; LoadScene's build index
    Vector3 vector{0, 0, 0};      // Tilt (x, y, z); Drag (dx, dy) in pixels
    bool on = false;              // Autopilot
    ScenarioCondition condition;  // Until, WaitFor, Expect, If
    // If: the index of the command to go on at when the condition does not
    // hold (past its Else, or its End); Else: the index of its End. Set by Parse.
    std::size_t jump = 0;
};
