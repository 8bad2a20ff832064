/*
 * Turns a scenario script into a flat, checked list of commands; nothing is executed here. Text
 * flows downwards: Load reads a bounded file, Parse cuts it into lines and strips comments,
 * ParseLine fills one command, and ParseCondition hands each side of an `or` to ParseOneCondition.
 * Errors flow back up as plain text, and Parse puts the file and line in front of those that
 * belong to a line. Blocks of if, else and end are not nested in the result: Parse links them by
 * storing command indices in `jump`, so the order of `commands` must not change afterwards.
 */
#include "app/scenario/ScenarioScript.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scenario/SoundProbe.h"
#include "engine/input/Key.h"

namespace {
// Text of nothing but blanks gives an empty string. `\r` counts as a blank because Load reads in
// binary mode, so a line from a CRLF file still ends in one.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n";
    auto b = s.find_first_not_of(ws);
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

// `#` starts a comment at the start of a line or after a blank, outside quotes,
// so "text Score = #1" keeps its value.
std::string StripComment(const std::string& line) {
    // Quotes have no escape: every `"` flips the state, and one that is never closed keeps the
    // rest of the line, `#` included. In `Level#2` the mark also stays, since no blank comes
    // before it.
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        if (line[i] == '#' && !quoted && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

// Splits at whitespace and knows nothing of quotes: `"a b"` becomes two tokens. Commands whose
// last argument may hold blanks therefore take it from the raw rest of the line, not from here.
std::vector<std::string> Tokens(const std::string& s) {
    std::istringstream in(s);
    std::vector<std::string> out;
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

// Splits off the first word.
std::pair<std::string, std::string> Head(const std::string& s) {
    std::string t = Trim(s);
    auto sp = t.find_first_of(" \t");
    if (sp == std::string::npos) return {t, {}};
    // Only the ends of the remainder are trimmed, so runs of blanks inside a path or value
    // survive.
    return {t.substr(0, sp), Trim(t.substr(sp))};
}

// Drops the last word of `s` into `last`; false when there is only one word.
bool SplitLast(const std::string& s, std::string& rest, std::string& last) {
    // Works on its own trimmed copy. With a single word it returns before touching `rest` or
    // `last`, so the caller's strings keep what they held.
    std::string t = Trim(s);
    auto sp = t.find_last_of(" \t");
    if (sp == std::string::npos) return false;
    rest = Trim(t.substr(0, sp));
    last = t.substr(sp + 1);
    return !rest.empty();
}

// Removes one surrounding pair only. The length test keeps a lone `"` from serving as both the
// opening and the closing quote, which would make `size() - 2` wrap around. Two quotes in a row
// give an empty string.
std::string Unquote(const std::string& s) {
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') return s.substr(1, s.size() - 2);
    return s;
}

// A finite number: nan and inf are no positions, tilts or durations.
bool Number(const std::string& s, double& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // std::from_chars accepts a leading minus but no plus, so the plus is stepped over by hand.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // `p == e` demands that the whole word was used, so `5px` is refused instead of being read as
    // 5.
    return ec == std::errc() && p == e && b != e && std::isfinite(out);
}

// A duration: finite, not negative, at most a simulated day.
bool Duration(const std::string& s, double& out) {
    return Number(s, out) && out >= 0 && out <= ScenarioScript::kMaxSeconds;
}

// Any float a preference can hold, nan and inf included; out of float range is refused.
bool FloatValue(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    if (b != e && *b == '+') ++b;
    // Parsed straight into a float, not through a double, so that the range check is the float's
    // own: 1e39 fails here although a double could hold it.
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && b != e;
}

// Decimal only, with no leading plus. A value beyond int, such as 2147483648, is refused, not
// wrapped.
bool Integer(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && b != e;
}

// "LEFT = RIGHT": both sides trimmed, quotes removed from the right.
bool SplitEquals(const std::string& s, std::string& left, std::string& right) {
    // The first `=` splits, so a value may contain more of them: `Label = a=b` gives `Label` and
    // `a=b`. The left side can never hold one. Either side may come out empty; callers check the
    // left where it matters.
    auto eq = s.find('=');
    if (eq == std::string::npos) return false;
    left = Trim(s.substr(0, eq));
    right = Unquote(Trim(s.substr(eq + 1)));
    return true;
}

// The parts of "A or B or C", split outside double quotes.
std::vector<std::string> SplitOr(const std::string& text) {
    static const std::string kOr = " or ";
    std::vector<std::string> parts;
    bool quoted = false;
    std::size_t from = 0;
    // The separator is `or` with a space on each side; tabs do not count. For ` A or B ` the match
    // is at index 2, giving part `A`, and `from` becomes 6. `i` is set to 5 so that the loop's
    // increment resumes exactly at `B`.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && text.compare(i, kOr.size(), kOr) == 0) {
            parts.push_back(Trim(text.substr(from, i - from)));
            from = i + kOr.size();
            i = from - 1;
        }
    }
    parts.push_back(Trim(text.substr(from)));
    return parts;
}

// Declared ahead because ParseCondition, a class member, has to stand outside the unnamed
// namespace and calls it before its definition.
bool ParseOneCondition(const std::string& text, ScenarioCondition& c, std::string& error);
}  // namespace

// The first condition is stored in `c` itself and the others in `c.alternatives`, one level deep.
// `active A or active B or scene 2` gives `active A` with two alternatives. On failure `c` may be
// partly filled.
bool ScenarioScript::ParseCondition(const std::string& text, ScenarioCondition& c, std::string& error) {
    // The added spaces let an `or` at the very start or end match as a separator. `active A or`
    // then yields an empty second part and a clear error, instead of an object path named `A or`.
    const std::vector<std::string> parts = SplitOr(" " + text + " ");
    for (const std::string& part : parts)
        if (part.empty()) return error = "expected a condition on both sides of 'or'", false;
    if (!ParseOneCondition(parts.front(), c, error)) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        ScenarioCondition alternative;
        if (!ParseOneCondition(parts[i], alternative, error)) return false;
        c.alternatives.push_back(std::move(alternative));
    }
    return true;
}

