#pragma once
// Stands in for the game's SoundManager in runner tests: the same source
// fields, registered under its own name so it never clashes with the real one.

#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class TestSoundManager : public Behaviour {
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
};
