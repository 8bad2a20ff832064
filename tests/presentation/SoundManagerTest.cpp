/*
 * Drives the sound manager through its static calls and checks what the null audio backend
 * recorded, reading Play events with their clip and volume. The fixture only registers a scene
 * loader; a manager exists once a test calls LoadSceneNow, which builds the objects and sets off
 * the greeting. Where Play events cannot tell two states apart, as with pause and resume, a test
 * reads the source itself.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "game/presentation/SoundManager.h"

namespace {
// A menu-like scene holding one sound manager with a few sources. The sources
// sit on the manager's own object: its greeting plays while it is enabled,
// before any child object has been activated.
void BuildManagerObjects() {
    GameObject* go = GameObject::Create("SoundManager");
    auto* m = go->AddComponent<SoundManager>();
    // The path built here has the same form as the one Plays() filters by, so the two must change
    // together.
    auto source = [&](const char* clip, bool loop = false) {
        auto* s = go->AddComponent<AudioSource>();
        s->clip = std::string("sounds/") + clip + ".wav";
        s->loop = loop;
        return Ref<AudioSource>(s);
    };
    m->mainMenu = source("music_main_menu", true);
    m->gamePlay = source("music_gameplay", true);
    m->buttonClick = source("button_click");
    m->dialogBox = source("dialog_box");
    m->coinAddSound = source("coin_add");
    m->welcomeBackSound = source("welcome_back");
}

class SoundManagerTest : public ::testing::Test {
protected:
    // Loads no scene, because the first test needs its calls to arrive while there is no manager.
    void SetUp() override {
        AudioSystem::Current()->clips().SetContentRoot(PROPWASH_CONTENT_DIR);
        runtime.SetSceneLoader(
            [](int, Scene&) {
                BuildManagerObjects();
                return true;
            },
            1);
    }
    NullAudioBackend& audio() { return *AudioSystem::Current()->nullBackend(); }
    std::vector<AudioEvent> Plays(const char* clip) {
        return audio().EventsOf(AudioEvent::Kind::Play, std::string("sounds/") + clip + ".wav");
    }
    Runtime runtime;
};
}  // namespace

TEST_F(SoundManagerTest, WithoutAManagerEverySoundCallIsSilent) {
    SoundManager::PlayFX(FX::ButtonClick);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
    EXPECT_TRUE(audio().events().empty());
}

TEST_F(SoundManagerTest, EffectsPlayAtTheSoundVolumeAndClicksAtHalf) {
    runtime.LoadSceneNow(0);
    SoundManager::PlayFX(FX::ButtonClick);
    SoundManager::PlayFX(FX::DialogBox);
    // ThatWasFun, like Stamp, has no source assigned in this scene, and 42 is forced in by a cast;
    // none of the three may leave a Play event.
    SoundManager::PlayFX(FX::ThatWasFun);
    SoundManager::PlayFX(FX::Stamp);  // no source in this scene
    SoundManager::PlayFX(static_cast<FX>(42));
    ASSERT_EQ(Plays("button_click").size(), 1u);
    // A click is halved against the sound volume of 0.8, giving 0.8 x 0.5 = 0.4, while the dialog
    // box keeps the full 0.8.
    EXPECT_FLOAT_EQ(Plays("button_click")[0].volume, 0.4f);
    ASSERT_EQ(Plays("dialog_box").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("dialog_box")[0].volume, 0.8f);
    // the greeting, the click and the dialog: nothing else
    EXPECT_EQ(audio().EventsOf(AudioEvent::Kind::Play).size(), 3u);
}

TEST_F(SoundManagerTest, FirstManagerGreetsOnceAndSurvivesLaterLoadsOfItsScene) {
    runtime.LoadSceneNow(0);
    SoundManager* first = SoundManager::Instance.get();
    ASSERT_NE(first, nullptr);
    // The music starts before the second load, so the last check can show it still playing
    // afterwards.
    SoundManager::SetMusic(Music::MainMenu, MusicState::Play);
    runtime.LoadScene(0);
    runtime.RunFrames(2);  // the load, then the copy's deferred destruction
    EXPECT_EQ(SoundManager::Instance.get(), first);
    // The empty root list also shows that the surviving manager is no longer held by the loaded
    // scene.
    EXPECT_EQ(runtime.loadedScenes()[0]->rootObjects().size(), 0u);  // the copy discarded itself
    EXPECT_EQ(Plays("welcome_back").size(), 1u);
    EXPECT_TRUE(first->mainMenu->isPlaying());
}

TEST_F(SoundManagerTest, MusicPlaysAtTheFullMusicVolumeWhateverThePropertyWrote) {
    runtime.LoadSceneNow(0);
    SoundManager* m = SoundManager::Instance.get();
    m->MusicVolume(1.0f);
    EXPECT_FLOAT_EQ(m->gamePlay->volume(), 0.5f);
    EXPECT_FLOAT_EQ(m->mainMenu->volume(), 1.0f);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
    // Starting the track lifts its volume from the 0.5 left by MusicVolume to 1.0. The Play event
    // carries the raised value too, so the volume has to be set before the source plays.
    EXPECT_FLOAT_EQ(m->gamePlay->volume(), 1.0f);
    ASSERT_EQ(Plays("music_gameplay").size(), 1u);
    EXPECT_FLOAT_EQ(Plays("music_gameplay")[0].volume, 1.0f);
}

TEST_F(SoundManagerTest, MusicCommandsPauseResumeAndStopTheTrack) {
    runtime.LoadSceneNow(0);
    AudioSource* track = SoundManager::Instance->gamePlay.get();
    SoundManager::SetMusic(Music::GamePlay, MusicState::Play);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Pause);
    EXPECT_FALSE(track->isPlaying());
    SoundManager::SetMusic(Music::GamePlay, MusicState::UnPause);
    EXPECT_TRUE(track->isPlaying());
    // Still one Play event: UnPause resumed the track instead of starting it again.
    EXPECT_EQ(audio().EventsOf(AudioEvent::Kind::Play, "sounds/music_gameplay.wav").size(), 1u);
    SoundManager::SetMusic(Music::GamePlay, MusicState::Stop);
    EXPECT_FALSE(track->isPlaying());
}

TEST_F(SoundManagerTest, AmbianceChangesNothing) {
    runtime.LoadSceneNow(0);
    // Drops the greeting played by the load, so the empty list at the end speaks only for the
    // Ambiance commands.
    audio().ClearEvents();
    for (MusicState state : {MusicState::Play, MusicState::Pause, MusicState::UnPause, MusicState::Stop})
        SoundManager::SetMusic(Music::Ambiance, state);
    EXPECT_TRUE(audio().events().empty());
}
