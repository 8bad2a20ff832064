"""The checks every level passes when the scene is written, by kind: races,
timed balloons, supply drops, rescues and landings (the rings of every
course are checked by levels.Course.check). Each asserts with the level's
name and what is wrong, so a course that an aeroplane could not fly, or
could fly only by luck, never reaches the scene.

Distances are metres, angles degrees, speeds m/s."""

import math

import world

CLEARANCE = 25.0          # over the ground (or the lake) anywhere on a course
VALLEY_Z = 1500.0         # the valley's ends: beyond them the hills rise
VALLEY_X = 480.0          # the flying corridor's half width, unless a level is allowed more
GATE_SPACING = 100.0      # a race gate at least this far beyond the one before: room to line up
FINISH_ROOM = 150.0       # from the last gate to the finish gate
BALLOON_RADIUS = 250.0    # the tightest circle of balloons: a steady bank, not a scramble
BALLOON_MARGIN = 12.0     # seconds the countdown leaves after a lap at the slowest aeroplane's cruise
DROP_ROOM = 400.0         # from one drop target to the next: room to turn and line up
DROP_TURN = 110.0         # the largest turn from the last heading onto the next target
RESCUE_ROOM = 150.0       # from the last marker to the rescue point
RESCUE_TURN = 30.0
APPROACH_ROOM = (250.0, 450.0)  # last ring to the touchdown zone: room to sink, not so far it floats
GLIDE_SLOPE = 10.0        # the steepest line from the last ring to the zone's near end
ALIGNED = 0.5             # degrees between the last ring's heading and the zone's
ON_CENTRE = 2.0           # metres from the zone's centre line to the last ring
WATER_DEPTH = 1.0         # the lake floor at least this far under the surface below a water touchdown zone


OBSTACLE_ROOM = 40.0      # horizontally from a standing obstacle (the lighthouse) unless well over its top


def surface(x, z):
    """The highest thing below (x, z): the ground, the lake, or the lighthouse's top."""
    top = max(world.ground_height(x, z), world.WATER_Y)
    lx, lz = world.LIGHTHOUSE
    if math.hypot(x - lx, z - lz) < OBSTACLE_ROOM:
        top = max(top, world.ground_height(lx, lz) + world.LIGHTHOUSE_HEIGHT)
    return top


def within_valley(name, what, x, z, half_width=VALLEY_X):
    assert abs(x) < half_width and abs(z) < VALLEY_Z, "%s: %s at (%.0f, %.0f) leaves the valley" % (name, what, x, z)


def clear_line(name, what, a, b, clearance=CLEARANCE, samples=20):
    """Every point of the straight line a-b at least `clearance` over the surface below."""
    for s in range(samples + 1):
        t = s / float(samples)
        p = [a[k] + (b[k] - a[k]) * t for k in range(3)]
        over = p[1] - surface(p[0], p[2])
        assert over >= clearance, "%s: %s passes %.1f m over the ground at (%.0f, %.0f)" % (
            name, what, over, p[0], p[2])


def heading_of(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2]))


def turn_between(h0, h1):
    return abs((h1 - h0 + 180.0) % 360.0 - 180.0)


def race(name, points, finish, half_width=VALLEY_X):
    """points: the gates (x, y, z) in order; finish: the finish gate."""
    for i in range(1, len(points)):
        gap = math.dist(points[i - 1], points[i])
        assert gap >= GATE_SPACING, "%s: gate %d is %.0f m after the one before" % (name, i, gap)
    room = math.dist(points[-1], finish)
    assert room >= FINISH_ROOM, "%s: the finish is %.0f m after the last gate" % (name, room)
    clear_line(name, "the run to the finish", points[-1], finish)
    within_valley(name, "the finish", finish[0], finish[2], half_width)


