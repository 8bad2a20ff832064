/*
 * Turns one flight's result into text for people and into JSON that another process can read back.
 * ToJson and FromJson are a pair: a key renamed or added in one has to change in the other, since
 * FromJson refuses a row that lacks any key but the three optional margins. The verdict is written
 * for readers of the JSON but not read back, because passed() derives it from the failures list.
 */
#include "app/prove/ProveRow.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

std::string ProveRow::Label() const {
    return "level " + std::to_string(level) + " (" + kind + "), " + scheme + ", aeroplane " + std::to_string(plane) +
           (planeName.empty() ? "" : " " + planeName);
}

std::string ProveRow::ObjectivesText() const {
    std::string text;
    for (const Objective& o : objectives) {
        if (!text.empty()) text += ", ";
        text += o.name + " " + std::to_string(o.taken) + "/" + std::to_string(o.total);
    }
    // The dash keeps a flight without objectives from leaving a blank cell in the table.
    return text.empty() ? "-" : text;
}

namespace {
Json Optional(const std::optional<double>& value) { return value ? Json(*value) : Json(nullptr); }

// An absent key and an explicit null both count as "not measured" and succeed with `out` emptied;
// only a value of another type fails, and then `out` keeps what it had.
bool ReadOptional(const Json& json, const char* key, std::optional<double>& out) {
    const auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        out.reset();
        return true;
    }
    if (!it->is_number()) return false;
    out = it->get<double>();
    return true;
}
}  // namespace

Json ProveRow::ToJson() const {
    Json objectivesJson = Json::array();
    for (const Objective& o : objectives)
        objectivesJson.push_back({{"name", o.name}, {"taken", o.taken}, {"total", o.total}, {"required", o.required}});
    return {{"level", level},
            {"kind", kind},
            {"scheme", scheme},
            {"plane", plane},
            {"planeName", planeName},
            {"finished", finished},
            {"outcome", outcome},
            {"seconds", seconds},
            {"objectives", objectivesJson},
            {"minClearance", Optional(minClearance)},
            {"maxBank", maxBank},
            {"touchdownSpeed", Optional(touchdownSpeed)},
            {"countdownLeft", Optional(countdownLeft)},
            {"failures", failures},
            {"passed", passed()}};
}

bool ProveRow::FromJson(const Json& json, ProveRow& row, std::string& error) {
    try {
        // Starting from a blank row matters because objectives are appended below: a reused row
        // would otherwise keep its old ones. After a failure the row may be half filled, so
        // callers should use it only on true.
        row = ProveRow{};
        row.level = json.at("level").get<int32_t>();
        row.kind = json.at("kind").get<std::string>();
        row.scheme = json.at("scheme").get<std::string>();
        row.plane = json.at("plane").get<int32_t>();
        row.planeName = json.at("planeName").get<std::string>();
        row.finished = json.at("finished").get<bool>();
        row.outcome = json.at("outcome").get<std::string>();
        row.seconds = json.at("seconds").get<double>();
        for (const Json& o : json.at("objectives"))
            row.objectives.push_back({o.at("name").get<std::string>(), o.at("taken").get<int32_t>(),
                                      o.at("total").get<int32_t>(), o.at("required").get<bool>()});
        row.maxBank = json.at("maxBank").get<double>();
        row.failures = json.at("failures").get<std::vector<std::string>>();
        if (!ReadOptional(json, "minClearance", row.minClearance) ||
            !ReadOptional(json, "touchdownSpeed", row.touchdownSpeed) ||
            !ReadOptional(json, "countdownLeft", row.countdownLeft)) {
            error = "a margin of the row is not a number";
            return false;
        }
    } catch (const Json::exception& e) {
        // Both a missing key (from at) and a value of the wrong type (from get) arrive here, as
        // does JSON that is not an object at all.
        error = std::string("not a prover row: ") + e.what();
        return false;
    }
    return true;
}
