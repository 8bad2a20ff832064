/*
 * Keeps the fastest finished flight of a level and brings it back as a ghost. Offer weighs a
 * finished tape against the time in the preferences and, when it is faster, writes the tape file
 * and then the time. ShowGhost goes the other way: it loads the tape for the new flight's level,
 * picks the aeroplane the tape names and hands both to GhostFlight. The set of reported levels
 * links the two paths, as Load adds to it and Offer clears it.
 */
#include "app/tape/BestFlights.h"

#include <cmath>
#include <string>
#include <system_error>

#include "app/tape/GhostFlight.h"
#include "app/tape/TapeFile.h"
#include "engine/core/Debug.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/play/GameHandler.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/PrefKeys.h"

namespace fs = std::filesystem;

fs::path BestFlights::PathOf(int32_t level) const { return folder_ / ("level-" + std::to_string(level) + ".tape"); }

double BestFlights::BestTime(int32_t level) {
    const float t = PlayerPrefs::GetFloat(PrefKeys::BestTime(level), -1.0f);
    // A stored time that is no time (nan, inf, zero or less) counts as none.
    return std::isfinite(t) && t > 0.0f ? static_cast<double>(t) : -1.0;
}

bool BestFlights::GhostsOn() { return PlayerSettings::On(Setting::GhostsOn); }

void BestFlights::Offer(const FlightTape& tape) {
    const double seconds = tape.finishSeconds();
    // An unfinished tape gives -1 and one finished before its release gives 0; neither is a time
    // to keep. Without poses there would be nothing for a ghost to follow.
    if (seconds <= 0.0 || tape.poses.empty()) return;
    // Compared as stored: a float.
    const float time = static_cast<float>(seconds);
    const double best = BestTime(tape.level);
    // The widened best time converts back to the very float that was stored, so an equal time
    // counts as a tie and the older flight stays.
    if (best > 0.0 && time >= static_cast<float>(best)) return;

    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string error;
    if (ec || !TapeFile::Save(tape, PathOf(tape.level), error))
        Debug::LogWarning("the best flight of level " + std::to_string(tape.level) +
                          " was not kept: " + (ec ? "cannot make " + folder_.string() + ": " + ec.message() : error));
    PlayerPrefs::SetFloat(PrefKeys::BestTime(tape.level), time);
    // The level starts anew: should its next tape turn out damaged, that is reported and moved
    // aside again.
    reported_.erase(tape.level);
}

std::shared_ptr<const FlightTape> BestFlights::Load(int32_t level) {
    const fs::path path = PathOf(level);
    std::error_code ec;
    // A level with no kept flight is an ordinary case, so it gives null without a message.
    if (!fs::exists(path, ec)) return nullptr;
    auto tape = std::make_shared<FlightTape>();
    std::string error;
    // The level inside the tape must agree with the one in the file name, or a tape copied under
    // another name would race on the wrong level.
    if (TapeFile::Load(path, *tape, error) && tape->level == level) return tape;
    if (error.empty()) error = "the tape " + path.string() + " is of level " + std::to_string(tape->level);
    // insert reports true only the first time a level is added, which limits both the move and the
    // warning to once.
    if (reported_.insert(level).second) {
        fs::path aside = path;
        aside += ".damaged";
        fs::rename(path, aside, ec);
        Debug::LogWarning(error + "; no ghost for level " + std::to_string(level) +
                          (ec ? std::string() : " (the file is kept as " + aside.string() + ")"));
    }
    return nullptr;
}

void BestFlights::ShowGhost(const FlightTape& flight) {
    // Made also while ghosts are off: it keeps its own clock unseen, so
    // switching ghosts on in the pause dialog shows it where it belongs.
    const GameHandler* gh = GameHandler::gh.get();
    if (!gh) return;
    std::shared_ptr<const FlightTape> best = Load(flight.level);
    if (!best || best->poses.empty()) return;
    // The index comes from a file, so it is checked before use. The negative test must come first,
    // since the cast would turn -1 into a huge index.
    if (best->plane < 0 || static_cast<std::size_t>(best->plane) >= gh->Planes.size()) return;
    const GameObject* look = gh->Planes[static_cast<std::size_t>(best->plane)].get();
    GameObject* player = gh->CurrentPlane();
    if (!look || !player) return;
    GhostFlight::Create(*look, std::move(best), player->GetComponent<Rigidbody>());
}