namespace {
bool ParseOneCondition(const std::string& text, ScenarioCondition& c, std::string& error) {
    using K = ScenarioCondition::Kind;
    auto [kind, rest] = Head(text);
    // This reset also empties `alternatives`, so ParseCondition must parse the first part before
    // it appends the others.
    c = ScenarioCondition{};
    if (kind == "active" || kind == "inactive") {
        c.kind = kind == "active" ? K::Active : K::Inactive;
        // The whole remainder is the path, so object names may contain blanks.
        c.path = rest;
        if (c.path.empty()) return error = kind + " needs an object path", false;
        return true;
    }
    if (kind == "scene") {
        c.kind = K::Scene;
        if (!Integer(rest, c.sceneIndex) || c.sceneIndex < 0)
            return error = "scene needs a build index, got '" + rest + "'", false;
        return true;
    }
    if (kind == "text") {
        c.kind = K::Text;
        // An empty value is accepted: `text Label =` asks for an empty text. Only the path is
        // required.
        if (!SplitEquals(rest, c.path, c.value) || c.path.empty()) return error = "expected: text PATH = STRING", false;
        return true;
    }
    if (kind == "pref") {
        c.kind = K::Pref;
        // Keys with blanks are refused, in line with set-pref, which takes its key as a single
        // word.
        if (!SplitEquals(rest, c.key, c.value) || c.key.empty() || c.key.find_first_of(" \t") != std::string::npos)
            return error = "expected: pref KEY = VALUE", false;
        return true;
    }
    if (kind == "timescale") {
        c.kind = K::TimeScale;
        double v = 0;
        if (rest.empty() || rest.front() != '=') return error = "expected: timescale = NUMBER", false;
        // The number is parsed only to validate it; the condition keeps the text as written.
        // SplitEquals is not used here, so a quoted number is refused.
        c.value = Trim(rest.substr(1));
        if (!Number(c.value, v)) return error = "expected: timescale = NUMBER", false;
        return true;
    }
    if (kind == "sound") {
        c.kind = K::Sound;
        c.key = rest;
        // Looked up while parsing, so a misspelt effect is reported with its line before any
        // command of the script can run.
        if (!SoundProbe::FieldForEffect(c.key))
            return error = "unknown sound '" + rest + "'; known: " + SoundProbe::EffectNames(), false;
        return true;
    }
    if (kind == "playing") {
        c.kind = K::Playing;
        c.key = rest;
        if (!SoundProbe::FieldForMusic(c.key))
            return error = "unknown music '" + rest + "'; known: " + SoundProbe::MusicNames(), false;
        return true;
    }
    if (kind == "field") {
        c.kind = K::Field;
        std::string left;
        // The type and field are the last word before the `=`, and everything ahead of it is the
        // path. `field Canvas/Big Label Text.size = 5` gives path `Canvas/Big Label`, key
        // `Text.size` and value `5`. The key needs a dot with something on both sides; testing for
        // the dot first also guarantees that front() and back() have a character to read.
        if (!SplitEquals(rest, left, c.value) || !SplitLast(left, c.path, c.key) ||
            c.key.find('.') == std::string::npos || c.key.front() == '.' || c.key.back() == '.')
            return error = "expected: field PATH Type.field = VALUE", false;
        return true;
    }
    error = "unknown condition '" + kind + "' (active, inactive, scene, text, pref, timescale, sound, playing, field)";
    return false;
}
}  // namespace

