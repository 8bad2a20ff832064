#pragma once
// Translates SDL events into queued input events; the app calls HandleEvent
// from its event pump for every event.
//
//   mouse            left button: finger 0; right and middle buttons; wheel
//   touch screen     fingers from 1, positions scaled from SDL's 0..1 to pixels
//   keyboard         keys (Android back arrives as AC Back and reads as Escape)
//   phone sensor     SDL_SENSORUPDATE of an accelerometer the app opened -> Input::acceleration
//   game controller  left stick -> ControllerX/ControllerY; buttons -> Joystick* keys;
//                    accelerometer sensor -> Input::acceleration
//   virtual tilt     with no motion sensor, the tilt keys and the controller's
//                    left stick tilt a device held upright in landscape
//                    (DeviceTilt.h): I/K tip its top edge away from / towards
//                    the player, J/L turn it anticlockwise / clockwise, by
//                    kTiltDegrees; the stick tips and turns it as far in
//                    proportion (pushed forward: away). Keys and stick add up
//                    to at most kTiltDegrees each way; letting go returns to
//                    upright, which is also what Input reads before any
//                    report. Once a real accelerometer (a phone's or a
//                    controller's) has reported, it alone feeds acceleration.

#include <SDL.h>

#include <cstdint>
#include <map>

#include "engine/core/Math.h"
#include "engine/input/Key.h"

class SdlInputBackend {
public:
    static constexpr float kTiltDegrees = 30.0f;

    SdlInputBackend() = default;
    ~SdlInputBackend();
    SdlInputBackend(const SdlInputBackend&) = delete;
    SdlInputBackend& operator=(const SdlInputBackend&) = delete;

    // True when the event was an input event (consumed).
    bool HandleEvent(const SDL_Event& event);

    // Drawable pixels per window coordinate (high-DPI windows); default 1.
    void SetPixelScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; }
    // Opens every game controller already attached (SDL_INIT_GAMECONTROLLER needed).
    void OpenControllers();

    static Key TranslateKey(SDL_Keycode key);
    static Key TranslateControllerButton(uint8_t button);
    // SDL controller accelerometer (m/s^2, reaction to gravity, controller axes)
    // to the phone convention of Input::acceleration.
    static Vector3 ControllerAccelToDevice(const float metresPerSecond2[3]);

private:
    void OpenController(int joystickIndex);
    // Notes a tilt key; false for any other key.
    bool TiltKey(Key key, bool down);
    void QueueVirtualTilt();
    int32_t FingerId(SDL_FingerID finger, bool allocate);

    float scaleX_ = 1, scaleY_ = 1;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    std::map<SDL_FingerID, int32_t> fingers_;
    Vector2 stick_{0, 0};
    bool tiltAway_ = false, tiltToward_ = false, turnLeft_ = false, turnRight_ = false;
    bool sensorSeen_ = false;  // a real accelerometer has reported
    bool leftDown_ = false;  // the left mouse button, as last reported
};
