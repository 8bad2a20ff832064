// The settings panel in the shipped scenes: opened from the main menu and
// from the pause dialog, every setting saved under its key and applied at
// once, the stored values shown and used at the next start, damaged ones
// shown as their safe values and kept until the player sets them, and in a
// flight the scheme switched and the tilt recalibrated with the game still
// paused, the back key going back to the pause dialog first.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/input/DeviceTilt.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/menu/SettingsPanel.h"
#include "game/play/GameHandler.h"
#include "game/presentation/SoundManager.h"
#include "game/progress/PlayerSettings.h"
#include "game/progress/PrefKeys.h"
#include "game/services/AdSimulator.h"
#include "game/services/AdsUtility.h"
#include "game/services/LocalServices.h"
#include "tests/menu/MenuFixture.h"

namespace {

// Works the settings panel through its buttons, sliders and the back key, both over the main menu
// and over the pause dialog of a flight. OpenFromMenu or OpenFromPause comes first: each leaves
// the root of the panel it opened in a shared string, and the helpers build their object paths
// from that. A change is then checked in up to three places: the caption on the panel, the stored
// preference, and the part of the game that uses it, such as the sound manager, the ad simulator
// or the flight's controls. Tests about earlier runs write the preferences before the scene starts
// instead.
constexpr const char* kMenuPanel = "Canvas/Settings/Panel";
// Here the settings sit beside the pause dialog's own box, Canvas/GamePausedbg/Panel, so that box
// can be hidden while its parent stays active.
constexpr const char* kPausePanel = "Canvas/GamePausedbg/Settings/Panel";

class SettingsPanelTest : public MenuFixture {
protected:
    // The simulator is installed before a test opens a scene, and the pointer is kept so that
    // tests can read the consent, the banner and the exit dialog from it.
    SettingsPanelTest() { ads = LocalServices::Install(AdFill::Fill, std::nullopt); }
    ~SettingsPanelTest() override {
        // The scenes go first, while the services are still installed, so whatever runs as they
        // unload can still reach them.
        runtime.UnloadAllScenes();
        LocalServices::Uninstall();
    }

    // The back key pressed and let go, a frame each.
    void back() {
        // The release needs its own frame: without it a second call would find the key still held
        // and not count as a new press.
        Input::SimulateKeyDown(Key::Escape);
        runtime.RunFrames(1);
        Input::SimulateKeyUp(Key::Escape);
        runtime.RunFrames(1);
    }
    // An ASSERT that fails in here returns from this helper alone. The panel path is set last, so
    // it names a panel that is known to be open.
    void OpenFromMenu() {
        Launch();
        ASSERT_TRUE(Tap("Canvas/MainMenuBg/Settings"));
        ASSERT_TRUE(Active("Canvas/Settings"));
        panel = kMenuPanel;
    }
    // A ring level flown with the stored scheme, paused, and the settings opened over the pause dialog.
    void OpenFromPause(int scheme = 1) {
        // Scheme and level are stored before the load, since the gameplay scene takes them from
        // the preferences; 1 is the stick and 2 the tilt.
        PlayerPrefs::SetInt(PrefKeys::ControllerType, scheme);
        PlayerPrefs::SetInt(PrefKeys::CurrentLevel, 1);
        ASSERT_TRUE(Load(kGameplayScene)) << Logged();
        // The objective dialog has to be up before its OK can be tapped, and it has to be gone
        // before the flight can be paused.
        runtime.RunSeconds(4.5);
        ASSERT_TRUE(Tap("Canvas/ObjDialoguebg/Panel/OK"));
        runtime.RunSeconds(1.5);  // the scheme's re-enable is over
        ASSERT_TRUE(Tap("Canvas/MobileControls/Pause"));
        ASSERT_TRUE(Tap("Canvas/GamePausedbg/Panel/Settings"));
        ASSERT_TRUE(Active("Canvas/GamePausedbg/Settings"));
        panel = kPausePanel;
    }

