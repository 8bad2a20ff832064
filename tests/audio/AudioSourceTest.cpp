// What the null back end hears from sources: plays, pauses, stops and volume
// changes with their real times, the silence of disabled sources, and clips
// that end after their length.

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

namespace {

constexpr const char* kDing = "sounds/ring_ding.wav";
constexpr const char* kLoop = "sounds/engine_loop.wav";

// Each test runs in a Runtime of its own, holding one scene with one source. heard and source are
// plain pointers into what rt holds, so they are good while that scene is loaded and that back end
// is in place, and nothing here deletes them. Tests drive the source, run frames to let real time
// pass, and then read the back end's record.
class Audio : public ::testing::Test {
protected:
    void SetUp() override {
        AudioSystem& sys = rt.GetOrAddSystem<AudioSystem>();
        sys.clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        heard = sys.nullBackend();
        ASSERT_NE(heard, nullptr) << "the null back end is the default";
        rt.BuildScene("audio", [&] {
            GameObject* speaker = GameObject::Create("Speaker");
            source = speaker->AddComponent<AudioSource>();
            // The clip is named while the scene is being built, so it is read as part of loading.
            // The source must still be silent afterwards: the tests expect the record to open with
            // their own first Play.
            source->clip = kDing;
        });
    }

    // Tests take the length from the loaded clip and run fractions of it, so the sound file can be
    // replaced without touching their numbers. The path must name a clip that loads, since the
    // result is used directly.
    float ClipLength(const std::string& path) { return rt.GetSystem<AudioSystem>()->clips().Get(path)->length; }
    // Reduces the record to the order of its kinds, so one comparison catches a missing, extra or
    // misplaced event.
    std::vector<AudioEvent::Kind> Kinds() const {
        std::vector<AudioEvent::Kind> out;
        for (const AudioEvent& e : heard->events()) out.push_back(e.kind);
        return out;
    }

    Runtime rt;
    NullAudioBackend* heard = nullptr;
    AudioSource* source = nullptr;
};

using K = AudioEvent::Kind;

TEST_F(Audio, RecordsPlayPauseUnpauseStopAndVolumeWithTimes) {
    source->loop = true;
    source->clip = kLoop;
    rt.RunFrames(6, 0.25);  // 1.5 s
    source->Play();
    rt.RunFrames(2, 0.25);
    source->volume(0.4f);
    rt.RunFrames(1, 0.25);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    rt.RunFrames(1, 0.25);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    rt.RunFrames(1, 0.25);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    const std::vector<K> kinds = {K::Play, K::Volume, K::Pause, K::UnPause, K::Stop};
    // Fatal on a mismatch, because the loop below indexes the events by position.
    ASSERT_EQ(Kinds(), kinds);
    // Each time is the sum of the frames run before the call: 6 x 0.25 = 1.5 for the play, two
    // frames more for the volume at 2.0, then one frame before each of the others.
    const std::vector<double> times = {1.5, 2.0, 2.25, 2.5, 2.75};
    for (std::size_t i = 0; i < times.size(); ++i) {
        const AudioEvent& e = heard->events()[i];
        EXPECT_NEAR(e.time, times[i], 1e-6) << AudioEventKindName(e.kind);
        EXPECT_EQ(e.clip, kLoop);
        EXPECT_EQ(e.source, "Speaker");
    }
    EXPECT_FLOAT_EQ(heard->events()[0].volume, 1.0f);
    EXPECT_TRUE(heard->events()[0].loop);
    EXPECT_FLOAT_EQ(heard->events()[1].volume, 0.4f);
}

TEST_F(Audio, ADisabledSourceIsSilent) {
    source->enabled(false);
    source->Play();
    source->PlayOneShot(kDing);
    EXPECT_FALSE(source->isPlaying());
    // The object goes inactive before the component is enabled again, so the two switches are
    // never on together and the second half tests the object's switch alone.
    source->gameObject->SetActive(false);
    source->enabled(true);
    source->Play();
    EXPECT_TRUE(heard->events().empty()) << "nothing plays on a disabled source or an inactive object";
}

TEST_F(Audio, DisablingAPlayingSourceStopsIt) {
    struct Case {
        const char* how;
        // A plain function pointer is enough, because lambdas that capture nothing convert to it.
        void (*silence)(AudioSource&);
    };
    const Case cases[] = {
        {"component disabled", [](AudioSource& s) { s.enabled(false); }},
        {"object deactivated", [](AudioSource& s) { s.gameObject->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Each case leaves one switch off and two events behind. The record is emptied and both
        // switches are turned on again, so the second case starts like the first.
        heard->ClearEvents();
        source->enabled(true);
        source->gameObject->SetActive(true);
        source->Play();
        ASSERT_TRUE(source->isPlaying());
        c.silence(*source);
        EXPECT_FALSE(source->isPlaying());
        // The extra parentheses keep the preprocessor from splitting the braced list at its
        // commas.
        EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Stop}));
        EXPECT_EQ(heard->liveVoiceCount(), 0);
    }
}