// Parses one line whose comment has already been stripped. `cmd` is reset first, and its `line`
// and `jump` are left for Parse, which knows the neighbouring commands.
bool ScenarioScript::ParseLine(const std::string& raw, ScenarioCommand& cmd, std::string& error) {
    using V = ScenarioCommand::Verb;
    std::string line = Trim(raw);
    auto [verb, rest] = Head(line);
    std::vector<std::string> args = Tokens(rest);
    cmd = ScenarioCommand{};
    cmd.text = line;
    // Writes `error` only on a mismatch, so commands without arguments can return its result
    // directly. The others must call it before they index `args`.
    auto argCount = [&](std::size_t n, const char* usage) {
        if (args.size() != n) error = std::string("expected: ") + usage;
        return args.size() == n;
    };

    if (verb == "wait") {
        cmd.verb = V::Wait;
        if (!argCount(1, "wait SECONDS")) return false;
        if (!Duration(args[0], cmd.seconds))
            return error = "wait needs seconds from 0 to 86400, got '" + args[0] + "'", false;
        return true;
    }
    if (verb == "frames") {
        cmd.verb = V::Frames;
        if (!argCount(1, "frames N")) return false;
        if (!Integer(args[0], cmd.count) || cmd.count < 0 || cmd.count > ScenarioScript::kMaxFrames)
            return error = "frames needs a count from 0 to " + std::to_string(ScenarioScript::kMaxFrames) + ", got '" +
                           args[0] + "'",
                   false;
        return true;
    }
    if (verb == "click") {
        cmd.verb = V::Click;
        cmd.path = rest;
        if (cmd.path.empty()) return error = "expected: click PATH", false;
        return true;
    }
    if (verb == "drag") {
        cmd.verb = V::Drag;
        std::string head, dy, dx;
        double x = 0, y = 0;
        // Read from the right because the path may contain blanks: `drag Canvas/Big Knob 30 -12`
        // first yields dy `-12`, then dx `30`, and leaves `Canvas/Big Knob`.
        if (!SplitLast(rest, head, dy) || !SplitLast(head, cmd.path, dx) || !Number(dx, x) || !Number(dy, y))
            return error = "expected: drag PATH DX DY (pixels)", false;
        cmd.vector = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
        return true;
    }
    if (verb == "release") {
        cmd.verb = V::Release;
        return argCount(0, "release");
    }
    if (verb == "tilt") {
        cmd.verb = V::Tilt;
        if (!argCount(3, "tilt X Y Z")) return false;
        double v[3];
        for (int i = 0; i < 3; ++i)
            if (!Number(args[static_cast<std::size_t>(i)], v[i])) return error = "tilt needs three numbers", false;
        cmd.vector = Vector3(static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2]));
        return true;
    }
    if (verb == "key") {
        cmd.verb = V::Key;
        if (!argCount(1, "key NAME")) return false;
        cmd.path = args[0];
        if (!KeyFromName(cmd.path))
            return error = "unknown key '" + cmd.path + "' (Escape, Return, Space, A..Z, F1..F12, UpArrow, ...)", false;
        return true;
    }
    if (verb == "until" || verb == "expect" || verb == "wait-for") {
        cmd.verb = verb == "until" ? V::Until : verb == "expect" ? V::Expect : V::WaitFor;
        std::string condition = rest;
        cmd.seconds = kDefaultTimeout;
        // The clause counts only as the last two words with at least one word of condition before
        // them, so both SplitLast calls below succeed. `until active Panel timeout 2.5` sets 2.5
        // seconds and leaves `active Panel`. For expect the words stay part of the condition.
        if (cmd.verb != V::Expect && args.size() >= 3 && args[args.size() - 2] == "timeout") {
            if (!Duration(args.back(), cmd.seconds))
                return error = "timeout needs seconds from 0 to 86400, got '" + args.back() + "'", false;
            std::string head, last;
            SplitLast(condition, head, last);
            SplitLast(head, condition, last);
        }
        if (condition.empty()) return error = "expected: " + verb + " CONDITION", false;
        return ParseCondition(condition, cmd.condition, error);
    }
    if (verb == "set-pref") {
        cmd.verb = V::SetPref;
        // A minimum, not an exact count, because a string value may hold blanks. An empty string
        // has to be written as `""`, which still counts as the third word.
        if (args.size() < 3) return error = "expected: set-pref int|float|string KEY VALUE", false;
        cmd.prefType = args[0];
        cmd.path = args[1];
        // The value is cut from the raw text so that its inner spacing survives; joining `args`
        // again would lose repeated blanks.
        auto [typeWord, afterType] = Head(rest);
        auto [keyWord, value] = Head(afterType);
        cmd.value = Unquote(value);
        if (cmd.prefType == "int") {
            if (!Integer(cmd.value, cmd.intValue))
                return error = "set-pref int needs a 32-bit integer, got '" + cmd.value + "'", false;
        } else if (cmd.prefType == "float") {
            if (!FloatValue(cmd.value, cmd.floatValue))
                return error = "set-pref float needs a float, got '" + cmd.value + "'", false;
        } else if (cmd.prefType != "string") {
            return error = "set-pref type must be int, float or string, got '" + cmd.prefType + "'", false;
        }
        return true;
    }
    if (verb == "delete-pref") {
        cmd.verb = V::DeletePref;
        if (!argCount(1, "delete-pref KEY")) return false;
        cmd.path = args[0];
        return true;
    }
    if (verb == "load-scene") {
        cmd.verb = V::LoadScene;
        if (!argCount(1, "load-scene N")) return false;
        if (!Integer(args[0], cmd.count) || cmd.count < 0)
            return error = "load-scene needs a build index, got '" + args[0] + "'", false;
        return true;
    }
    if (verb == "screenshot") {
        cmd.verb = V::Screenshot;
        cmd.path = Unquote(rest);
        if (cmd.path.empty()) return error = "expected: screenshot FILE.png", false;
        return true;
    }
    if (verb == "autopilot") {
        cmd.verb = V::Autopilot;
        if (!argCount(1, "autopilot on|off")) return false;
        if (args[0] != "on" && args[0] != "off") return error = "expected: autopilot on|off", false;
        cmd.on = args[0] == "on";
        return true;
    }
    if (verb == "crash") {
        cmd.verb = V::Crash;
        return argCount(0, "crash");
    }
    if (verb == "advance-clock") {
        cmd.verb = V::AdvanceClock;
        if (!argCount(1, "advance-clock HOURS")) return false;
        // The limit applies to the size of the shift, so the clock may also be moved backwards.
        if (!Number(args[0], cmd.hours) || std::abs(cmd.hours) > kMaxClockHours)
            return error = "advance-clock needs hours from -87672 to 87672, got '" + args[0] + "'", false;
        return true;
    }
    if (verb == "print") {
        cmd.verb = V::Print;
        // Borrows the condition's path and key to name the field. No value is parsed, since there
        // is nothing to compare.
        ScenarioCondition& c = cmd.condition;
        c.kind = ScenarioCondition::Kind::Field;
        if (!SplitLast(rest, c.path, c.key) || c.key.find('.') == std::string::npos || c.key.front() == '.' ||
            c.key.back() == '.')
            return error = "expected: print PATH Type.field", false;
        return true;
    }
    if (verb == "if") {
        cmd.verb = V::If;
        if (rest.empty()) return error = "expected: if CONDITION", false;
        return ParseCondition(rest, cmd.condition, error);
    }
    if (verb == "else") {
        cmd.verb = V::Else;
        return argCount(0, "else");
    }
    if (verb == "end") {
        cmd.verb = V::End;
        return argCount(0, "end");
    }
    if (verb == "memory") {
        cmd.verb = V::Memory;
        cmd.path = rest;
        if (cmd.path.empty()) return error = "expected: memory LABEL", false;
        return true;
    }
    error = "unknown command '" + verb +
            "' (wait, frames, click, drag, release, tilt, key, until, wait-for, expect, set-pref, delete-pref, load-scene, "
            "screenshot, autopilot, crash, advance-clock, print, memory, if, else, end)";
    return false;
}

