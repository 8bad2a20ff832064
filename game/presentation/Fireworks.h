#pragma once
// One burst of the completion's fireworks, again and again while enabled:
// each child of the object is a spark that flies out from the centre along
// the direction of its starting position, swells, sinks and fades, and the
// burst starts over every `period` seconds. It counts real time, since the
// celebration slows the game clock down while it plays.
//
// When enabled the burst places itself in front of the aeroplane being flown
// (or `anchor`), by `offset` in that aeroplane's level heading frame, so it
// shows up wherever the level ends.

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Fireworks : public Behaviour {
public:
    Ref<Transform> anchor;      // none: the level controller's current aeroplane; neither: stays where it is
    Vector3 offset{0, 25, 60};  // metres from the anchor: x right, y up, z ahead along its heading
    float period = 1.2f;        // seconds of real time per burst
    float delay = 0;            // seconds of real time before the first burst
    float radius = 15;          // metres the sparks fly out by the end of a burst
    float fall = 4;             // metres the sparks sink by the end of a burst
    float sparkScale = 1.5f;    // the sparks' largest scale, halfway through a burst

    void OnEnable() override;
    void Update() override;

    // Seconds of real time since enabled, minus the delay (negative before the first burst).
    float elapsed() const { return elapsed_; }

private:
    void PlaceAtAnchor();
    void Pose(float t);  // t: 0..1 through the burst, or negative to hide the sparks

    std::vector<Vector3> directions_;  // per child, unit, taken the first time
    float elapsed_ = 0;
};
