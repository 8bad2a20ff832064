/*
 * Simulates playback by the clock and logs what was asked of it. A voice's end is not an event: it
 * is noticed when IsAlive or Play compares elapsed time with length, and the voice is then erased
 * without a record. Pause, UnPause, Stop and SetVolume check IsAlive first, so calls on ended
 * voices leave no trace.
 */
#include "engine/audio/NullAudioBackend.h"

#include <iterator>

#include "engine/core/Time.h"

namespace {
double Now() { return Time::realtimeAsDouble(); }
}  // namespace

double NullAudioBackend::Elapsed(const VoiceState& v) const {
    return v.played + (v.runStart >= 0 ? Now() - v.runStart : 0.0);
}

void NullAudioBackend::Record(AudioEvent::Kind kind, Voice id, const VoiceState& v) {
    AudioEvent e;
    e.kind = kind;
    e.time = Now();
    e.clip = v.clip;
    e.source = v.source;
    e.volume = v.volume;
    e.loop = v.loop;
    e.voice = id;
    events_.push_back(std::move(e));
    // The oldest event goes once the limit is passed, and dropped_ keeps the numbering of the rest
    // intact.
    if (events_.size() > kEventsKept) {
        events_.pop_front();
        ++dropped_;
    }
}

AudioBackend::Voice NullAudioBackend::Play(const AudioClip& clip, float volume, bool loop, float pitch,
                                           const std::string& sourcePath) {
    // Forget voices that ran out unobserved, so long runs keep a small table.
    for (auto it = voices_.begin(); it != voices_.end();)
        it = it->second.loop || Elapsed(it->second) < it->second.length ? std::next(it) : voices_.erase(it);
    VoiceState v;
    v.clip = clip.path;
    v.source = sourcePath;
    // A 3 s clip at pitch 1.5 lasts 2 s. Zero or negative pitch falls back to the plain length,
    // avoiding a division by zero or a negative length.
    v.length = pitch > 0 ? clip.length / pitch : clip.length;
    v.runStart = Now();
    v.volume = volume;
    v.loop = loop;
    Voice id = next_++;
    // Recorded before the move below empties v's strings.
    Record(AudioEvent::Kind::Play, id, v);
    voices_[id] = std::move(v);
    return id;
}

void NullAudioBackend::Pause(Voice voice) {
    if (!IsAlive(voice)) return;
    // IsAlive has just found the entry, so operator[] does not create one here.
    VoiceState& v = voices_[voice];
    if (v.runStart < 0) return;
    // Must come before runStart is cleared, or the current run's time would be lost.
    v.played = Elapsed(v);
    v.runStart = -1;
    Record(AudioEvent::Kind::Pause, voice, v);
}

void NullAudioBackend::UnPause(Voice voice) {
    if (!IsAlive(voice)) return;
    VoiceState& v = voices_[voice];
    if (v.runStart >= 0) return;
    v.runStart = Now();
    Record(AudioEvent::Kind::UnPause, voice, v);
}

void NullAudioBackend::Stop(Voice voice) {
    if (!IsAlive(voice)) return;
    Record(AudioEvent::Kind::Stop, voice, voices_[voice]);
    voices_.erase(voice);
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    if (!IsAlive(voice)) return;
    VoiceState& v = voices_[voice];
    // Setting the same volume again records nothing, so Volume events mark real changes.
    if (v.volume == volume) return;
    v.volume = volume;
    Record(AudioEvent::Kind::Volume, voice, v);
}

bool NullAudioBackend::IsAlive(Voice voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    if (it->second.loop || Elapsed(it->second) < it->second.length) return true;
    voices_.erase(it);  // ran to its end
    return false;
}

std::vector<AudioEvent> NullAudioBackend::EventsOf(AudioEvent::Kind kind, const std::string& clip) const {
    std::vector<AudioEvent> out;
    for (const AudioEvent& e : events_)
        if (e.kind == kind && (clip.empty() || e.clip == clip)) out.push_back(e);
    return out;
}

int NullAudioBackend::liveVoiceCount() {
    // Ids are gathered first because IsAlive erases ended voices, which would break a loop over
    // the map itself.
    std::vector<Voice> ids;
    for (const auto& [id, v] : voices_) ids.push_back(id);
    int n = 0;
    for (Voice id : ids) n += IsAlive(id) ? 1 : 0;
    return n;
}