// `out` is cleared first and filled as lines succeed, so after a failure it holds the commands
// before the bad line. Use it only when this returns true.
bool ScenarioScript::Parse(const std::string& text, const std::string& file, ScenarioScript& out, std::string& error) {
    out = ScenarioScript{};
    out.file = file;
    std::istringstream in(text);
    int number = 0;
    // The open `if` blocks, innermost last: the if's index and its else's (0: none yet).
    std::vector<std::pair<std::size_t, std::size_t>> open;
    // Always returns false, so that a caller can report and leave in one statement.
    auto fail = [&](int line, const std::string& why) {
        error = file + ":" + std::to_string(line) + ": " + why;
        return false;
    };
    for (std::string line; std::getline(in, line);) {
        // Counted before blank and comment lines are skipped, so the numbers match those in a text
        // editor.
        ++number;
        std::string code = Trim(StripComment(line));
        if (code.empty()) continue;
        ScenarioCommand cmd;
        std::string why;
        if (!ParseLine(code, cmd, why)) return fail(number, why);
        cmd.line = number;
        const std::size_t index = out.commands.size();
        using V = ScenarioCommand::Verb;
        // Index 0 can stand for "no else yet" because an else needs an earlier if and so never
        // sits at index 0.
        if (cmd.verb == V::If) open.push_back({index, 0});
        if (cmd.verb == V::Else) {
            if (open.empty()) return fail(number, "else without an if");
            if (open.back().second) return fail(number, "a second else for the if of line " +
                                                            std::to_string(out.commands[open.back().first].line));
            open.back().second = index;
            // Points the if just past its else, at the first command of the else branch. With if
            // 0, click 1, else 2, key 3 and end 4, the if gets 3, and the end below gives the else
            // 4.
            out.commands[open.back().first].jump = index + 1;
        }
        if (cmd.verb == V::End) {
            if (open.empty()) return fail(number, "end without an if");
            auto [ifIndex, elseIndex] = open.back();
            open.pop_back();
            // The end closes whichever half is still unlinked: the else if there was one,
            // otherwise the if itself. `index` is the position the end is about to take.
            out.commands[elseIndex ? elseIndex : ifIndex].jump = index;
        }
        // Comes after the block handling because the move empties `cmd`, whose verb is read above.
        out.commands.push_back(std::move(cmd));
    }
    // Names the innermost block left open, by the line of its if.
    if (!open.empty()) return fail(out.commands[open.back().first].line, "if without an end");
    return true;
}

bool ScenarioScript::Load(const std::string& path, ScenarioScript& out, std::string& error) {
    // Shifting by 20 divides by 1048576, turning bytes into MiB.
    const std::string tooLong = ": longer than a script can be (" + std::to_string(kMaxBytes >> 20) + " MiB)";
    // Checked before opening: opening a pipe waits for a writer, and a device
    // such as /dev/zero never ends.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    // A missing path passes this test on purpose and is reported by the failed open below. The
    // error_code overloads keep these checks from throwing.
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        error = path + ": not a regular file; a script is a text file, not a device, pipe or folder";
        return false;
    }
    if (std::filesystem::is_regular_file(status) && std::filesystem::file_size(path, ec) > kMaxBytes) {
        error = path + tooLong;
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot read the script file";
        return false;
    }
    // Bounded as it is read too: the file may grow after the check.
    std::string text;
    char chunk[64 * 1024];
    // The last read usually comes up short and fails, yet its bytes are in the buffer, hence the
    // gcount test. A file of 100000 bytes gives 65536, then 34464, then 0, which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so the text exceeds the limit by at most one chunk before
        // reading stops.
        if (text.size() > kMaxBytes) {
            error = path + tooLong;
            return false;
        }
    }
    return Parse(text, path, out, error);
}
