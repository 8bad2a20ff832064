#pragma once
// The back end of headless runs and tests: plays nothing and records every
// play, pause, unpause, stop and volume change with the real time, the clip and
// the source, so a test can assert what was heard. A voice lives for its clip's
// length (divided by the pitch) of unpaused real time, unless it loops. The
// record keeps the latest kEventsKept events, so hours of headless play stay
// within a bounded memory.

#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioEvent.h"

class NullAudioBackend : public AudioBackend {
public:
    Voice Play(const AudioClip& clip, float volume, bool loop, float pitch, const std::string& sourcePath) override;
    void Pause(Voice voice) override;
    void UnPause(Voice voice) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsAlive(Voice voice) override;

    static constexpr std::size_t kEventsKept = 1024;

    // The latest events, oldest first.
    const std::deque<AudioEvent>& events() const { return events_; }
    // Events recorded and since forgotten (the oldest beyond kEventsKept, and
    // ClearEvents): events()[i] is the event numbered eventsDropped() + i from
    // the first one.
    std::size_t eventsDropped() const { return dropped_; }
    // Only the events of that kind (and clip, when given).
    std::vector<AudioEvent> EventsOf(AudioEvent::Kind kind, const std::string& clip = {}) const;
    void ClearEvents() {
        dropped_ += events_.size();
        events_.clear();
    }
    // Voices alive now.
    int liveVoiceCount();

private:
    struct VoiceState {
        std::string clip, source;
        double length = 0;     // seconds of real time until the end
        double played = 0;     // seconds played before the current run
        double runStart = 0;   // real time the current run began; < 0 while paused
        float volume = 0;
        bool loop = false;
    };
    double Elapsed(const VoiceState& v) const;
    void Record(AudioEvent::Kind kind, Voice id, const VoiceState& v);

    std::map<Voice, VoiceState> voices_;
    std::deque<AudioEvent> events_;
    std::size_t dropped_ = 0;
    Voice next_ = 1;
};