    std::string At(const std::string& name) const { return panel + "/" + name; }
    // Gives null when the object is not there, so a test can report a missing slider instead of
    // crashing on it.
    Slider* SliderOf(const std::string& name) const {
        GameObject* o = Object(At(name));
        return o ? o->GetComponent<Slider>() : nullptr;
    }
    // Needs a loaded scene with a sound manager, as the instance is dereferenced unchecked.
    static SoundManager& Sound() { return *SoundManager::Instance.get(); }

    std::shared_ptr<AdSimulator> ads;
    std::string panel;
};

TEST_F(SettingsPanelTest, FromTheMenuEverySettingIsSavedUnderItsKeyAndAppliedAtOnce) {
    OpenFromMenu();
    ASSERT_NE(SoundManager::Instance.get(), nullptr);
    // What the game uses, before anything was saved.
    EXPECT_EQ(TextOf(At("MusicVolumeValue")), "60%");
    EXPECT_EQ(TextOf(At("SoundVolumeValue")), "80%");
    EXPECT_EQ(TextOf(At("StickSensitivityValue")), "1.00x");

    struct Move {
        const char* slider;
        float value;
        std::string_view key;
        const char* caption;
    };
    // None of the three values matches the default shown above, so a caption that was not
    // refreshed would fail.
    for (const Move& m : {Move{"MusicVolume", 0.25f, PrefKeys::MusicVolume, "25%"},
                          Move{"SoundVolume", 0.5f, PrefKeys::SoundVolume, "50%"},
                          Move{"StickSensitivity", 1.5f, PrefKeys::StickSensitivity, "1.50x"}}) {
        SCOPED_TRACE(m.slider);
        Slider* slider = SliderOf(m.slider);
        ASSERT_NE(slider, nullptr);
        slider->value(m.value);  // as a drag sets it
        EXPECT_EQ(PlayerPrefs::GetFloat(m.key, -1), m.value);
        EXPECT_EQ(TextOf(At(std::string(m.slider) + "Value")), m.caption);
    }
    EXPECT_EQ(Sound().MusicVolume(), 0.25f);
    EXPECT_EQ(Sound().mainMenu->volume(), 0.25f) << "the playing menu music follows at once";
    EXPECT_EQ(Sound().SoundVolume(), 0.5f);
    // Forgets the sounds played so far, so the single click found below is the one made by Close.
    ClearSounds();
    ASSERT_TRUE(Tap(At("Close")));
    const auto clicks = AudioSystem::Current()->nullBackend()->EventsOf(AudioEvent::Kind::Play, "sounds/button_click.wav");
    ASSERT_EQ(clicks.size(), 1u);
    // The effects volume is 0.5 and the click plays at half of it, 0.5 * 0.5 = 0.25. That the
    // music is at 0.25 too is a coincidence.
    EXPECT_EQ(clicks[0].volume, 0.25f) << "the click at half the new effects volume";
    EXPECT_FALSE(Active("Canvas/Settings"));

    ASSERT_TRUE(Tap("Canvas/MainMenuBg/Settings"));
    struct Switch {
        const char* button;
        std::string_view key;
        int after;
        const char* shows;
    };
    // Each switch is tapped once from its default: InvertPitch starts off and ends at 1, the other
    // three start on and end at 0.
    for (const Switch& s : {Switch{"InvertPitch", PrefKeys::InvertPitch, 1, "ON"},
                            Switch{"GhostOfBestFlight", PrefKeys::GhostsOn, 0, "OFF"},
                            Switch{"PauseInBackground", PrefKeys::PauseOnFocusLoss, 0, "OFF"},
                            Switch{"AdsChosenForYou", PrefKeys::ConsentGiven, 0, "NO"}}) {
        SCOPED_TRACE(s.button);
        ASSERT_TRUE(Tap(At(s.button)));
        EXPECT_EQ(Pref(std::string(s.key)), s.after);
        EXPECT_EQ(TextOf(At(std::string(s.button) + "/State/Text")), s.shows);
    }
    // Two keys are involved: ConsentAccepted says that the question was answered, ConsentGiven
    // what the answer was. A refusal therefore stores 1 and 0.
    EXPECT_EQ(Pref(std::string(PrefKeys::ConsentAccepted)), 1) << "an answer, as the consent dialog's";
    runtime.RunFrames(2);
    EXPECT_FALSE(AdsUtility::consent());
    EXPECT_FALSE(ads->consent()) << "the services have the new answer at once";
    ASSERT_TRUE(Tap(At("AdsChosenForYou")));
    EXPECT_TRUE(ads->consent());

    // In the menu a scheme is stored for the next flight; there is nothing to calibrate.
    ASSERT_TRUE(Tap(At("Tilt")));
    EXPECT_EQ(Pref("ControllerType"), 2);
    EXPECT_TRUE(Active(At("TiltMark")));
    EXPECT_FALSE(Active(At("StickMark")));
    // Tilt is selected at this point, so the button is disabled for want of a flight, not because
    // of the scheme.
    EXPECT_FALSE(ButtonAt(At("Recalibrate"))->interactable);
    ASSERT_TRUE(Tap(At("Stick")));
    EXPECT_EQ(Pref("ControllerType"), 1);
    EXPECT_TRUE(Active(At("StickMark")));
}

TEST_F(SettingsPanelTest, OnTheMenuTheBackKeyClosesTheSettingsBeforeAskingToLeave) {
    OpenFromMenu();
    // One press must do one thing: the first closes the panel without also raising the exit
    // dialog, which is left to the second.
    back();
    EXPECT_FALSE(Active("Canvas/Settings"));
    EXPECT_FALSE(ads->exitDialog());
    back();
    EXPECT_TRUE(ads->exitDialog());
}

// Every value stored here differs from its default, for instance 30% against 60% and ON against
// OFF, so a panel or service that ignored the preferences would be noticed.
TEST_F(SettingsPanelTest, SavedValuesAreUsedAndShownAtTheNextStart) {
    // What an earlier run saved.
    PlayerPrefs::SetFloat(PrefKeys::MusicVolume, 0.3f);
    PlayerPrefs::SetFloat(PrefKeys::SoundVolume, 0.1f);
    PlayerPrefs::SetFloat(PrefKeys::StickSensitivity, 0.75f);
    PlayerPrefs::SetInt(PrefKeys::InvertPitch, 1);
    PlayerPrefs::SetInt(PrefKeys::GhostsOn, 0);
    PlayerPrefs::SetInt(PrefKeys::PauseOnFocusLoss, 0);
    PlayerPrefs::SetInt(PrefKeys::ConsentAccepted, 1);
    PlayerPrefs::SetInt(PrefKeys::ConsentGiven, 0);
    PlayerPrefs::SetInt(PrefKeys::ControllerType, 2);
    OpenFromMenu();
    EXPECT_EQ(Sound().MusicVolume(), 0.3f);
    EXPECT_EQ(Sound().SoundVolume(), 0.1f);
    runtime.RunFrames(2);
    EXPECT_FALSE(ads->consent());

    EXPECT_EQ(TextOf(At("MusicVolumeValue")), "30%");
    // The handle is checked as well as the caption, as a handle left at its default would make the
    // next drag start from the wrong place.
    EXPECT_EQ(SliderOf("MusicVolume")->value(), 0.3f);
    EXPECT_EQ(TextOf(At("SoundVolumeValue")), "10%");
    EXPECT_EQ(TextOf(At("StickSensitivityValue")), "0.75x");
    EXPECT_EQ(SliderOf("StickSensitivity")->value(), 0.75f);
    EXPECT_EQ(TextOf(At("InvertPitch/State/Text")), "ON");
    EXPECT_EQ(TextOf(At("GhostOfBestFlight/State/Text")), "OFF");
    EXPECT_EQ(TextOf(At("PauseInBackground/State/Text")), "OFF");
    EXPECT_EQ(TextOf(At("AdsChosenForYou/State/Text")), "NO");
    EXPECT_TRUE(Active(At("TiltMark")));
    EXPECT_FALSE(Object(At("Notice"))->GetComponent<Text>()->enabled());
}

// Covers three sorts of damage: a number out of range, a text where a number belongs, and switches
// that are neither 0 nor 1.
TEST_F(SettingsPanelTest, DamagedValuesShowAsTheirSafeValuesAndStayUntilSet) {
    PlayerPrefs::SetFloat(PrefKeys::MusicVolume, 4.0f);
    PlayerPrefs::SetString(PrefKeys::StickSensitivity, "fast");
    PlayerPrefs::SetInt(PrefKeys::InvertPitch, 9);
    PlayerPrefs::SetInt(PrefKeys::GhostsOn, -3);
    const auto stored = PlayerPrefs::Entries();
    OpenFromMenu();
    EXPECT_EQ(Sound().MusicVolume(), 0.6f) << "the scene's volume, not 4";
    EXPECT_EQ(TextOf(At("MusicVolumeValue")), "60%");
    EXPECT_EQ(TextOf(At("StickSensitivityValue")), "1.00x");
    // Each switch falls back to its own default. Read as merely non-zero, the 9 would have shown
    // ON.
    EXPECT_EQ(TextOf(At("InvertPitch/State/Text")), "OFF");
    EXPECT_EQ(TextOf(At("GhostOfBestFlight/State/Text")), "ON");
    Text* notice = Object(At("Notice"))->GetComponent<Text>();
    EXPECT_TRUE(notice->enabled());
    EXPECT_NE(notice->text.find("back to their defaults"), std::string::npos);
    for (const auto& [key, value] : stored) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(PlayerPrefs::HasKey(key)) << "nothing saved is lost by looking";
    }
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::MusicVolume, -1), 4.0f);

    ASSERT_TRUE(Tap(At("InvertPitch")));
    // The tap turns over what the panel shows, not what is stored: the 9 shown as OFF becomes 1.
    EXPECT_EQ(Pref(std::string(PrefKeys::InvertPitch)), 1) << "the safe OFF turned on";
    // The two sliders and the ghost switch replace the remaining damaged values. The panel is then
    // closed and opened again, so the notice is judged on the preferences as they now stand.
    SliderOf("MusicVolume")->value(0.5f);
    SliderOf("StickSensitivity")->value(2.0f);
    ASSERT_TRUE(Tap(At("GhostOfBestFlight")));
    ASSERT_TRUE(Tap(At("Close")));
    ASSERT_TRUE(Tap("Canvas/MainMenuBg/Settings"));
    EXPECT_FALSE(notice->enabled()) << "every damaged setting has been set again";
}

