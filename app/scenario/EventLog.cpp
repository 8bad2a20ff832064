/*
 * Reports what happens in the running game as JSON events, to a file with one event per line and
 * to listeners that chose their kinds by bit mask. Each reporting method asks Wanted before
 * building its event, so an unobserved happening costs little, and Emit then stamps the event and
 * hands it out. Describe goes the other way, turning such an event into a line for people.
 */
#include "app/scenario/EventLog.h"

#include <cstdio>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefValue.h"

using Json = nlohmann::json;

int EventLog::AddListener(Listener listener, unsigned kinds) {
    // The id is a running number, not a position, so it stays valid when other listeners are
    // removed.
    listeners_.push_back({nextListener_, kinds, std::move(listener)});
    return nextListener_++;
}

void EventLog::RemoveListener(int id) {
    // An unknown id does nothing. A listener must not call this from inside its own callback,
    // because Emit is walking the list at that moment.
    std::erase_if(listeners_, [id](const Entry& entry) { return entry.id == id; });
}

bool EventLog::Wanted(Kind kind) const {
    // The file takes every kind, whatever the listeners asked for.
    if (file_.is_open()) return true;
    for (const Entry& e : listeners_)
        if (e.kinds & kind) return true;
    return false;
}

bool EventLog::OpenFile(const std::string& path, std::string& error) {
    file_.open(path, std::ios::out | std::ios::trunc);
    if (!file_) {
        error = "cannot write the event file " + path;
        return false;
    }
    return true;
}

void EventLog::Emit(Kind kind, Json event) {
    // Stamped here so that the file and all listeners see the same frame and time for an event.
    event["frame"] = Time::frameCount();
    event["time"] = Time::realtimeAsDouble();
    if (file_.is_open()) {
        // Flushed per line: a run that is killed still leaves what it saw.
        file_ << event.dump() << '\n';
        file_.flush();
    }
    for (Entry& e : listeners_)
        if (e.kinds & kind) e.listener(event);
}

void EventLog::SceneLoaded(const Scene& scene) {
    if (Wanted(Scenes)) Emit(Scenes, {{"event", "scene"}, {"index", scene.buildIndex}, {"name", scene.name}});
}

void EventLog::Clicked(const std::string& objectPath) {
    if (Wanted(Clicks)) Emit(Clicks, {{"event", "click"}, {"path", objectPath}});
}

void EventLog::SoundPlayed(const std::string& clip, const std::string& sourcePath, float volume, bool loop) {
    if (!Wanted(Sounds)) return;
    Emit(Sounds, {{"event", "sound"}, {"clip", clip}, {"source", sourcePath}, {"volume", volume}, {"loop", loop}});
}

void EventLog::PrefWritten(std::string_view key, const PrefValue& value) {
    if (Wanted(Prefs)) {
        Json event{{"event", "pref"}, {"key", key}};
        // Visiting the variant stores the value as its own JSON type rather than as text; the
        // separate "type" field spells out whether a number was an int or a float.
        std::visit([&](const auto& v) { event["value"] = v; }, value.value);
        event["type"] = value.Type() == PrefType::Int ? "int" : value.Type() == PrefType::Float ? "float" : "string";
        Emit(Prefs, std::move(event));
    }
    // Outside the condition on purpose: the pause applies to each write even when nobody observes
    // prefs.
    PrefEventDone();
}

void EventLog::PrefDeleted(std::string_view key) {
    if (Wanted(Prefs)) Emit(Prefs, {{"event", "pref"}, {"key", key}, {"deleted", true}});
    PrefEventDone();
}

void EventLog::PrefEventDone() const {
    // Blocks the calling thread, after the event has gone out, so observers have already been told
    // when the wait begins.
    if (prefPause_.count() > 0) std::this_thread::sleep_for(prefPause_);
}

std::string EventLog::Describe(const Json& e) {
    char when[32];
    // Missing fields fall back to defaults here and below instead of throwing. A time of 3.5
    // prints as "3.50s", padded on the left so that lines align up to 99999.99 s.
    std::snprintf(when, sizeof when, "%8.2fs ", e.value("time", 0.0));
    std::string kind = e.value("event", "");
    std::string out = when;
    if (kind == "scene") {
        out += "scene " + std::to_string(e.value("index", -1)) + " '" + e.value("name", "") + "' loaded";
    } else if (kind == "click") {
        out += "click " + e.value("path", "");
    } else if (kind == "sound") {
        out += "sound " + e.value("clip", "") + " from " + e.value("source", "");
        if (e.value("loop", false)) out += " (loop)";
    } else if (kind == "pref" && e.value("deleted", false) && e.value("key", "").empty()) {
        // This case must come before the general pref case, which would match too and print a
        // deletion with no name.
        out += "every pref deleted";
    } else if (kind == "pref") {
        // The value is looked up only when the pref was not deleted, since deletion events carry
        // none. Any other pref event must have it: this lookup has no default.
        out += "pref " + e.value("key", "") +
               (e.value("deleted", false) ? " deleted" : " = " + e["value"].dump() + " (" + e.value("type", "") + ")");
    } else {
        // Kinds without a wording of their own are shown as raw JSON, so nothing is lost.
        out += e.dump();
    }
    return out;
}
