#include "app/scenario/RunMonitor.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"

RunMonitor::RunMonitor(EventLog& log) : log_(log), plays_(kPlaysKept) {
    // Room for a usual clip path and object path in every record of the
    // ring, so a play is copied in without allocating.
    for (Play& p : plays_) {
        p.clip.reserve(kPathRoom);
        p.source.reserve(kPathRoom);
    }
    Button::SetClickObserver([this](Button& button) { Clicked(*button.gameObject); });
    PlayerPrefs::SetObserver([this](std::string_view key, const PrefValue* value) { PrefChanged(key, value); });
}

RunMonitor::~RunMonitor() {
    Button::SetClickObserver({});
    PlayerPrefs::SetObserver({});
}

void RunMonitor::SceneUnloading(Scene& scene) {
    // Sounds of the scene going away come before the load that follows.
    PollNullBackend();
    FlushHeard();
    if (&scene != &Runtime::Current().persistentScene()) sceneChanged_ = true;
}

void RunMonitor::Poll() {
    Runtime& rt = Runtime::Current();
    if (sceneChanged_ && !rt.loadedScenes().empty()) {
        sceneChanged_ = false;
        log_.SceneLoaded(rt.activeScene());
    }
    PollNullBackend();
    FlushHeard();
}

void RunMonitor::PollNullBackend() {
    AudioSystem* audio = Runtime::Current().GetSystem<AudioSystem>();
    NullAudioBackend* recorder = audio ? audio->nullBackend() : nullptr;
    if (recorder != recorder_) {
        recorder_ = recorder;
        recorderCursor_ = 0;
    }
    if (!recorder) return;
    const auto& events = recorder->events();
    const std::size_t first = recorder->eventsDropped();
    // Events cleared or forgotten before they were read are not heard.
    if (recorderCursor_ < first) recorderCursor_ = first;
    for (; recorderCursor_ < first + events.size(); ++recorderCursor_) {
        const AudioEvent& e = events[recorderCursor_ - first];
        if (e.kind != AudioEvent::Kind::Play) continue;
        Keep({e.clip, e.source, e.time});
        log_.SoundPlayed(e.clip, e.source, e.volume, e.loop);
    }
}

void RunMonitor::Keep(const Play& play) {
    if (playCount_ == kPlaysKept) {
        playsFirst_ = (playsFirst_ + 1) % kPlaysKept;
        --playCount_;
        ++playsDropped_;
    }
    Play& slot = plays_[(playsFirst_ + playCount_) % kPlaysKept];
    slot.clip.assign(play.clip);
    slot.source.assign(play.source);
    slot.time = play.time;
    ++playCount_;
}

void RunMonitor::SoundPlayed(const std::string& clip, const std::string& source, float volume, bool loop) {
    if (heardCount_ == heard_.size()) heard_.emplace_back();
    Heard& h = heard_[heardCount_++];
    h.play.clip.assign(clip);
    h.play.source.assign(source);
    h.play.time = Time::realtimeAsDouble();
    h.volume = volume;
    h.loop = loop;
}

void RunMonitor::FlushHeard() {
    if (inFlush_) return;  // the outer flush is logging; what was told since waits its turn
    inFlush_ = true;
    const std::size_t n = heardCount_;
    heard_.swap(flushing_);
    heardCount_ = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Heard& h = flushing_[i];
        Keep(h.play);
        log_.SoundPlayed(h.play.clip, h.play.source, h.volume, h.loop);
    }
    inFlush_ = false;
}

void RunMonitor::Clicked(const GameObject& button) {
    // Sounds played before the click come before it in the log; the click's own come after.
    PollNullBackend();
    FlushHeard();
    log_.Clicked(button.Path());
}

void RunMonitor::PrefChanged(std::string_view key, const PrefValue* value) {
    // Preferences may change while no runtime is current (written by the game before or after a run).
    if (Runtime::TryCurrent()) {
        PollNullBackend();
        FlushHeard();
    }
    if (value)
        log_.PrefWritten(key, *value);
    else
        log_.PrefDeleted(key);
}
