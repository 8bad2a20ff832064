#pragma once
// The main menu until the full menu exists: it starts the menu music, lets
// the player pick a level and an aeroplane, and flies. Every level and every
// aeroplane of the scene can be picked here; unlocking and buying are left to
// the full menu and its garage.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class MenuStart : public Behaviour {
public:
    int32_t levelCount = 6;  // levels the gameplay scene holds; picks outside 0..levelCount-1 are refused
    int32_t planeCount = 5;  // aeroplanes the gameplay scene holds
    Ref<Text> selectionText; // shows the level and aeroplane that FLY starts; may be none
    std::vector<std::string> planeNames;  // shown for the chosen aeroplane; "Aeroplane N" where none is given

    void Start() override;

    // Plays the click and loads the gameplay scene with the saved choice.
    void Fly();
    // Saves the level (counted from 0) as the choice and flies.
    void SelectLevel(int32_t level);
    // Saves the aeroplane (counted from 0) as the choice.
    void SelectPlane(int32_t plane);

private:
    void ShowSelection();
};