def balloons(name, spawn, centre, radius, positions, countdown, slowest_cruise):
    """A circle of balloons round `centre` (x, z), flown from `spawn`."""
    assert radius >= BALLOON_RADIUS, "%s: a circle of %.0f m turns too tightly" % (name, radius)
    assert countdown > 0, "%s: a timed level without its countdown" % name
    for i, p in enumerate(positions):
        over = p[1] - surface(p[0], p[2])
        assert over >= CLEARANCE, "%s: balloon %d floats %.1f m over the ground" % (name, i, over)
        within_valley(name, "balloon %d" % i, p[0], p[2])
    lap = 2 * math.pi * radius
    reach = math.dist(spawn, positions[0])
    seconds = (reach + lap) / slowest_cruise
    assert seconds + BALLOON_MARGIN <= countdown, \
        "%s: the slowest aeroplane needs %.0f s for the balloons, the clock gives %d" % (name, seconds, countdown)
    clear_line(name, "the way to the first balloon", spawn, positions[0])
    # Round the circle: the chord between neighbours clears the ground too.
    for i in range(len(positions)):
        clear_line(name, "the circle after balloon %d" % i, positions[i], positions[(i + 1) % len(positions)])
    return seconds


def drops(name, spawn, holds):
    """holds: where each drop target holds the aeroplane, in the order they are flown."""
    prev, heading = spawn, 0.0
    for k, hold in enumerate(holds):
        room = math.dist((prev[0], prev[2]), (hold[0], hold[2]))
        assert room >= DROP_ROOM, "%s: target %d is %.0f m from the one before" % (name, k, room)
        h = heading_of(prev, hold)
        turn = turn_between(heading, h)
        assert turn <= DROP_TURN, "%s: target %d needs a turn of %.0f degrees" % (name, k, turn)
        clear_line(name, "the way to target %d" % k, prev, hold)
        within_valley(name, "target %d" % k, hold[0], hold[2])
        prev, heading = hold, h


def rescue(name, last_marker, last_heading, point, point_height):
    room = math.dist((last_marker[0], last_marker[2]), (point[0], point[2]))
    assert room >= RESCUE_ROOM, "%s: the rescue point is %.0f m after the last marker" % (name, room)
    turn = turn_between(last_heading, heading_of(last_marker, point))
    assert turn <= RESCUE_TURN + 1e-6, "%s: the rescue point needs a turn of %.0f degrees" % (name, turn)
    over = point[1] - world.ground_height(point[0], point[2])
    assert abs(over - point_height) < 1e-6 and over >= CLEARANCE, "%s: the rescue point is %.1f m up" % (name, over)
    clear_line(name, "the way to the rescue point", last_marker, point)
    within_valley(name, "the rescue point", point[0], point[2])


def landing(name, last_ring, zone_start, zone_heading, zone_length, zone_width, on_water):
    """last_ring: (x, y, z, heading); zone_start: the near end of the touchdown zone (x, z)."""
    x, y, z, heading = last_ring
    assert turn_between(heading, zone_heading) <= ALIGNED, \
        "%s: the last ring heads %.1f, the touchdown zone %.1f" % (name, heading, zone_heading)
    h = math.radians(zone_heading)
    # The last ring's offset from the zone's centre line, and its distance before the zone.
    dx, dz = x - zone_start[0], z - zone_start[1]
    off = abs(dx * math.cos(h) - dz * math.sin(h))
    before = -(dx * math.sin(h) + dz * math.cos(h))
    assert off <= ON_CENTRE, "%s: the last ring is %.1f m off the touchdown zone's centre line" % (name, off)
    assert APPROACH_ROOM[0] <= before <= APPROACH_ROOM[1], \
        "%s: the last ring is %.0f m before the touchdown zone" % (name, before)
    floor = world.WATER_Y if on_water else world.RUNWAY_TOP
    slope = math.degrees(math.atan2(y - floor, before))
    assert slope <= GLIDE_SLOPE, "%s: a glide of %.1f degrees onto the zone" % (name, slope)
    # Nothing stands under the glide: the line down to the zone's near end
    # keeps 5 m over the ground until its last 30 m.
    for s in range(21):
        t = s / 20.0
        along = before * t
        if before - along < 30.0:
            break
        px = x + along * math.sin(h)
        pz = z + along * math.cos(h)
        py = y + (floor - y) * t
        assert py - world.ground_height(px, pz) >= 5.0, "%s: the glide passes the ground at (%.0f, %.0f)" % (
            name, px, pz)
    # Under the whole zone: the lake for the seaplane, the runway otherwise.
    side = (math.cos(h), -math.sin(h))
    for a in (0.0, 0.5, 1.0):
        for b in (-0.5, 0.0, 0.5):
            px = zone_start[0] + zone_length * a * math.sin(h) + zone_width * b * side[0]
            pz = zone_start[1] + zone_length * a * math.cos(h) + zone_width * b * side[1]
            if on_water:
                assert world.ground_height(px, pz) <= world.WATER_Y - WATER_DEPTH, \
                    "%s: the touchdown zone reaches the shore at (%.0f, %.0f)" % (name, px, pz)
            else:
                assert any(abs(px - rx) <= rw * 0.5 and abs(pz - rz) <= rl * 0.5
                           for rx, rz, rw, rl in (world.RUNWAY, world.AIRSTRIP)), \
                    "%s: the touchdown zone leaves the runway at (%.0f, %.0f)" % (name, px, pz)


