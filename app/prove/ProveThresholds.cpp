/*
 * Reads the margins a flight must keep from JSON and judges rows against them. Values are layered:
 * the built-in margins lie under the file's default, which lies under each kind's own entry, and
 * Read applies one layer over a copy of the one below. A value of the wrong type or out of range
 * adds a message and leaves the inherited one in place, so loading still yields a usable set.
 * Judge then looks up the row's kind and writes the failures that decide whether the row passed.
 */
#include "app/prove/ProveThresholds.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/prove/ProveRow.h"
#include "game/missions/HitBlastScript.h"

using Json = nlohmann::json;

namespace {
std::string Fixed(double value, int decimals = 1) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    return buf;
}

// Numbers a margin may take: finite and not negative; a bank beyond 180 degrees means nothing.
bool ReadNumber(const Json& object, const char* key, double max, double& out, const std::string& where,
                std::vector<std::string>& messages) {
    // A margin left out is normal and gives no message: `out` already holds the inherited value.
    const auto it = object.find(key);
    if (it == object.end()) return false;
    // The type is tested first because get would throw on a string, for instance. Both ends of the
    // range are allowed, so a maxBank of exactly 180 is taken.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0 || it->get<double>() > max) {
        // The value named as standing is the one inherited so far, which for a kind may come from
        // the file's default and not from the built-in margins.
        messages.push_back(where + "." + key + " is " + it->dump() + ", not a number from 0 to " + Fixed(max, 0) +
                           ": the default " + Fixed(out) + " stands");
        return false;
    }
    out = it->get<double>();
    return true;
}
}  // namespace

ProveThresholds ProveThresholds::Load(const std::string& contentDir, std::vector<std::string>& messages) {
    const std::filesystem::path path = std::filesystem::path(contentDir) / kFileName;
    std::ifstream in(path);
    if (!in) {
        messages.push_back("no prover thresholds at " + path.string() +
                           " (content/tools/make-scenes writes them): the built-in defaults stand for every kind");
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path.string(), messages);
}

ProveThresholds ProveThresholds::Parse(const std::string& text, const std::string& source,
                                       std::vector<std::string>& messages) {
    ProveThresholds t;
    Json json;
    try {
        json = Json::parse(text);
    } catch (const Json::parse_error& e) {
        messages.push_back("the prover thresholds " + source + " are damaged (" + e.what() +
                           "): the built-in defaults stand for every kind");
        return t;
    }
    if (!json.is_object()) {
        messages.push_back("the prover thresholds " + source +
                           " are not a JSON object: the built-in defaults stand for every kind");
        return t;
    }
    // The default has to be read before the kinds, whatever their order in the file, because each
    // kind copies it as its starting point.
    if (const auto d = json.find("default"); d != json.end()) {
        if (d->is_object())
            t.default_ = Read(*d, t.default_, source + ": default", messages);
        else
            messages.push_back(source + ": default is not an object: the built-in defaults stand");
    }
    if (const auto kinds = json.find("kinds"); kinds != json.end()) {
        if (!kinds->is_object()) {
            // The default read above is kept, so For returns it for any kind.
            messages.push_back(source + ": kinds is not an object: every kind takes the default");
            return t;
        }
        for (const auto& [kind, margins] : kinds->items()) {
            if (!margins.is_object()) {
                messages.push_back(source + ": kinds." + kind + " is not an object: it takes the default");
                continue;
            }
            // With a default of {"maxBank": 60} and a kind holding only {"minClearance": 5}, that
            // kind ends up with clearance 5, bank 60 and the built-in values for the rest.
            t.kinds_[kind] = Read(margins, t.default_, source + ": kinds." + kind, messages);
        }
    }
    return t;
}

ProveThresholds::Margins ProveThresholds::Read(const Json& object, const Margins& base, const std::string& where,
                                               std::vector<std::string>& messages) {
    // Working on a copy leaves the base untouched for the other kinds that build on it.
    Margins m = base;
    ReadNumber(object, "minClearance", 1000, m.minClearance, where, messages);
    ReadNumber(object, "maxBank", 180, m.maxBank, where, messages);
    ReadNumber(object, "maxTouchdownSpeed", 1000, m.maxTouchdownSpeed, where, messages);
    ReadNumber(object, "minCountdownLeft", 3600, m.minCountdownLeft, where, messages);
    ReadNumber(object, "maxSeconds", 86400, m.maxSeconds, where, messages);
    if (const auto it = object.find("allObjectives"); it != object.end()) {
        if (it->is_boolean())
            m.allObjectives = it->get<bool>();
        else
            messages.push_back(where + ".allObjectives is " + it->dump() + ", not true or false: the default " +
                               (m.allObjectives ? "true" : "false") + " stands");
    }
    // Catches misspelt keys, which would otherwise silently leave the inherited margin in force. A
    // new margin must be added to this list as well as read above, or it is reported as unknown.
    for (const auto& [key, value] : object.items())
        if (key != "minClearance" && key != "maxBank" && key != "maxTouchdownSpeed" && key != "minCountdownLeft" &&
            key != "maxSeconds" && key != "allObjectives")
            messages.push_back(where + "." + key + " is no margin the prover knows: ignored");
    return m;
}

// An unlisted kind gets the default without being added to the map. The reference points into this
// object, so it must not outlive it.
const ProveThresholds::Margins& ProveThresholds::For(const std::string& kind) const {
    const auto it = kinds_.find(kind);
    return it == kinds_.end() ? default_ : it->second;
}

// Collects every miss instead of stopping at the first, and clears old failures so that a row can
// be judged again. Comparisons are strict, so a value exactly at its limit passes: with maxBank
// 70, a bank of 70 is fine and 70.5 gives "banked 70.5 degrees (at most 70.0)".
void ProveThresholds::Judge(ProveRow& row) const {
    const Margins& m = For(row.kind);
    row.failures.clear();
    if (!row.finished) row.failures.push_back("not finished: " + row.outcome);
    if (row.seconds > m.maxSeconds)
        row.failures.push_back("took " + Fixed(row.seconds) + " s (at most " + Fixed(m.maxSeconds) + ")");
    // Objectives that are not required are skipped, so missed stars never fail a row; 5 of 6
    // required rings gives "took 5 of 6 rings".
    if (m.allObjectives)
        for (const ProveRow::Objective& o : row.objectives)
            if (o.required && o.taken < o.total)
                row.failures.push_back("took " + std::to_string(o.taken) + " of " + std::to_string(o.total) + " " +
                                       o.name);
    // A margin that was not measured is no failure. The same holds for the touchdown speed and the
    // countdown below, which many flights have no use for.
    if (row.minClearance && *row.minClearance < m.minClearance)
        row.failures.push_back("came within " + Fixed(*row.minClearance) + " m of the ground (at least " +
                               Fixed(m.minClearance) + ")");
    if (row.maxBank > m.maxBank)
        row.failures.push_back("banked " + Fixed(row.maxBank) + " degrees (at most " + Fixed(m.maxBank) + ")");
    if (row.touchdownSpeed && *row.touchdownSpeed > m.maxTouchdownSpeed)
        row.failures.push_back("touched down at " + Fixed(*row.touchdownSpeed) + " m/s (at most " +
                               Fixed(m.maxTouchdownSpeed) + "; the crash speed is " + Fixed(HitBlastScript::kCrashSpeed, 0) + ")");
    if (row.countdownLeft && *row.countdownLeft < m.minCountdownLeft)
        row.failures.push_back(Fixed(*row.countdownLeft) + " s left on the countdown (at least " +
                               Fixed(m.minCountdownLeft) + ")");
}