TEST_F(Audio, ANonLoopingClipEndsAfterItsLengthOfRealTime) {
    const float length = ClipLength(kDing);
    // The waits below are fractions of the length run in 0.01 s frames, so the clip has to span
    // several of them; 0.05 s is five.
    ASSERT_GT(length, 0.05f);
    source->Play();
    rt.RunSeconds(length * 0.9, 0.01);
    EXPECT_TRUE(source->isPlaying());
    // 0.9 + 0.2 makes 1.1 lengths since the play, just past the end.
    rt.RunSeconds(length * 0.2, 0.01);
    EXPECT_FALSE(source->isPlaying());
    source->Stop();
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Play})) << "stopping an ended sound is not heard";
}

TEST_F(Audio, PausedTimeDoesNotCountTowardsTheEnd) {
    const float length = ClipLength(kDing);
    source->Play();
    rt.RunSeconds(length * 0.5, 0.01);
    source->Pause();
    // After this wait 2.5 lengths have passed but only 0.5 has been played, so the source must
    // still be playing once unpaused. The last 0.6 brings the played time to 1.1 lengths and ends
    // it.
    rt.RunSeconds(length * 2, 0.01);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    rt.RunSeconds(length * 0.6, 0.01);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, TimeScaleDoesNotSlowSound) {
    // At this scale 1.1 lengths of real time are about 0.0011 lengths of game time, so a sound
    // timed by the scaled clock would still be playing at the check.
    Time::timeScale(0.001f);
    source->Play();
    rt.RunSeconds(ClipLength(kDing) * 1.1, 0.01);
    EXPECT_FALSE(source->isPlaying());
    // The scale is static and would carry over into later tests.
    Time::timeScale(1);
}

TEST_F(Audio, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    // Disabled first, so that setting playOnAwake makes no sound by itself and the enabling that
    // follows gives the first Play.
    source->enabled(false);
    source->playOnAwake = true;
    source->enabled(true);
    source->gameObject->SetActive(false);
    source->gameObject->SetActive(true);
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Stop, K::Play}));
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, PlayRestartsFromTheStart) {
    const float length = ClipLength(kDing);
    source->Play();
    rt.RunSeconds(length * 0.8, 0.01);
    source->Play();
    // 1.3 lengths have passed since the first play but 0.5 since the second, so the source is
    // still playing only if the second call began again at zero.
    rt.RunSeconds(length * 0.5, 0.01);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Stop, K::Play}));
}

TEST_F(Audio, VolumeMuteAndListenerVolumeReachThePlayingVoice) {
    source->volume(0.5f);
    AudioListener::volume(0.5f);
    source->Play();
    // The voice gets the product of the two volumes: 0.5 x 0.5 = 0.25.
    EXPECT_FLOAT_EQ(heard->events().back().volume, 0.25f);
    source->mute(true);
    EXPECT_FLOAT_EQ(heard->events().back().volume, 0.0f);
    source->mute(false);
    // With the source unmuted at 0.5, a listener volume of 1 gives 0.5 x 1 = 0.5. It also puts the
    // static listener volume back for later tests.
    AudioListener::volume(1.0f);
    EXPECT_EQ(heard->events().back().kind, K::Volume);
    EXPECT_FLOAT_EQ(heard->events().back().volume, 0.5f);
    source->volume(7.0f);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f) << "volume is clamped to 0..1";
}

TEST_F(Audio, ListenerPauseHoldsEverySound) {
    source->loop = true;
    source->Play();
    AudioListener::pause(true);
    EXPECT_FALSE(source->isPlaying());
    AudioListener::pause(false);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(Kinds(), (std::vector<K>{K::Play, K::Pause, K::UnPause}));
}

