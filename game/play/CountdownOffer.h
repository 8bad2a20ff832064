#pragma once
// What the two countdown offers share: while the offer is up its clock shows
// one figure per second of real time; 0.75 s after the last one the offer's
// first child goes, 0.5 s later the clock, and the offer's main button rises
// into its place over a second; a second after that the decline button
// appears. So the player can decline n + 3.25 s after the offer opened, with
// n figures.
// The offer has no time-out of its own. Each time the offer is enabled the
// countdown starts afresh from the layout the scene gave it.

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Image;

class CountdownOffer : public Behaviour {
public:
    Ref<Image> clockTimer;                     // the countdown figure; its parent holds the whole clock
    Ref<GameObject> deedButton;                // the offer's main button, raised when the countdown ends
    Ref<GameObject> cancelButton;              // the decline, hidden until the countdown ends
    std::vector<std::string> timerTextSprite;  // the figures, one per second in this order

protected:
    // Starts the countdown; the main button rises by `rise` canvas units at its end.
    void StartCountdown(float rise);

private:
    Routine Countdown(float rise);
    // Puts back what an earlier countdown changed.
    void RestoreLayout();

    bool laidOut_ = false;          // the scene's layout below has been taken
    Vector2 deedStart_{0, 0};       // the main button's anchored position as the scene placed it
    Vector3 deedStartWorld_{0, 0, 0};  // or its world position, when it is not an interface object
};
