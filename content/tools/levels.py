"""The levels in the order of play (LEVELS at the end): the first chapter
(NOVICE) of the tutorial, two ring levels, the guided landing and a race,
then the second (APPRENTICE), where every kind comes twice or more: rings,
races, timed balloons, supply drops, rescues, runway landings and the
seaplane's water landings (the tutorial, the drops and the rescues are built
in missions.py). Each starts its aeroplane facing +z
(every aeroplane keeps the scene's rotation) about 100 m up, with its course
ahead. Courses are written as legs: at each ring the heading turns by at most
MAX_TURN degrees (20 in practice) and, past the first ring, the height changes
by at most MAX_CLIMB metres, so an autopilot that holds the next ring's height
and steers at it in child order flies every level. Course.check enforces
these and the clearance over the ground when the scene is written; checks.py
checks what each kind adds (the finish, the balloon circle and its clock, the
drop targets, the rescue point, the approach and the touchdown zone).

A leg is (turn in degrees at the start of the leg, length in metres, height
of the ring at its end)."""

import math

from layout import obj, comp, inst, rnd, override, audio
import aircraft
import checks
import world

THROTTLE_IDLE_SHARE = 0.6  # the guided landing's throttle lever, pulled right back, leaves this share of power
MAX_TURN = 30.0
MAX_CLIMB = 15.0
CLEARANCE = 25.0  # metres between any point of a course and the ground below
# The aeroplane starts at rest and sinks about 30 m while it picks up speed,
# so it starts 20 m above the first ring, 200 m short of it.
FIRST_LEG = 200.0


class Course:
    def __init__(self, spawn):
        self.spawn = spawn
        self.points = []      # (x, y, z, heading, climb angle)
        x, y, z = spawn
        self._at = (x, y, z)
        self._heading = 0.0

    def leg(self, turn, length, height):
        x, y, z = self._at
        self._heading += turn
        h = math.radians(self._heading)
        nx, nz = x + length * math.sin(h), z + length * math.cos(h)
        climb = math.degrees(math.atan2(height - y, length))
        self.points.append((nx, height, nz, self._heading, climb))
        self._at = (nx, height, nz)
        return self

    def between(self, i, t=0.5):
        """A point on the straight leg into point i (0: the leg from the spawn)."""
        a = self.spawn if i == 0 else self.points[i - 1][:3]
        b = self.points[i][:3]
        return tuple(a[k] + (b[k] - a[k]) * t for k in range(3))

    def check(self, name, easy, half_width=480.0):
        prev = self.spawn
        prev_heading = 0.0
        for i, (x, y, z, heading, climb) in enumerate(self.points):
            turn = abs(heading - prev_heading)
            assert turn <= MAX_TURN + 1e-6, "%s ring %d turns %.1f degrees" % (name, i, turn)
            if easy and i > 0:
                assert abs(y - prev[1]) <= MAX_CLIMB + 1e-6, "%s ring %d climbs %.1f m" % (name, i, y - prev[1])
            for s in range(11):
                t = s / 10.0
                px, py, pz = (prev[k] + ((x, y, z)[k] - prev[k]) * t for k in range(3))
                ground = checks.surface(px, pz)
                assert py - ground >= CLEARANCE, "%s leg %d passes %.1f m over the ground" % (name, i, py - ground)
                assert abs(px) < half_width and -1500 < pz < 1500, "%s leg %d leaves the valley" % (name, i)
            prev, prev_heading = (x, y, z), heading


def _rot(point):
    return (-point[4], point[3], 0)


def rings(course, prefab="prefabs/Ring.json", base="Ring", final_last=False, extra=None):
    out = []
    for i, p in enumerate(course.points):
        overrides = []
        if final_last and i == len(course.points) - 1:
            overrides = [override("DingSoundHandler", "isFinal", True),
                         override("MeshRenderer", "material", {"color": "#ff9a1f"})]
        out.append(inst(prefab, name="%s%d" % (base, i), pos=p[:3], rot=_rot(p), overrides=overrides or None))
    return out


