#pragma once
// Reports the start of a level when the gameplay scene's start panel shows,
// and gives that panel one of its backgrounds at random.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Image;

class LevelStartLog : public Behaviour {
public:
    Ref<Image> targetImageBG;          // may be none
    std::vector<std::string> sprites;  // sprite names; an empty list leaves the image as it is
    int32_t LevelNo = 0;               // the level as the player counts it, set by code

    void OnEnable() override;
};
