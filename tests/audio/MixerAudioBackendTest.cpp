// The SDL2_mixer back end on SDL's dummy audio driver: voices live while
// their channel plays, and more channels are taken when all are busy.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MixerAudioBackend.h"

namespace {

// Brings up SDL audio, then the back end, then a clip. A machine without usable audio skips the
// tests, while a clip that does not load fails them.
class Mixer : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before SDL starts its audio, which is when the driver is chosen. The final 0
        // keeps a driver already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no SDL audio: " << SDL_GetError();
        backend = std::make_unique<MixerAudioBackend>();
        if (!backend->Open()) GTEST_SKIP() << "the mixer could not open the dummy device";
        std::string error;
        clip = AudioClip::LoadWav(std::string(PROPWASH_CONTENT_DIR) + "/sounds/wind_loop.wav", "sounds/wind_loop.wav",
                                  error);
        ASSERT_TRUE(clip) << error;
    }
    void TearDown() override {
        // The back end goes before the SDL audio it plays through. After a skipped set-up it may
        // be null, and reset accepts that.
        backend.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::unique_ptr<MixerAudioBackend> backend;
    std::shared_ptr<AudioClip> clip;
};

TEST_F(Mixer, VoicesLiveUntilStoppedAndChannelsGrowWhenBusy) {
    std::vector<AudioBackend::Voice> voices;
    // Looping voices do not end by themselves, so 40 channels are busy at once, more than
    // SDL_mixer's default of 8.
    for (int i = 0; i < 40; ++i) voices.push_back(backend->Play(*clip, 0.5f, true, 1, "Speaker"));
    for (AudioBackend::Voice v : voices) {
        ASSERT_NE(v, 0u);
        EXPECT_TRUE(backend->IsAlive(v));
    }
    // An argument of -1 returns the channel count without changing it.
    EXPECT_GE(Mix_AllocateChannels(-1), 40);
    backend->Pause(voices[3]);
    EXPECT_TRUE(backend->IsAlive(voices[3])) << "a paused voice is alive";
    backend->Stop(voices[3]);
    EXPECT_FALSE(backend->IsAlive(voices[3]));
    AudioBackend::Voice next = backend->Play(*clip, 1, true, 1, "Speaker");
    EXPECT_TRUE(backend->IsAlive(next));
    EXPECT_FALSE(backend->IsAlive(voices[3])) << "the freed channel's new voice is not the old one";
    EXPECT_TRUE(backend->IsAlive(voices[4]));
}

}  // namespace
