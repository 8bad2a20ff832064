#pragma once
// A level's record on the level selection: its best time (PrefKeys::BestTime,
// kept by the best flights) and the most stars taken in one completed flight
// of it (PrefKeys::BestStars), written into a text each time the object is
// shown. A stored value out of range reads as no record.

#include <cstdint>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

class LevelRecord : public Behaviour {
public:
    int32_t level = 0;
    int32_t starCount = 0;  // stars the level holds; the line shows that many, filled or hollow
    bool showTime = true;   // false: the stars alone (a level button)
    Ref<Text> text;         // none: the text on this object

    void OnEnable() override;

    // m:ss.t, e.g. 83.45 s as 1:23.4; a time that is none (zero or less, not finite) as "--:--".
    static std::string FormatTime(double seconds);
    // starCount stars, the first `taken` filled.
    static std::string StarLine(int32_t taken, int32_t starCount);
    // What the text shows for a level with this stored time (seconds, negative: none) and stars.
    static std::string Line(double bestSeconds, int32_t bestStars, int32_t starCount, bool showTime);
};
