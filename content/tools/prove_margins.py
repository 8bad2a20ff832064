"""The margins `propwash prove` holds every level to, per mission kind,
written to prove-thresholds.json beside the scenes. A flight of a level by
the autopilot that misses one of them fails the prover, naming the level.

The kinds are the prover's names for the level handler's flags: tutorial,
rings, race, balloons, drops, rescue and landing. A margin a kind leaves
out is the default's."""

import aircraft

CRASH_SPEED = 10.0  # m/s: an obstacle hit faster than this wrecks the aeroplane

DEFAULT = {
    # Height above the ground or the water, in flight (a landing's final
    # approach, from its approach trigger on, is judged by its touchdown).
    "minClearance": 10.0,
    # Past 70 degrees of bank a wing carries little of the weight.
    "maxBank": 70.0,
    # A touchdown this much under the crash speed leaves room for a gust or a
    # late flare; the approach handling holds about APPROACH_SPEED.
    "maxTouchdownSpeed": 8.0,
    "minCountdownLeft": 2.0,
    # Simulated seconds from OK to the completion: a level the autopilot
    # takes longer over has it lost, circling back for what it missed.
    "maxSeconds": 300.0,
    "allObjectives": True,
}

KINDS = {
    "tutorial": {"maxSeconds": 150.0},
    "rings": {"maxSeconds": 300.0},
    "race": {"maxSeconds": 240.0},
    # The countdown ends the level: every balloon must be taken with time to spare.
    "balloons": {"minCountdownLeft": 2.0, "maxSeconds": 120.0},
    "drops": {"maxSeconds": 240.0},
    "rescue": {"maxSeconds": 180.0},
    "landing": {"maxTouchdownSpeed": 8.0, "maxSeconds": 300.0},
}


def thresholds():
    assert DEFAULT["maxTouchdownSpeed"] < CRASH_SPEED
    assert aircraft.APPROACH_SPEED < DEFAULT["maxTouchdownSpeed"]
    for kind, margins in KINDS.items():
        unknown = set(margins) - set(DEFAULT)
        assert not unknown, "%s sets unknown margins %s" % (kind, sorted(unknown))
    return {"default": DEFAULT, "kinds": KINDS}
