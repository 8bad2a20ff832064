/*
 * Routes effect and music requests made through static calls to the audio sources held by the
 * registered instance. OnEnable fills Instance, loads any stored volumes and only then plays the
 * greeting; PlayFX and SetMusic look Instance up on each call and pick a source by enum value. An
 * effect's volume is applied when it is played, while MusicVolume writes to the music sources at
 * once. A request whose source is unassigned does nothing.
 */
#include "game/presentation/SoundManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "game/progress/PlayerSettings.h"

// The first instance enabled takes the slot. The same instance enabled again enters neither
// branch, so it does not reload the volumes or greet twice.
void SoundManager::OnEnable() {
    if (!Instance) {
        Instance = this;
        // The player's volumes from the settings; without them, the scene's.
        if (const auto music = PlayerSettings::Stored(Setting::MusicVolume)) MusicVolume(*music);
        // Both the registration and the volumes have to be in place before the greeting, because
        // PlayFX goes through Instance and reads soundVolume as it starts a sound.
        if (const auto effects = PlayerSettings::Stored(Setting::SoundVolume)) SoundVolume(*effects);
        PlayFX(FX::WelcomeBack);
    } else if (Instance.get() != this) {
        // A copy placed in a scene that loads again later: the registered one keeps playing.
        Destroy(gameObject);
    }
    DontDestroyOnLoad(gameObject);
}

AudioSource* SoundManager::SourceFor(FX fx) const {
    switch (fx) {
        case FX::ButtonClick: return buttonClick.get();
        case FX::LevelFail: return levelFail.get();
        case FX::LevelComplete: return levelComplete.get();
        case FX::DialogBox: return dialogBox.get();
        case FX::Stamp: return stampSound.get();
        case FX::Whoosh: return whooshSound.get();
        case FX::WeaponUnlock: return weaponUnlockSound.get();
        case FX::WeaponEquip: return weaponEquipSound.get();
        case FX::ChapterUnlock: return chapterUnlockSound.get();
        case FX::CoinAdd: return coinAddSound.get();
        case FX::CashAdd: return cashAddSound.get();
        case FX::WelcomeBack: return welcomeBackSound.get();
        // Has no source of its own, so PlayFX ignores it.
        case FX::ThatWasFun: return nullptr;
    }
    // PlayFXByNumber casts any integer to FX, so a number such as 99 ends up here and plays
    // nothing.
    return nullptr;
}

void SoundManager::PlayFX(FX fx) {
    SoundManager* manager = Instance.get();
    if (!manager) return;
    AudioSource* source = manager->SourceFor(fx);
    if (!source) return;
    // Set on every play, so a changed volume reaches the next sound. Button clicks play at half:
    // 0.4 for the default 0.8.
    source->volume(fx == FX::ButtonClick ? manager->soundVolume * 0.5f : manager->soundVolume);
    source->Play();
}

// Acts on the named track alone. Starting one does not stop the other, so a caller that switches
// music has to stop the old track itself.
void SoundManager::SetMusic(Music music, MusicState musicState) {
    SoundManager* manager = Instance.get();
    if (!manager) return;
    AudioSource* source = nullptr;
    if (music == Music::MainMenu) source = manager->mainMenu.get();
    if (music == Music::GamePlay) source = manager->gamePlay.get();
    // Music::Ambiance matches neither test above, so it leaves here just like an unassigned track.
    if (!source) return;
    source->volume(manager->musicVolume);
    switch (musicState) {
        case MusicState::Play: source->Play(); break;
        case MusicState::Pause: source->Pause(); break;
        case MusicState::UnPause: source->UnPause(); break;
        case MusicState::Stop: source->Stop(); break;
    }
}

void SoundManager::MusicVolume(float value) {
    musicVolume = value;
    // Either track may be unassigned; the value is kept in musicVolume all the same.
    if (AudioSource* menu = mainMenu.get()) menu->volume(value);
    if (AudioSource* game = gamePlay.get()) game->volume(value * 0.5f);
}

// Runs during static initialization. The casts on the two volume operations pick the setter, since
// getter and setter share one name.
template <>
const bool ComponentTable<SoundManager>::registered = ComponentRegistration<SoundManager>("SoundManager")
                            .Field("mainMenu", &SoundManager::mainMenu)
                            .Field("gamePlay", &SoundManager::gamePlay)
                            .Field("buttonClick", &SoundManager::buttonClick)
                            .Field("levelFail", &SoundManager::levelFail)
                            .Field("levelComplete", &SoundManager::levelComplete)
                            .Field("dialogBox", &SoundManager::dialogBox)
                            .Field("stampSound", &SoundManager::stampSound)
                            .Field("whooshSound", &SoundManager::whooshSound)
                            .Field("weaponUnlockSound", &SoundManager::weaponUnlockSound)
                            .Field("weaponEquipSound", &SoundManager::weaponEquipSound)
                            .Field("chapterUnlockSound", &SoundManager::chapterUnlockSound)
                            .Field("coinAddSound", &SoundManager::coinAddSound)
                            .Field("cashAddSound", &SoundManager::cashAddSound)
                            .Field("welcomeBackSound", &SoundManager::welcomeBackSound)
                            .Field("soundVolume", &SoundManager::soundVolume)
                            .Field("musicVolume", &SoundManager::musicVolume)
                            .Property<float>(
                                "SoundVolume", [](const SoundManager& s) { return s.SoundVolume(); },
                                [](SoundManager& s, float v) { s.SoundVolume(v); })
                            .Property<float>(
                                "MusicVolume", [](const SoundManager& s) { return s.MusicVolume(); },
                                [](SoundManager& s, float v) { s.MusicVolume(v); })
                            .Op("PlayFX", &SoundManager::PlayFXByNumber)
                            .Op("SetMusicVolume", static_cast<void (SoundManager::*)(float)>(&SoundManager::MusicVolume))
                            .Op("SetSoundVolume", static_cast<void (SoundManager::*)(float)>(&SoundManager::SoundVolume))
                            .Commit();
