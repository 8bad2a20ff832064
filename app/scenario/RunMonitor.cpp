#include "app/scenario/RunMonitor.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"

RunMonitor::RunMonitor(EventLog& log) : log_(log) {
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
    plays_.push_back(play);
    if (plays_.size() > kPlaysKept) {
        plays_.pop_front();
        ++playsDropped_;
    }
}

void RunMonitor::SoundPlayed(const std::string& clip, const std::string& source, float volume, bool loop) {
    heard_.push_back({{clip, source, Time::realtimeAsDouble()}, volume, loop});
}

void RunMonitor::FlushHeard() {
    std::vector<Heard> heard;
    heard.swap(heard_);
    for (const Heard& h : heard) {
        Keep(h.play);
        log_.SoundPlayed(h.play.clip, h.play.source, h.volume, h.loop);
    }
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
        log_.PrefWritten(std::string(key), *value);
    else
        log_.PrefDeleted(std::string(key));
}
