#pragma once
// What happened during a run, one JSON object per event: scene loads, button
// clicks, sounds played and preferences written. `--events FILE` writes them
// as JSON lines; the demo flight prints them. Every event carries the frame
// number and the real (unscaled) time in seconds since the start.
//
// The log only writes what it is told; RunMonitor feeds it, hearing button
// clicks and preference changes through the engine's observers.

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

class GameObject;
class Scene;
struct PrefValue;

class EventLog {
public:
    using Listener = std::function<void(const nlohmann::json& event)>;
    // The kinds of event a listener hears. An event nobody hears (no file,
    // no listener of its kind) is not built: sounds and preference writes
    // come many a minute, and the tape recorder only wants clicks.
    enum Kind : unsigned { Scenes = 1, Clicks = 2, Sounds = 4, Prefs = 8, Everything = 15 };
    // Returns the listener's id, for RemoveListener.
    int AddListener(Listener listener, unsigned kinds = Everything);
    void RemoveListener(int id);

    // Appends to nothing until opened; false with `error` when the file cannot be written.
    bool OpenFile(const std::string& path, std::string& error);
    bool writing() const { return file_.is_open(); }
    // After each preference event the run stops for `pause` of real time. The
    // kill test uses it to land its kills between two writes, which otherwise
    // follow one another within microseconds.
    void PauseAfterPrefEvents(std::chrono::microseconds pause) { prefPause_ = pause; }

    void SceneLoaded(const Scene& scene);
    void Clicked(const std::string& objectPath);
    void SoundPlayed(const std::string& clip, const std::string& sourcePath, float volume, bool loop);
    void PrefWritten(std::string_view key, const PrefValue& value);
    // An empty key: every preference was deleted at once.
    void PrefDeleted(std::string_view key);

    // A one-line reading of an event for people.
    static std::string Describe(const nlohmann::json& event);

private:
    struct Entry {
        int id;
        unsigned kinds;
        Listener listener;
    };
    bool Wanted(Kind kind) const;
    void Emit(Kind kind, nlohmann::json event);
    void PrefEventDone() const;

    std::ofstream file_;
    std::vector<Entry> listeners_;
    int nextListener_ = 1;
    std::chrono::microseconds prefPause_{0};
};