def stars(course, legs):
    return [inst("prefabs/Star.json", name="Star%d" % i, pos=course.between(leg, 0.5))
            for i, leg in enumerate(legs)]


def level(index, handler, spawn, children):
    return obj("Level%d" % index, active=False, components=[handler],
               children=[obj("SpawnPosition", pos=spawn)] + children)


def handler(index, rings_parent, reward, top, **kinds):
    return comp("LevelHandler", RingsParent="Levels/Level%d/%s" % (index, rings_parent), LevelReward=reward,
                ObjectiveBarTop=top, **kinds)


# ------------------------------------------------------------------ the levels

def level0(n):
    c = Course((0, 100, -1150))
    c.leg(0, FIRST_LEG, 80)
    for turn, height in ((3, 82), (3, 85), (0, 86), (-3, 84), (-3, 82)):
        c.leg(turn, 125, height)
    c.check("Level%d" % n, easy=True)
    return c, level(n, handler(n, "Rings", 300, "Fly through the 6 rings", isRingCollectorLevel=True), c.spawn, [
        obj("Rings", children=rings(c)),
        obj("Stars", children=stars(c, [2, 4])),
    ])


def level1(n):
    c = Course((-150, 110, -1200))
    c.leg(0, FIRST_LEG, 90)
    for turn, height in ((20, 92), (20, 95), (-10, 95), (-25, 92), (-25, 90), (0, 88), (20, 90)):
        c.leg(turn, 135, height)
    c.check("Level%d" % n, easy=True)
    return c, level(n, handler(n, "Rings", 400, "Follow the 8 rings through the valley", isRingCollectorLevel=True),
                    c.spawn, [
        obj("Rings", children=rings(c)),
        obj("Stars", children=stars(c, [2])),
    ])


def level2(n):
    c = Course((150, 98, -1250))
    c.leg(0, FIRST_LEG, 78)
    for turn, height in ((-12, 88), (-12, 98), (10, 108), (15, 118), (10, 110), (-10, 100), (-12, 92),
                         (8, 100), (8, 108)):
        c.leg(turn, 140, height)
    c.check("Level%d" % n, easy=False)
    return c, level(n, handler(n, "Rings", 800, "Climb and bank through 10 rings", isRingCollectorLevel=True),
                    c.spawn, [
        obj("Rings", children=rings(c, final_last=True)),
        obj("Stars", children=stars(c, [2, 5, 8])),
    ])


def race_level(n, c, reward, top, star_legs, finish_leg=190):
    """A race down a course of gates to the finish gate `finish_leg` metres
    beyond the last one. The course is the level's own (LevelHandler.RaceCourse),
    shown when the flight starts."""
    last = c.points[-1]
    h = math.radians(last[3])
    finish = (last[0] + finish_leg * math.sin(h), last[1], last[2] + finish_leg * math.cos(h))
    # The finish gate comes first among the race objects: whatever walks
    # them in order reaches the finish rather than the gates' holder.
    race = obj("RaceObject", active=False, children=[
        inst("prefabs/FinishGate.json", name="FinishGate", pos=finish, rot=(0, last[3], 0)),
        obj("Checkpoints", children=rings(c, "prefabs/RaceGate.json", "Gate")),
    ])
    record = handler(n, "RaceObject/Checkpoints", reward, top, isRaceLevel=True)
    record["RaceCourse"] = "Levels/Level%d/RaceObject" % n
    return c, level(n, record, c.spawn, [
        race,
        obj("Stars", children=stars(c, star_legs)),
    ])


def level3(n):
    c = Course((0, 112, -1350))
    c.leg(0, FIRST_LEG + 40, 92)
    for turn, height in ((12, 96), (-10, 100), (-15, 96), (8, 90), (15, 86), (0, 92), (-12, 100),
                         (-8, 96), (10, 92)):
        c.leg(turn, 225, height)
    c.check("Level%d" % n, easy=True)
    return race_level(n, c, 700, "Race through the gates to the finish", [3, 7])


