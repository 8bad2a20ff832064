/*
 * Forwards each play to the wrapped back end, then tells the monitor, whatever voice came back,
 * and returns that voice.
 */
#include "app/scenario/RecordingAudioBackend.h"

#include "app/scenario/RunMonitor.h"

AudioBackend::Voice RecordingAudioBackend::Play(const AudioClip& clip, float volume, bool loop, float pitch,
                                                const std::string& sourcePath) {
    Voice voice = inner_->Play(clip, volume, loop, pitch, sourcePath);
    monitor_.SoundPlayed(clip.path, sourcePath, volume, loop);
    return voice;
}
