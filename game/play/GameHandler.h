#pragma once
// The controller of one mission in the gameplay scene: it starts the chosen
// level with the chosen aeroplane, owns the scene's panels and the time
// scale, and carries the flows of completion, failure, control schemes and
// mission actions. Every other component of the mission reaches it via `gh`.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Image;
class Text;
class Slider;
class HitBlastScript;
class DropSuppliesScript;
class LevelHandler;
class Button;
enum class FX : int32_t;

class GameHandler : public Behaviour {
public:
    int32_t PlaneNo = 0;
    int32_t LevelNo = 0;
    Ref<GameObject> RaceObject;
    Ref<GameObject> DoubleXBg;
    Ref<GameObject> TimerBG;
    Ref<GameObject> CounterBG;
    Ref<GameObject> CameratargetScript;
    Ref<GameObject> MobileControls;
    Ref<GameObject> ObjDialoguebg;
    Ref<GameObject> LevelFailedbg;
    Ref<GameObject> GamePausedbg;
    Ref<GameObject> LevelCompbg;
    Ref<GameObject> Tutorialbg;
    Ref<GameObject> LoadingScreen;
    bool CaliberatedForward = false;
    bool CaliberatedSideWays = false;
    bool AxisRudderX = false;
    bool AxisRudderY = false;
    bool AxisRudderZ = false;
    bool PlaneRotatorX = false;
    bool PlaneRotatorY = false;
    bool PlaneRotatorZ = false;
    float CentralSmoothnessLimit = 0;  // degrees

    static inline Ref<GameHandler> gh;

    std::vector<Ref<GameObject>> Planes;
    std::vector<Ref<GameObject>> DestroyedPlanes;
    std::vector<Ref<GameObject>> Levels;
    std::vector<Ref<Transform>> SpawnPositions;
    std::vector<std::string> LevelObjectives;
    std::vector<Ref<HitBlastScript>> hitBlastScripts;
    int32_t starsCollectedCount = 0;
    int32_t RingCounter = 0;
    Ref<Text> RingText;
    Ref<Text> ObjectiveText;
    Ref<Text> TopBarText;
    Ref<Text> Altitude;
    Ref<Slider> AltitudeSlider;
    Ref<GameObject> FireEmbers;
    Ref<GameObject> FireWorks;
    Ref<Text> Coins;
    Ref<Text> Stars;
    int32_t CoinsCounter = 0;
    bool WaterLanding = false;
    Ref<GameObject> Water;
    Ref<GameObject> DropButton;
    Ref<Transform> buzzerObj;
    Ref<GameObject> nativeAdObject;
    std::vector<Ref<GameObject>> joystickController;
    std::vector<Ref<GameObject>> tiltController;
    Ref<GameObject> controllerWindow;
    Ref<GameObject> controllerHelpWindow;
    bool isJoystick = false;
    Ref<DropSuppliesScript> dropInstance;
    bool isReviveShown = false;

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void Ok_Dialogue_Pressed();
    void GamePaused();
    void Resume();
    void Restart();
    void Home();
    void ButtonClickSound();
    void Next();
    void LevelCompleteHandler();
    Routine Delay_LevCompHandler();
    void AddCoinsAnimation(int32_t coinsAmount);
    void LevelFailed();
    void FailTheLevel();
    void ShowAdsOnComplete();
    void JoystickController();
    void TiltController();
    void CaliberatedFunc();
    // The settings panel's choice of scheme ("ControllerType" 1 or 2): applied
    // as by JoystickController or TiltController, except that a pause dialog
    // under the panel stays open. Other values change nothing.
    void SwitchController(int32_t controllerType);
    void DropPacket();
    void PlaneUIManager(bool value);
    Routine BuzzerObjecive();
    Routine RingInRescueLevel(int32_t index);
    void ControllerManager();

    // Only the seaplane may touch down on the water: for it the water is solid
    // and no kill volume fails the level.
    static bool LandsOnWater(int32_t planeNo) { return planeNo == kSeaplane; }
    static constexpr int32_t kSeaplane = 1;

    // The level and aeroplane of this attempt (null when the scene lacks them).
    LevelHandler* CurrentLevel() const;
    GameObject* CurrentPlane() const;

    // A watched double-reward video: the reward this completion paid is paid
    // again and saved at once, and the dialog's coins count up to twice it.
    // Once per completion; false (nothing paid) before the reward, after the
    // first time, or when the completion paid nothing (a timed-balloon level).
    bool PayDoubleReward();
    static constexpr float kDoubleRewardCountSeconds = 1.0f;  // real time

    // The completion sequence has begun in this attempt: from then on nothing fails the level.
    bool CompletionStarted() const { return completionStarted_; }
    // The final failure has been shown: from then on nothing completes the level.
    bool LevelIsFailed() const { return failed_; }
    // Kill volumes ask this before failing the level: true for the first entry
    // of that aeroplane in the current physics step, false for the others, so
    // several of its colliders entering at once count as one failure.
    bool FirstKillVolumeEntryThisStep(GameObject& aeroplane);

private:
    Routine LoadingScreenDelayed();
    Routine CoinsAnimator(int32_t coinsAmount);
    Routine DelayedSoundFX(FX fX, float delay);
    Routine DelayedJoystickEnabler();
    Routine DelayedTiltControls();
    Routine DelayedDrop();

    bool rewardPaid_ = false;  // this attempt's reward and unlocks are saved; a second completion pays nothing
    bool doubleRewardPaid_ = false;
    bool completionStarted_ = false;
    bool failed_ = false;                 // FailTheLevel has run
    bool keepPaused_ = false;             // inside SwitchController
    Ref<GameObject> killEntryAeroplane_;  // whose kill-volume entry was counted last, and in which step
    float killEntryStep_ = -1;            // Time::fixedTime() of that step
    // PlaneUIManager's lists of the controls' graphics, sized when the level starts.
    std::vector<Image*> controlImages_;
    std::vector<Text*> controlTexts_;
};