def race_ridge(n):
    # A slalom across the ridge's crest line: over it, down its western
    # flank, back over it and on down the valley.
    c = Course((-120, 112, -1450))
    c.leg(0, FIRST_LEG + 40, 92)
    for turn, length, height in ((-20, 200, 90), (-20, 190, 86), (25, 190, 80), (30, 190, 84), (20, 190, 88),
                                 (-15, 200, 84), (-15, 200, 78), (10, 210, 82), (10, 210, 86)):
        c.leg(turn, length, height)
    c.check("Level%d" % n, easy=True)
    return race_level(n, c, 900, "Race over the ridge and back", [2, 5, 8])


def race_coast(n):
    # Up the lake's eastern coast past the lighthouse, round the north end of
    # the lake in one long turn and down its western shore, low over the water.
    c = Course((300, 110, -150))
    c.leg(0, FIRST_LEG + 40, 90)
    for height in (78, 66, 56, 50, 50):
        c.leg(0, 200, height)
    for i in range(9):
        c.leg(-20, 105, 50 + (i % 3) * 2)
    for height in (48, 44, 44):
        c.leg(0, 200, height)
    c.check("Level%d" % n, easy=True)
    return race_level(n, c, 1500, "Race round the lake's coast", [3, 9, 15], finish_leg=170)


def balloon_circle(cx, cz, r, count, start, height, star_legs, star_height, colour_shift):
    """Balloons evenly round a circle from `start` degrees, and stars halfway
    along the legs after the balloons of `star_legs`."""
    from pickups import BALLOON_COLOURS

    def at(k, y):
        theta = math.radians(start + k * 360.0 / count)
        return (cx - r * math.cos(theta), y, cz + r * math.sin(theta))

    balloons = [inst("prefabs/Balloon.json", name="Balloon%d" % i, pos=at(i, height),
                     overrides=[override("MeshRenderer", "material",
                                         {"color": BALLOON_COLOURS[(i + colour_shift) % len(BALLOON_COLOURS)]})])
                for i in range(count)]
    star_spots = [inst("prefabs/Star.json", name="Star%d" % i, pos=at(k + 0.5, star_height))
                  for i, k in enumerate(star_legs)]
    return balloons, star_spots


def level4(n):
    # Balloons round a circle, flown clockwise from its left-hand side: the
    # aeroplane can keep circling until the clock runs out.
    cx, cz, r = 0.0, 0.0, 420.0
    spawn = (cx - r, 96, cz - 260)
    balloons, star_spots = balloon_circle(cx, cz, r, 20, 9, 76, (5, 14), 76, 0)
    return None, level(n, handler(n, "Balloons", 0, "Pop the balloons before time runs out!",
                                  isTimerBaloonLevel=True, CountdownSeconds=100), spawn, [
        obj("Balloons", children=balloons),
        obj("Stars", children=star_spots),
    ])


def level5(n):
    c = Course((-250, 112, 180))
    c.leg(0, FIRST_LEG, 92)
    for turn, height in ((12, 80), (12, 68), (10, 56), (8, 46), (0, 40), (-8, 40), (-12, 48), (-12, 60),
                         (-10, 72)):
        c.leg(turn, 118, height)
    c.check("Level%d" % n, easy=True)
    return c, level(n, handler(n, "Rings", 1100, "Skim the lake through 10 rings", isRingCollectorLevel=True),
                    c.spawn, [
        obj("Rings", children=rings(c)),
        obj("Stars", children=stars(c, [3, 6, 9])),
    ])