TEST_F(SettingsPanelTest, OverThePauseDialogTheGameStaysPausedWhileTheSchemeChanges) {
    OpenFromPause(1);
    GameHandler* gh = GameHandler::gh.get();
    ASSERT_NE(gh, nullptr);
    // Paused means slowed to a thousandth, not stopped, so game time still creeps on.
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    EXPECT_FALSE(Active("Canvas/GamePausedbg/Panel")) << "the pause dialog's box is covered";
    EXPECT_FALSE(ads->bigBanner()) << "the pause dialog's big banner would lie over the panel";
    EXPECT_TRUE(Active(At("StickMark")));
    EXPECT_FALSE(ButtonAt(At("Recalibrate"))->interactable) << "nothing to calibrate with the stick";

    ASSERT_TRUE(Tap(At("Tilt")));
    EXPECT_EQ(Pref("ControllerType"), 2);
    EXPECT_FALSE(gh->isJoystick);
    EXPECT_TRUE(Active("Canvas/MobileControls/TiltControls"));
    EXPECT_FALSE(Active("Canvas/MobileControls/Stick"));
    EXPECT_TRUE(Active("Canvas/GamePausedbg")) << "unlike the pause dialog's own scheme buttons";
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    // Both conditions are now met, a flight and the tilt scheme, so the button comes alive without
    // the panel being reopened.
    EXPECT_TRUE(ButtonAt(At("Recalibrate"))->interactable);

    // Recalibrating takes the attitude the device is held at now, although the game is paused.
    Input::SetAcceleration(DeviceTilt(8, -5));
    ASSERT_TRUE(Tap(At("Recalibrate")));
    EXPECT_TRUE(Active(At("Calibrated")));
    // Two frames let the new attitude be taken in. The device is still held at the same tilt
    // afterwards, so axes near zero show that the neutral position moved, not the device.
    runtime.RunFrames(2);
    EXPECT_FALSE(gh->CaliberatedForward);
    EXPECT_FALSE(gh->CaliberatedSideWays);
    EXPECT_NEAR(VirtualInputManager::GetAxis("Horizontal"), 0.0f, 1e-4f) << "held so, the tilt reads level";
    EXPECT_NEAR(VirtualInputManager::GetAxis("Vertical"), 0.0f, 1e-4f);

    // At the paused scale, 1.5 s of real time is 0.0015 s of game time, so a wait counted in game
    // time would not be over here.
    runtime.RunSeconds(1.5);  // the scheme's re-enable, in real time, while still paused
    EXPECT_TRUE(Active("Canvas/MobileControls/TiltControls"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);

    ASSERT_TRUE(Tap(At("Close")));
    EXPECT_FALSE(Active("Canvas/GamePausedbg/Settings"));
    EXPECT_TRUE(Active("Canvas/GamePausedbg/Panel")) << "back to the pause dialog";
    // The banner hidden on opening returns with the pause dialog, and goes for good when the
    // flight resumes.
    EXPECT_TRUE(ads->bigBanner());
    ASSERT_TRUE(Tap("Canvas/GamePausedbg/Panel/Resume"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(ads->bigBanner());
}

TEST_F(SettingsPanelTest, TheBackKeyClosesTheSettingsBeforeThePauseDialog) {
    OpenFromPause();
    back();
    EXPECT_FALSE(Active("Canvas/GamePausedbg/Settings"));
    EXPECT_TRUE(Active("Canvas/GamePausedbg/Panel"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 0.001f);
    back();
    EXPECT_FALSE(Active("Canvas/GamePausedbg"));
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);

    // Resumed from the settings by the pause dialog's closing, the box is there the next time.
    ASSERT_TRUE(Tap("Canvas/MobileControls/Pause"));
    ASSERT_TRUE(Tap("Canvas/GamePausedbg/Panel/Settings"));
    // Resumes directly, without the panel's Close. The pause dialog must still end up with its box
    // showing and the settings shut, or the next pause would open on the wrong panel.
    GameHandler::gh->Resume();
    EXPECT_FALSE(ads->bigBanner()) << "no banner comes back over the flight";
    ASSERT_TRUE(Tap("Canvas/MobileControls/Pause"));
    EXPECT_TRUE(Active("Canvas/GamePausedbg/Panel"));
    EXPECT_FALSE(Active("Canvas/GamePausedbg/Settings"));
}

TEST_F(SettingsPanelTest, LeavingTheSceneWithTheSettingsOpenBringsNoBannerBack) {
    OpenFromPause();
    ASSERT_FALSE(ads->bigBanner());
    // The scene goes while the settings are open and the banner is held back. Restoring it at that
    // moment would leave a pause banner lying over the main menu.
    ASSERT_TRUE(Load(kMenuScene));
    EXPECT_FALSE(ads->bigBanner());
}

TEST_F(SettingsPanelTest, VolumesSetInFlightReachTheGameplayMusicAtOnce) {
    OpenFromPause();
    SliderOf("MusicVolume")->value(0.8f);
    // The gameplay track plays at half the music volume, 0.8 * 0.5 = 0.4, while the menu music
    // plays at the full value. The halving stays out of the preferences, which keep 0.8.
    EXPECT_EQ(Sound().gamePlay->volume(), 0.4f) << "the sound manager's half for the gameplay track";
    EXPECT_EQ(PlayerPrefs::GetFloat(PrefKeys::MusicVolume, -1), 0.8f);
}
}  // namespace
