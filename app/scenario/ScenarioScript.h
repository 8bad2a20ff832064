#pragma once
// A scenario script: one command per line, `#` starts a comment (at the start
// of a line or after a blank, outside double quotes), blank lines are skipped.
// Parsing checks every line before the first one runs, so a typo on line 40
// fails at once rather than after a long run. Time is simulated: 60 frames per
// second on the manual clock.
//
//   wait S                     run S seconds of frames (real time, not scaled)
//   frames N                   run N frames
//   click PATH                 press and release at the object's centre; it must be
//                              active, and a button must be interactable
//   drag PATH DX DY            a finger down on the centre, then moved by DX, DY
//                              screen pixels (y down) and held; two frames
//   release                    lifts the dragging finger; one frame
//   tilt X Y Z                 the device accelerometer, in g (see engine/input/Input.h)
//   key NAME                   one press: down for a frame, up the next (Escape, W, F1, ...)
//   until CONDITION [timeout S]  runs frames until it holds; default timeout 30 s
//   wait-for CONDITION [timeout S]  the same, but a timeout is no failure: the script
//                              goes on (an `if` after it can tell what happened)
//   expect CONDITION           holds now, or the run stops
//   set-pref int|float|string KEY VALUE
//   delete-pref KEY
//   load-scene N               replaces the loaded scenes by build index N, now
//   screenshot FILE.png        the last frame rendered (skipped, with a warning, headless)
//   autopilot on|off
//   crash                      the autopilot takes over and flies the aeroplane into the
//                              nearest hillside (or the ground ahead) to wreck it
//   advance-clock HOURS        moves the wall clock (daily bonus, analytics times) on by
//                              HOURS (back when negative), fixing it first if it runs free;
//                              no frame runs and game time stays where it is
//   print PATH Type.field      writes the field's value to the output, for the program
//                              that runs the script to compare across commands
//   memory LABEL               writes the heap in use and the resident and peak memory
//                              of the process, with LABEL, to the output
//   if CONDITION               runs the lines up to its `else` (or `end`) when the
//   else                       condition holds now, else those after `else`; blocks
//   end                        nest, and every `if` has its `end`
//
// Conditions:
//   active PATH | inactive PATH          active in the hierarchy or not
//   scene N                              the active scene's build index
//   text PATH = STRING                   what the object's Text shows, exactly
//   pref KEY = VALUE                     compared as the type it is stored as
//   timescale = VALUE
//   sound FX                             played since FX was last checked (ButtonClick,
//                                        LevelFail, ..., by the SoundManager's sources),
//                                        among the last 1024 plays
//   playing MainMenu|GamePlay            that music source is playing
//   field PATH Type.field = VALUE        a registered field of a component on the object;
//                                        vectors "x,y,z", booleans true/false, strings as is
//
// Conditions joined by `or` hold when any of them does ("active A or scene 0");
// a text or field value that has " or " in it is put in double quotes.
//
// A PATH is an object's path from its scene root or any suffix of it that one
// object alone ends with ("OK" or "ObjDialoguebg/OK"). Values may be put in
// double quotes to keep blanks at their ends or a " #".

#include <cstdint>
#include <string>
#include <vector>

#include "app/scenario/ScenarioCommand.h"

class ScenarioScript {
public:
    std::string file;  // where it came from, for messages ("<text>" when parsed from a string)
    std::vector<ScenarioCommand> commands;

    // False with `error` ("FILE:LINE: ...") for an unreadable file or a bad line.
    static bool Load(const std::string& path, ScenarioScript& out, std::string& error);
    static bool Parse(const std::string& text, const std::string& file, ScenarioScript& out, std::string& error);
    // One line without its comment; false with `error` (no position) when it is not a command.
    static bool ParseLine(const std::string& line, ScenarioCommand& out, std::string& error);
    static bool ParseCondition(const std::string& text, ScenarioCondition& out, std::string& error);

    // The default for `until` without a timeout.
    static constexpr double kDefaultTimeout = 30.0;
    // The longest wait or timeout: a simulated day. The command line's
    // --seconds and --frames stop at the same day.
    static constexpr double kMaxSeconds = 86400.0;
    static constexpr int kMaxFrames = 86400 * 60;  // a simulated day of frames
    // A script is a short text file; a longer file, a device or a pipe is not one.
    static constexpr std::uintmax_t kMaxBytes = 4u << 20;  // 4 MiB
    // The furthest one advance-clock moves the wall clock, either way: ten years.
    static constexpr double kMaxClockHours = 24.0 * 3653;
};