def balloons_lake(n):
    # A tighter circle low over the lake, every balloon at one height, against
    # a shorter clock: flown clockwise from its western side, like the
    # valley's balloons.
    cx, cz, r = BALLOONS_LAKE
    spawn = (cx - r, 90, cz - 300)
    balloons, star_spots = balloon_circle(cx, cz, r, 16, 10, 64, (3, 9, 13), 66, 2)
    return None, level(n, handler(n, "Balloons", 0, "Pop the lake's balloons against the clock!",
                                  isTimerBaloonLevel=True, CountdownSeconds=BALLOONS_LAKE_SECONDS), spawn, [
        obj("Balloons", children=balloons),
        obj("Stars", children=star_spots),
    ])


BALLOONS_LAKE = (0.0, 880.0, 280.0)  # centre x, z and radius of the lake's balloon circle
BALLOONS_LAKE_SECONDS = 85


# ------------------------------------------------------------------ landings
#
# A landing level guides the approach with rings (they count, but only the
# touchdown completes the level), then an approach trigger across the path
# switches the aeroplane to its landing handling, and a touchdown zone over
# the runway (or the lake) completes the level. The zone's +z is the
# landing direction; the last ring lines the aeroplane up with it.

TOUCHDOWN_HEIGHT = 1.6  # m above the surface: the lowest part of any aeroplane (short of its wheels) at rest on its wheels is below it


def approach_trigger(index, at, heading, tutorial=False):
    """One handler per aeroplane, each with the landing values of its own
    weight and drag; only the aeroplane named in a handler sets it off."""
    guide = {}
    power_share = 1.0
    if tutorial:
        g = "Canvas/LandingGuide/"
        guide = dict(isTutorial=True, ThrottleSlider=g + "ThrottleSlider", throttleSliderText=g + "ThrottleText",
                     BrakesButton=g + "BrakesButton", BgUi=g + "BgUi", brakeText=g + "BrakeText")
        # With the lever pulled back the aeroplane comes in at the approach speed.
        power_share = THROTTLE_IDLE_SHARE
    handlers = [comp("LandingTriggerHandler", Player="Planes/Plane%d" % i,
                     **aircraft.landing_tuning(p, power_share=power_share), **guide)
                for i, p in enumerate(aircraft.PLANES)]
    return obj("ApproachTrigger", pos=at, rot=(0, heading, 0),
               components=[comp("BoxCollider", isTrigger=True, size=[240, 160, 30])] + handlers)


def touchdown_zone(name, floor, start, length, width, heading, clip, height=TOUCHDOWN_HEIGHT):
    """The zone from `start` (x, z of its near end) along `heading` for
    `length` metres, from `floor` up by `height`."""
    h = math.radians(heading)
    cx, cz = start[0] + 0.5 * length * math.sin(h), start[1] + 0.5 * length * math.cos(h)
    return obj(name, pos=(cx, floor + height * 0.5, cz), rot=(0, heading, 0), components=[
        comp("BoxCollider", isTrigger=True, size=[width, height, length]),
        audio(clip),
        comp("IsGroundedCheck"),
    ])


def level6(n):
    # The first landing, guided: straight down the valley onto the airstrip.
    x, z, w, l = world.AIRSTRIP
    c = Course((x, 100, -1050))
    c.leg(0, FIRST_LEG, 80)
    for height in (68, 56, 45):
        c.leg(0, 150, height)
    c.check("Level%d" % n, easy=True)
    last = c.points[-1]
    return c, level(n, handler(n, "Rings", 500, "Land on the airstrip", isLandingLevel=True), c.spawn, [
        obj("Rings", children=rings(c)),
        obj("Stars", children=stars(c, [2])),
        approach_trigger(n, (x, last[1], last[2] + 35), 0, tutorial=True),
        touchdown_zone("Touchdown", world.RUNWAY_TOP, (x, z - l * 0.5 + 20), l - 40, w - 4, 0, "tick"),
    ])


# The turn round onto a runway's final: a wide arc to the right, 15 degrees
# every 105 m (about 400 m across its radius, which the fast aeroplanes hold
# at a moderate bank), on past the reversal to south-west, a straight leg
# back across the valley and an S-bend left onto the final. So the arc lies
# across the middle of the valley rather than up one of its slopes.
def turn_legs(step, back, straight):
    """Right by step degrees a leg past the reversal by back legs, a straight
    leg, and back left onto the final: (turn, length) pairs."""
    right = int(round(180 / step)) + back
    middle = [(0, straight)] if straight else []
    return [(step, TURN_LEG)] * right + middle + [(-step, TURN_LEG)] * back + [(0, 120)]


