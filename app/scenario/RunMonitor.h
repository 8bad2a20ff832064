#pragma once
// Watches a run for the event log and the scenario runner: scene loads (seen
// through the unload hook, read after the frame), sounds (read from the null
// back end's record, or told by the recording back end in a window), button
// clicks and preference changes (heard through Button's and PlayerPrefs'
// observers, whoever made them: a real pointer, the game, the runner).
//
// The observers are the monitor's from its construction to its destruction,
// so the log it writes into must outlive it. They are process-wide: one
// monitor at a time.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/scenario/EventLog.h"
#include "engine/core/EngineSystem.h"

class GameObject;
class NullAudioBackend;
struct PrefValue;

class RunMonitor : public EngineSystem {
public:
    struct Play {
        std::string clip;    // content-relative clip path
        std::string source;  // object path of the AudioSource
        double time = 0;     // real seconds since the start
    };

    explicit RunMonitor(EventLog& log);
    ~RunMonitor() override;
    RunMonitor(const RunMonitor&) = delete;
    RunMonitor& operator=(const RunMonitor&) = delete;

    void SceneUnloading(Scene& scene) override;
    // After each frame and each direct scene load: reports what happened since the last call.
    void Poll();

    // A sound played through a back end other than the null one; logged at the next Poll,
    // like the null back end's record, so the log keeps cause before effect.
    void SoundPlayed(const std::string& clip, const std::string& source, float volume, bool loop);

    static constexpr std::size_t kPlaysKept = 1024;
    static constexpr std::size_t kPathRoom = 64;  // characters each record of the ring has room for

    // The latest plays heard, in order: play(i) for i below playCount() is
    // play number playsDropped() + i.
    std::size_t playCount() const { return playCount_; }
    const Play& play(std::size_t i) const { return plays_[(playsFirst_ + i) % kPlaysKept]; }
    std::size_t playsDropped() const { return playsDropped_; }
    EventLog& log() { return log_; }

private:
    void PollNullBackend();
    void FlushHeard();
    void Clicked(const GameObject& button);
    void PrefChanged(std::string_view key, const PrefValue* value);

    struct Heard {
        Play play;
        float volume = 0;
        bool loop = false;
    };

    EventLog& log_;
    bool sceneChanged_ = false;
    void Keep(const Play& play);

    // A ring of kPlaysKept records, filled in place so that their strings
    // keep their room: a sound played allocates nothing here.
    std::vector<Play> plays_;
    std::size_t playsFirst_ = 0, playCount_ = 0;
    std::size_t playsDropped_ = 0;
    // Told by a back end, not yet logged: the first heardCount_ of heard_,
    // whose records are reused like the ring's. Logging swaps in the other
    // buffer, so a play told meanwhile waits for the next flush.
    std::vector<Heard> heard_, flushing_;
    std::size_t heardCount_ = 0;
    bool inFlush_ = false;
    const NullAudioBackend* recorder_ = nullptr;  // identity only; the cursor belongs to it
    std::size_t recorderCursor_ = 0;  // the number of the recorder's next event to read
};
