#pragma once
// The margins a proven level must keep, per mission kind, as the content
// sets them in prove-thresholds.json (written by content/tools/make-scenes):
//
//   {"default": {margins}, "kinds": {"rings": {margins}, "landing": {...}, ...}}
//
// where margins may hold minClearance (m), maxBank (degrees),
// maxTouchdownSpeed (m/s), minCountdownLeft (s), maxSeconds (simulated s to
// finish) and allObjectives (bool). A kind the file leaves out takes the
// file's default; a margin left out takes the default's. A missing or
// damaged file, or a value that is not a number in range, is reported and
// the built-in defaults stand for what it would have set.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class ProveRow;

class ProveThresholds {
public:
    struct Margins {
        double minClearance = 10;      // m above the ground or water before any approach
        double maxBank = 70;           // degrees either way
        double maxTouchdownSpeed = 8;  // m/s at the touchdown zone; the crash speed is 10
        double minCountdownLeft = 2;   // s left on the countdown when the last balloon goes
        double maxSeconds = 300;       // simulated s from OK to the completion
        bool allObjectives = true;     // every ring, gate, balloon, drop and rescue taken
    };
    static constexpr const char* kFileName = "prove-thresholds.json";

    // The built-in defaults for every kind.
    ProveThresholds() = default;

    // From the content folder's file; `messages` gets one line per thing
    // that was wrong with it (nothing when it was fine).
    static ProveThresholds Load(const std::string& contentDir, std::vector<std::string>& messages);
    // From the file's text; `source` names it in the messages.
    static ProveThresholds Parse(const std::string& text, const std::string& source,
                                 std::vector<std::string>& messages);

    const Margins& For(const std::string& kind) const;
    // Fills row.failures: every margin the row misses, each said for people.
    void Judge(ProveRow& row) const;

private:
    static Margins Read(const nlohmann::json& object, const Margins& base, const std::string& where,
                        std::vector<std::string>& messages);

    Margins default_;
    std::map<std::string, Margins> kinds_;
};