TURN_LEG = 105


def turn_onto_final(x, z_end, step=15, back=3, straight=200, drop=1.5):
    """The course of the turn onto the final down x, its last ring at z_end."""
    legs = turn_legs(step, back, straight)
    heading, dx, dz = 0.0, 0.0, FIRST_LEG
    for turn, length in legs:
        heading += turn
        dx += length * math.sin(math.radians(heading))
        dz += length * math.cos(math.radians(heading))
    assert abs(heading - 180) < 1e-6, "the turn ends on the final"
    c = Course((x - dx, 100, z_end - dz))
    c.leg(0, FIRST_LEG, 80)
    for i, (turn, length) in enumerate(legs):
        c.leg(turn, length, 80 - drop * (i + 1))
    return c

def level7(n):
    # Up the valley past the runway, round in a wide turn over the valley's
    # western edge, and back down onto the runway: the final runs straight
    # down the valley with the runway ahead.
    x, z, w, l = world.RUNWAY
    c = turn_onto_final(x, -525)
    # The turn reaches a little way up the western slope, well clear of it.
    c.check("Level%d" % n, easy=True, half_width=620)
    last = c.points[-1]
    north = z + l * 0.5
    return c, level(n, handler(n, "Rings", 1000, "Land on the runway", isLandingLevel=True), c.spawn, [
        obj("Rings", children=rings(c)),
        approach_trigger(n, (x, last[1], last[2] - 35), 180),
        touchdown_zone("Touchdown", world.RUNWAY_TOP, (x, north - 20), l - 40, w - 4, 180, "tick"),
    ])


def level8(n):
    # The seaplane's landing on the lake, over the airstrip and the shore.
    cx, cz, rx, rz = world.LAKE
    c = Course((cx, 90, -250))
    c.leg(0, FIRST_LEG, 72)
    for height in (60, 48, 38):
        c.leg(0, 150 if height > 40 else 120, height)
    c.check("Level%d" % n, easy=True)
    last = c.points[-1]
    return c, level(n, handler(n, "Rings", 1300, "Land the seaplane on the lake", isLandingLevel=True), c.spawn, [
        obj("Rings", children=rings(c)),
        obj("Stars", children=stars(c, [2])),
        approach_trigger(n, (cx, last[1], last[2] + 25), 0),
        # Under the surface, round the floats' draft: only an aeroplane the
        # water carries gets there; any other meets the lake's kill volume first.
        touchdown_zone("WaterTouchdown", world.WATER_Y - world.FLOAT_DRAFT - 0.2, (cx, cz - rz * 0.4), rz, rx * 0.6, 0,
                       "splash", height=world.FLOAT_DRAFT + 0.1),
    ])


def airstrip_from_the_lake(n):
    # Out over the lake, round its north end, and back down onto the airstrip
    # from its northern end, the final over the water and the shore.
    x, z, w, l = world.AIRSTRIP
    c = turn_onto_final(x, 775, step=20, back=0, straight=0, drop=3)
    c.check("Level%d" % n, easy=True, half_width=620)
    last = c.points[-1]
    north = z + l * 0.5
    return c, level(n, handler(n, "Rings", 1800, "Land on the airstrip from the lake", isLandingLevel=True),
                    c.spawn, [
        obj("Rings", children=rings(c)),
        approach_trigger(n, (x, last[1], last[2] - 35), 180),
        touchdown_zone("Touchdown", world.RUNWAY_TOP, (x, north - 20), l - 40, w - 4, 180, "tick"),
    ])


