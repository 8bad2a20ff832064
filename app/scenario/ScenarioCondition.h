#pragma once
// What `until` waits for and `expect` checks, as parsed from a script line.

#include <string>
#include <vector>

struct ScenarioCondition {
    enum class Kind {
        Active,     // active PATH: the object is active in the hierarchy
        Inactive,   // inactive PATH
        Scene,      // scene N: the active scene has this build index
        Text,       // text PATH = STRING: the object's Text shows exactly this
        Pref,       // pref KEY = VALUE, compared as the stored type
        TimeScale,  // timescale = VALUE
        Sound,      // sound FX: played since this sound was last checked
        Playing,    // playing MainMenu|GamePlay: that music source is playing
        Field,      // field PATH Type.field = VALUE
    };
    Kind kind = Kind::Active;
    std::string path;     // object path (Active, Inactive, Text, Field)
    std::string key;      // pref key, sound or music name, or "Type.field"
    std::string value;    // expected value as written, quotes removed
    int sceneIndex = -1;  // Scene
    // "A or B or C": B and C, in order; the whole holds when any part does.
    std::vector<ScenarioCondition> alternatives;
};