def texts(objectives, tops):
    """Every level its own objective text and its own top-bar line."""
    for kind, items in (("objective", objectives), ("top-bar line", tops)):
        seen = {}
        for i, t in enumerate(items):
            assert t, "level %d has no %s" % (i, kind)
            assert t not in seen, "levels %d and %d share the %s %r" % (seen[t], i, kind, t)
            seen[t] = i


# ------------------------------------------------------------------ reading a built level

def _children(o, name):
    for c in o.get("children", []):
        if c.get("name") == name:
            return c
    return None


def _pos(o):
    return tuple(o.get("transform", {}).get("position", (0, 0, 0)))


def _heading(o):
    return o.get("transform", {}).get("rotation", (0, 0, 0))[1]


def _find(o, name):
    if o.get("name") == name:
        return o
    for c in o.get("children", []):
        found = _find(c, name)
        if found:
            return found
    return None


def level(name, lvl, slowest_cruise, half_width=VALLEY_X):
    """Every check of its kind on a built level object (levels.level)."""
    record = next(c for c in lvl["components"] if c["type"] == "LevelHandler")
    spawn = _pos(_children(lvl, "SpawnPosition"))
    if record.get("isRaceLevel"):
        course = _children(lvl, "RaceObject")
        gates = [_pos(g) for g in _children(course, "Checkpoints")["children"]]
        race(name, gates, _pos(_children(course, "FinishGate")), half_width)
        assert record.get("RaceCourse", "").endswith("/RaceObject"), "%s: a race without its own course" % name
    if record.get("isTimerBaloonLevel"):
        found = [_pos(b) for b in _children(lvl, "Balloons")["children"]]
        cx = sum(p[0] for p in found) / len(found)
        cz = sum(p[2] for p in found) / len(found)
        radius = sum(math.hypot(p[0] - cx, p[2] - cz) for p in found) / len(found)
        balloons(name, spawn, (cx, cz), radius, found, record.get("CountdownSeconds", 0), slowest_cruise)
    if record.get("isDropSupplies"):
        drops(name, spawn, [_pos(t) for t in _children(lvl, "Targets")["children"]])
    if record.get("isRescueLevel"):
        markers = _children(lvl, "Markers")["children"]
        point = next(m for m in markers if m["name"] == "RescuePoint")
        rings = [m for m in markers if m is not point]
        last = rings[-1]
        rescue(name, _pos(last), _heading(last), _pos(point), point["transform"]["position"][1] -
               world.ground_height(_pos(point)[0], _pos(point)[2]))
    if record.get("isLandingLevel"):
        last = _children(lvl, "Rings")["children"][-1]
        zone = _children(lvl, "WaterTouchdown") or _children(lvl, "Touchdown")
        box = next(c for c in zone["components"] if c["type"] == "BoxCollider")
        width, _, length = box["size"]
        zh = _heading(zone)
        zc = _pos(zone)
        h = math.radians(zh)
        start = (zc[0] - 0.5 * length * math.sin(h), zc[2] - 0.5 * length * math.cos(h))
        landing(name, _pos(last) + (_heading(last),), start, zh, length, width, zone["name"] == "WaterTouchdown")