TEST_F(Audio, OneShotsPlayBesideTheClipAndStopWithTheSource) {
    source->loop = true;
    source->Play();
    source->PlayOneShot("sounds/coin_add.wav", 0.5f);
    EXPECT_EQ(heard->liveVoiceCount(), 2);
    EXPECT_EQ(heard->events().back().clip, "sounds/coin_add.wav");
    // The one-shot's own scale times the source's volume: 0.5 x 1 = 0.5.
    EXPECT_FLOAT_EQ(heard->events().back().volume, 0.5f);
    source->Stop();
    EXPECT_EQ(heard->liveVoiceCount(), 0);
}

TEST_F(Audio, AMissingClipIsReportedOnceAndPlaysNothing) {
    LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    source->clip = "sounds/no_such_sound.wav";
    source->Play();
    // The second call must not report the clip again, which is why one error is expected after two
    // plays.
    source->Play();
    log.Stop();
    EXPECT_TRUE(heard->events().empty());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("sounds/no_such_sound.wav"), std::string::npos);
}

TEST_F(Audio, AScenesClipsAreLoadedWithItNotAtTheirFirstPlay) {
    LogCapture log;
    const std::vector<std::string>& errors = log.errors;
    AudioSource* late = nullptr;
    rt.BuildScene("more audio", [&] {
        GameObject* horn = GameObject::Create("Horn");
        late = horn->AddComponent<AudioSource>();
        late->clip = "sounds/no_such_horn.wav";
    });
    ASSERT_EQ(errors.size(), 1u) << "the clip was read when its scene loaded";
    EXPECT_NE(errors[0].find("sounds/no_such_horn.wav"), std::string::npos);
    late->Play();
    log.Stop();
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(heard->events().empty());
}

TEST_F(Audio, TheRecordKeepsTheLatestEventsAndCountsTheOthers) {
    const std::size_t kept = NullAudioBackend::kEventsKept;
    // The first call records one event and each later one two, which makes 1 + 2 x (kept + 9), or
    // 2 x (kept + 10) - 1. If kept were 100, that would be 219 events, 119 of them dropped.
    for (std::size_t i = 0; i < kept + 10; ++i) source->Play();  // each replaces the last: Stop, then Play
    ASSERT_EQ(heard->events().size(), kept);
    const std::size_t total = heard->eventsDropped() + kept;
    EXPECT_EQ(total, 2 * (kept + 10) - 1) << "every event is either kept or counted";
    EXPECT_EQ(heard->events().back().kind, AudioEvent::Kind::Play);
    heard->ClearEvents();
    EXPECT_TRUE(heard->events().empty());
    // Clearing moves the kept events into the dropped count, so the total stays the same.
    EXPECT_EQ(heard->eventsDropped(), total);
}

TEST(AudioClip, LengthComesFromTheWavHeader) {
    std::string error;
    auto clip = AudioClip::LoadWav(std::string(PROPWASH_CONTENT_DIR) + "/sounds/tick.wav", "sounds/tick.wav", error);
    ASSERT_TRUE(clip) << error;
    ASSERT_GT(clip->frequency, 0);
    // The sample data is counted in bytes, so it is divided by the bytes in one frame. For 16-bit
    // stereo that is 2 x 16 / 8 = 4: 44100 bytes are 11025 frames, or 0.5 s at 22050 Hz.
    const double frames = static_cast<double>(clip->samples.size()) / (clip->channels * SDL_AUDIO_BITSIZE(clip->sdlFormat) / 8);
    EXPECT_NEAR(clip->length, frames / clip->frequency, 1e-6);
    EXPECT_FALSE(AudioClip::LoadWav(std::string(PROPWASH_CONTENT_DIR) + "/sounds/README.md", "x", error));
    EXPECT_FALSE(error.empty());
}

TEST(AudioSystemBackend, ReplacingTheBackEndDropsOldVoices) {
    Runtime rt;
    AudioSystem& sys = rt.GetOrAddSystem<AudioSystem>();
    sys.clips().SetContentRoot(PROPWASH_CONTENT_DIR);
    AudioSource* s = nullptr;
    rt.BuildScene("s", [&] {
        s = GameObject::Create("S")->AddComponent<AudioSource>();
        s->clip = kLoop;
        s->loop = true;
    });
    s->Play();
    ASSERT_TRUE(s->isPlaying());
    sys.SetBackend(std::make_unique<NullAudioBackend>());
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    // The back end is fetched again because the earlier one has been replaced. One event means the
    // source had already let go of its old voice: had it still held one, a Stop would come before
    // the Play.
    EXPECT_EQ(sys.nullBackend()->events().size(), 1u);
}

}  // namespace