def lighthouse_water_landing(n):
    # The seaplane down the lake's eastern coast, a dogleg past the
    # lighthouse's headland onto the water beside it.
    c = Course((330, 96, -840))
    c.leg(0, FIRST_LEG, 80)
    for turn, length, height in ((-20, 160, 76), (-10, 160, 72), (25, 160, 68), (5, 160, 64), (0, 150, 60),
                                 (0, 150, 48), (0, 120, 38)):
        c.leg(turn, length, height)
    c.check("Level%d" % n, easy=True)
    last = c.points[-1]
    x = last[0]
    cx, cz, rx, rz = world.LAKE
    start = cz - rz * 0.35
    return c, level(n, handler(n, "Rings", 2000, "Land the seaplane by the lighthouse", isLandingLevel=True),
                    c.spawn, [
        obj("Rings", children=rings(c)),
        approach_trigger(n, (x, last[1], last[2] + 25), 0),
        touchdown_zone("WaterTouchdown", world.WATER_Y - world.FLOAT_DRAFT - 0.2, (x, start), rz * 0.8, 140, 0,
                       "splash", height=world.FLOAT_DRAFT + 0.1),
    ])


# Every level in the order of play: the builder (given its index) and the
# objective text of its dialog. The tutorial is a new player's first flight.
import missions  # noqa: E402  (it builds on the helpers above)

LEVELS = [
    # Chapter one, NOVICE: the valley.
    (missions.tutorial_level, missions.TUTORIAL_OBJECTIVE),
    (level0, "Fly through all 6 rings.\nTake it easy and follow the yellow rings!"),
    (level1, "Follow the valley through all 8 rings.\nBank gently into the turns."),
    (level6, "Your first landing! Follow the rings down to the airstrip.\n"
             "Pull the throttle back when asked, then touch down gently."),
    (level3, "Race down the valley through the orange gates\nand cross the chequered finish line."),
    # Chapter two, APPRENTICE: the ridge, the lake, the villages and the coast.
    (level2, "10 rings with climbs and turns.\nThe orange ring at the end finishes the level!"),
    (race_ridge, "Race across the ridge: over its crest, down its far side\nand back over it to the finish."),
    (level4, "Pop as many balloons as you can before the clock runs out!\nEvery balloon pays 500$."),
    (level7, "Round the valley's edge and line up with the runway,\n"
             "then land on it, straight down the valley with nothing in the way."),
    (level5, "Skim low over the lake through all 10 rings."),
    (missions.drop_level_village, missions.DROP_OBJECTIVES[0]),
    (level8, "Take the Gull seaplane down onto the lake.\nOnly a seaplane can land on the water!"),
    (missions.rescue_level_meadow, missions.RESCUE_OBJECTIVES[0]),
    (race_coast, "The long race: up the lake's coast past the lighthouse,\n"
                 "round the north shore and down the far side, low over the water."),
    (balloons_lake, "Balloons over the lake, and less time to pop them.\nKeep the turn tight: every balloon pays 500$."),
    (missions.drop_level_three, missions.DROP_OBJECTIVES[1]),
    (airstrip_from_the_lake, "Out over the lake, a tight turn round its north end,\n"
                             "then down onto the airstrip from the far side."),
    (missions.rescue_level_airstrip, missions.RESCUE_OBJECTIVES[1]),
    (lighthouse_water_landing, "Bring the Gull down the lake's east coast\n"
                               "and land on the water by the lighthouse."),
]
OBJECTIVES = [objective for _, objective in LEVELS]
RACE = [builder for builder, _ in LEVELS].index(level3)  # the race level's index, for its course's path


def all_levels():
    built = [builder(n)[1] for n, (builder, _) in enumerate(LEVELS)]
    slowest = min(p["cruise"] for p in aircraft.PLANES)
    for n, lvl in enumerate(built):
        checks.level("Level%d" % n, lvl, slowest)
    checks.texts(OBJECTIVES, [next(c for c in lvl["components"] if c["type"] == "LevelHandler")["ObjectiveBarTop"]
                              for lvl in built])
    return built
