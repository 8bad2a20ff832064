#pragma once
// The one place through which the game plays its interface sounds and its
// two music tracks. The first instance to be enabled registers itself,
// takes the volumes the player saved in the settings, survives every later
// scene load and greets the player; later copies discard themselves. PlayFX and SetMusic do nothing while none exists.

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/reflect/TypeRegistry.h"

class AudioSource;

enum class FX : int32_t {
    ButtonClick = 0,
    LevelFail = 1,
    LevelComplete = 2,
    DialogBox = 3,
    Stamp = 4,
    Whoosh = 5,
    WeaponUnlock = 6,
    WeaponEquip = 7,
    ChapterUnlock = 8,
    CoinAdd = 9,
    CashAdd = 10,
    ThatWasFun = 11,
    WelcomeBack = 12,
};
REGISTER_ENUM(FX, {FX::ButtonClick, "ButtonClick"}, {FX::LevelFail, "LevelFail"},
              {FX::LevelComplete, "LevelComplete"}, {FX::DialogBox, "DialogBox"}, {FX::Stamp, "Stamp"},
              {FX::Whoosh, "Whoosh"}, {FX::WeaponUnlock, "WeaponUnlock"}, {FX::WeaponEquip, "WeaponEquip"},
              {FX::ChapterUnlock, "ChapterUnlock"}, {FX::CoinAdd, "CoinAdd"}, {FX::CashAdd, "CashAdd"},
              {FX::ThatWasFun, "ThatWasFun"}, {FX::WelcomeBack, "WelcomeBack"});

enum class Music : int32_t { MainMenu = 0, GamePlay = 1, Ambiance = 2 };
REGISTER_ENUM(Music, {Music::MainMenu, "MainMenu"}, {Music::GamePlay, "GamePlay"}, {Music::Ambiance, "Ambiance"});

enum class MusicState : int32_t { Play = 0, Pause = 1, UnPause = 2, Stop = 3 };
REGISTER_ENUM(MusicState, {MusicState::Play, "Play"}, {MusicState::Pause, "Pause"},
              {MusicState::UnPause, "UnPause"}, {MusicState::Stop, "Stop"});

class SoundManager : public Behaviour {
public:
    Ref<AudioSource> mainMenu;
    Ref<AudioSource> gamePlay;
    Ref<AudioSource> buttonClick;
    Ref<AudioSource> levelFail;
    Ref<AudioSource> levelComplete;
    Ref<AudioSource> dialogBox;
    Ref<AudioSource> stampSound;
    Ref<AudioSource> whooshSound;
    Ref<AudioSource> weaponUnlockSound;
    Ref<AudioSource> weaponEquipSound;
    Ref<AudioSource> chapterUnlockSound;
    Ref<AudioSource> coinAddSound;
    Ref<AudioSource> cashAddSound;
    Ref<AudioSource> welcomeBackSound;
    float soundVolume = 0.8f;  // 0..1, effects
    float musicVolume = 0.6f;  // 0..1, music

    static inline Ref<SoundManager> Instance;

    static void PlayFX(FX fx);
    static void SetMusic(Music music, MusicState musicState);

    float SoundVolume() const { return soundVolume; }
    // Takes effect at the next PlayFX.
    void SoundVolume(float value) { soundVolume = value; }
    float MusicVolume() const { return musicVolume; }
    // Also sets the menu track to the value and the gameplay track to half of it at once.
    void MusicVolume(float value);

    void OnEnable() override;

    // Bindable forms for buttons and controls of the scenes.
    void PlayFXByNumber(int32_t fx) { PlayFX(static_cast<FX>(fx)); }

private:
    AudioSource* SourceFor(FX fx) const;
};
