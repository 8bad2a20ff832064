#pragma once
// Keys of the keyboard and of a game controller's buttons, read through
// Input::GetKey / GetKeyDown / GetKeyUp. Escape doubles as the phone's back key.

#include <cstdint>
#include <optional>
#include <string_view>

enum class Key : int32_t {
    None = 0,
    Escape,  // also the Android back key (SDL reports it as AC Back)
    Return,
    Space,
    Tab,
    Backspace,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    // Game controller buttons (SDL_GameController layout, Xbox names).
    JoystickA,
    JoystickB,
    JoystickX,
    JoystickY,
    JoystickBack,
    JoystickStart,
    JoystickLeftShoulder,
    JoystickRightShoulder,
    JoystickDPadUp,
    JoystickDPadDown,
    JoystickDPadLeft,
    JoystickDPadRight,
    Count  // number of keys; not a key
};

// The key's name as written above ("Escape", "W", "F11"); "None" for Count.
std::string_view KeyName(Key key);
// Inverse of KeyName; also accepts "Up"/"Down"/"Left"/"Right" and
// "Enter" for the arrows and Return. Empty when unknown.
std::optional<Key> KeyFromName(std::string_view name);
