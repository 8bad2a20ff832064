"""The missions beyond rings, races, balloons and landings: the in-flight
tutorial (the first flight of a new player), the supply drops and the
rescues, with the cut-scene sets they show. The level builders take their
index, as every builder in levels.py does; levels.LEVELS puts them in order.

A drop target is a column of light over something on the ground (a village,
a boat on the lake) at HOLD metres: the aeroplane flying into it is held
there while the parcel falls under its parachute, filmed by the target's
own cut-scene camera. A rescue level reveals its markers one a second; the
last of them is the rescue point, a column of light over people waving
beside the aeroplane that has come down for them."""

import math

from layout import obj, comp, inst, mesh, audio, rnd
from ui import full, image, rect, canvas, STRETCH
import aircraft
import levels
import world

HOLD = 75.0          # m above the ground where the drop holds the aeroplane
TARGET_SIZE = [90, 70, 90]  # the drop target's trigger, m
BEACON = [1.0, 0.78, 0.25, 0.32]
RESCUE_BEACON = [0.35, 1.0, 0.55, 0.32]
RESCUE_HEIGHT = 55.0  # m above the ground: the rescue point's trigger
RESCUE_SIZE = [80, 70, 80]
RESCUE_SECONDS = 6.0  # the rescue cut-scene, game time

TUTORIAL_TOP = "Learn to fly"
# The guidance lines by the tutorial's indices: 0 and 1 the opening, then the
# pitch and roll steps with tilt (2, 3) and with the stick (4, 5), then the
# pitch steps for a player who inverted pitch in the settings: tilt (6) and
# stick (7). The keys are not inverted, so their hints stay.
TUTORIAL_TEXTS = [
    "Welcome aboard, pilot!",
    "Your aeroplane flies itself for now: head into the training zone ahead",
    "Tip the top of your device towards you, all the way, to climb (K on a keyboard)",
    "Turn your device clockwise to bank right (L on a keyboard)",
    "Pull the stick all the way down to climb (or hold the down arrow)",
    "Push the stick to the right to bank right (or hold the right arrow)",
    "Tip the top of your device away from you, all the way, to climb (K on a keyboard)",
    "Push the stick all the way up to climb (or hold the down arrow)",
]


# ------------------------------------------------------------------ helpers

def look(frm, to):
    """Euler angles (degrees) that turn an object at `frm` to face `to`."""
    dx, dy, dz = to[0] - frm[0], to[1] - frm[1], to[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return (pitch, yaw, 0)


MODEL_PARTS = {"Body", "Wings", "AileronLeft", "AileronRight", "StrutLeft", "StrutRight", "TailLeft", "TailRight",
               "RuddervatorLeft", "RuddervatorRight", "Tailplane", "Fin", "Elevator", "Rudder", "Propeller",
               "FloatLeft", "FloatRight"}


def _looks_only(o):
    """The object with its meshes alone: no colliders, no tags, no physics."""
    out = {"name": o["name"]}
    for k in ("active", "transform"):
        if k in o:
            out[k] = o[k]
    comps = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
    if comps:
        out["components"] = comps
    kids = [_looks_only(c) for c in o.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def plane_model(i, p):
    """The look of aeroplane `i` for a cut-scene: body, wings, tail and a
    turning propeller, with nothing the world's triggers would feel."""
    full_plane = aircraft.plane_prefab(p)
    parts = [_looks_only(c) for c in full_plane["children"] if c["name"] in MODEL_PARTS]
    for part in parts:
        if part["name"] == "Propeller":
            part.setdefault("components", []).append(comp("Spinner", degreesPerSecond=[0, 0, 900]))
    return obj("PlaneCopy%d" % i, active=False, children=parts)


def plane_copies(holder_path, pos, rot):
    models = [plane_model(i, p) for i, p in enumerate(aircraft.PLANES)]
    holder = obj("PlaneHolder", pos=pos, rot=rot, children=models)
    paths = ["%s/PlaneCopy%d" % (holder_path, i) for i in range(len(models))]
    return holder, paths


def cutscene_camera(path, shots, fov=50, zoom_to=42):
    """A camera with its tour: `shots` is [(start pos, start look-at, end pos, end look-at, seconds)].
    The fader covers each cut; the camera zooms in a little as the set opens."""
    cam = path + "/CutsceneCamera"
    marks, records = [], []
    for k, (p0, t0, p1, t1, seconds) in enumerate(shots):
        marks.append(obj("Shot%dStart" % k, pos=p0, rot=look(p0, t0)))
        marks.append(obj("Shot%dEnd" % k, pos=p1, rot=look(p1, t1)))
        records.append({"startingTransform": path + "/Shot%dStart" % k,
                        "endingTransform": path + "/Shot%dEnd" % k, "tweenDuration": seconds})
    fader = path + "/CutsceneCanvas/Fader"
    return marks + [
        obj("CutsceneCamera", pos=shots[0][0], rot=look(shots[0][0], shots[0][1]), components=[
            comp("Camera", fieldOfView=fov, nearClipPlane=0.3, farClipPlane=3600, depth=1),
            comp("FOVChanger", targetFOV=zoom_to, camera=cam),
        ]),
        obj("Tour", components=[comp("CutsceneTweener", cameraObject=cam, CameraTransform=records, fader=fader,
                                     faderTweenManager=fader)]),
        canvas("CutsceneCanvas", [
            obj("Fader", active=False, components=[
                full(), image([0.02, 0.03, 0.06, 1], None, False),
                comp("TweenManager", isPosition=False, isFade=True, isChild=False, startFadeVal=0, endFadeVal=1,
                     duration=0.45),
            ]),
        ], sorting=20),
    ]


def beacon(colour, height):
    return mesh("cylinder", colour, transparent=True, radius=7, height=height, segments=20)


# ------------------------------------------------------------------ what stands on the ground

def house(name, pos, turn, wall, roof):
    x, y, z = pos
    return obj(name, pos=(x, y, z), rot=(0, turn, 0), children=[
        obj("Walls", pos=(0, 2.2, 0), components=[mesh("box", wall, size=[7, 4.4, 6])]),
        obj("Roof", pos=(0, 5.6, 0), components=[mesh("wedge", roof, size=[7.6, 2.6, 6.6])]),
        obj("Door", pos=(0, 1.2, 3.01), components=[mesh("box", "#5a3b24", size=[1.4, 2.4, 0.05])]),
    ])


def village(name, x, z):
    g = world.ground_height(x, z)
    homes = []
    spots = [(-14, -8, 20), (12, -12, -15), (-10, 14, 80), (15, 10, 40), (0, -22, 0)]
    colours = [("#efe4cf", "#b8452f"), ("#e9d8b8", "#7a4a35"), ("#f4efe6", "#b8452f"), ("#e0cfa8", "#5f6e7d"),
               ("#efe4cf", "#7a4a35")]
    for k, ((dx, dz, turn), (wall, roof)) in enumerate(zip(spots, colours)):
        homes.append(house("House%d" % k, (dx, 0, dz), turn, wall, roof))
    # The drop zone the parcel is aimed at: a white ring in the village square.
    mark = obj("DropZone", pos=(0, 0.15, 0), components=[mesh("torus", "#ffffff", radius=5.5, tubeRadius=0.5,
                                                                 segments=28, rings=6)])
    return obj(name, pos=(x, g, z), children=homes + [mark])


def boat(name, x, z):
    y = world.WATER_Y
    return obj(name, pos=(x, y, z), rot=(0, 30, 0), children=[
        obj("Hull", pos=(0, 0.6, 0), components=[mesh("box", "#8c3b2f", size=[5, 1.8, 16])]),
        obj("Bow", pos=(0, 0.6, 9.5), rot=(90, 0, 0), components=[mesh("cone", "#8c3b2f", radius=2.5, height=3, segments=4)]),
        obj("Deck", pos=(0, 1.55, 0), components=[mesh("box", "#d9c29a", size=[4.6, 0.1, 15])]),
        obj("Cabin", pos=(0, 2.8, -3), components=[mesh("box", "#f2f2f2", size=[3.6, 2.4, 4.5])]),
        obj("Mast", pos=(0, 6, 2), components=[mesh("cylinder", "#5a3b24", radius=0.15, height=9, segments=8)]),
        obj("DropZone", pos=(0, 1.65, 3), components=[mesh("torus", "#ffffff", radius=1.8, tubeRadius=0.25,
                                                           segments=24, rings=6)]),
    ])


def person(name, pos, shirt, wave_speed, camera_path):
    return obj(name, pos=pos, children=[
        obj("Body", pos=(0, 1.0, 0), components=[mesh("capsule", shirt, radius=0.35, height=1.5, segments=10, rings=3)]),
        obj("Head", pos=(0, 2.05, 0), components=[mesh("sphere", "#e8b890", radius=0.3, segments=10, rings=6),
                                                  comp("LookAtCamera", lookAtCamera=camera_path)], children=[
            obj("Cap", pos=(0, 0.18, 0.05), components=[mesh("sphere", shirt, radius=0.26, segments=8, rings=4)]),
        ]),
        # The waving arm turns about the shoulder.
        obj("Shoulder", pos=(0.4, 1.55, 0), components=[comp("Spinner", degreesPerSecond=[0, 0, wave_speed])],
            children=[obj("Arm", pos=(0, 0.45, 0), components=[mesh("box", shirt, size=[0.18, 0.9, 0.18])], children=[
                obj("Hand", pos=(0, 0.5, 0), components=[mesh("sphere", "#e8b890", radius=0.13, segments=8, rings=4)]),
            ])]),
    ])


# ------------------------------------------------------------------ the tutorial

TUTORIAL_SPAWN = (0, 105, -1400)
TUTORIAL_START_Z = -1150.0  # where the training zone, the trigger of the steps, lies across the valley


def tutorial_level(n):
    path = "Levels/Level%d" % n
    c = levels.Course(TUTORIAL_SPAWN)
    # The lesson takes about 800 m of flight from the training zone; the rings come after it.
    c.leg(0, 1150, 85)
    for turn, height in ((4, 86), (4, 88), (0, 88), (-4, 86), (-4, 84)):
        c.leg(turn, 130, height)
    c.check("Level%d" % n, easy=True)
    zone = obj("TutorialStart", pos=(0, 80, TUTORIAL_START_Z), components=[
        comp("BoxCollider", isTrigger=True, size=[320, 150, 40]),
        comp("TutorialStart", TH="Canvas/Tutorialbg"),
    ], children=[
        # Two posts and a banner mark the training zone across the valley.
        obj("PostLeft", pos=(-60, -35, 0), components=[mesh("cylinder", "#f4f4f0", radius=0.8, height=70, segments=10)]),
        obj("PostRight", pos=(60, -35, 0), components=[mesh("cylinder", "#f4f4f0", radius=0.8, height=70, segments=10)]),
        obj("Banner", pos=(0, 0, 0), components=[mesh("box", [0.2, 0.75, 1.0, 0.45], transparent=True,
                                                       size=[120, 4, 0.3])]),
    ])
    handler = levels.handler(n, "Rings", 200, TUTORIAL_TOP, isTutorialLevel=True, isRingCollectorLevel=True)
    return c, levels.level(n, handler, c.spawn, [obj("Rings", children=levels.rings(c)), zone])


TUTORIAL_OBJECTIVE = ("Your first flight! Learn to climb and to bank,\n"
                      "then follow the rings down the valley.")


# ------------------------------------------------------------------ supply drops

def drop_target(level_path, k, x, z, on_water, heading):
    """Target k of a drop level: the column of light, the thing on the ground
    and the cut-scene set, returned as (target, ground art, cut-scene)."""
    ground = world.WATER_Y if on_water else world.ground_height(x, z)
    hold = (x, ground + HOLD, z)
    name = "Target%d" % k
    set_name = "DropCutscene%d" % k
    set_path = "%s/%s" % (level_path, set_name)
    holder, copies = plane_copies(set_path + "/At/PlaneHolder", (0, 0, 0), (0, heading, 0))
    fall = HOLD - 6.0
    parcel = obj("Parcel", pos=(0, -2.5, 0), components=[
        # It falls under its parachute for the whole cut-scene.
        comp("TweenManager3D", isPosition=True, isY=True, startY=-2.5, endY=-fall, isZ=True, startZ=0, endZ=0,
             duration=8, ease="Linear"),
    ], children=[
        obj("Crate", components=[mesh("box", "#b07a43", size=[1.2, 1.2, 1.2])]),
        obj("Straps", components=[mesh("box", "#3d2a1a", size=[1.25, 0.2, 1.25])]),
        obj("Canopy", pos=(0, 4.2, 0), scale=(1, 0.45, 1), components=[
            mesh("sphere", "#e8383d", radius=2.6, segments=14, rings=7),
            comp("Spinner", degreesPerSecond=[0, 25, 0])]),
        obj("LineA", pos=(-0.9, 2.2, 0), rot=(0, 0, -22), components=[mesh("box", "#f4f4f0", size=[0.04, 3.6, 0.04])]),
        obj("LineB", pos=(0.9, 2.2, 0), rot=(0, 0, 22), components=[mesh("box", "#f4f4f0", size=[0.04, 3.6, 0.04])]),
    ])
    h = math.radians(heading)
    fwd = (math.sin(h), 0, math.cos(h))
    side = (math.cos(h), 0, -math.sin(h))
    # Shot 0: beside the held aeroplane as the parcel leaves it, drawing back
    # and down to follow it; shot 1: from low over the ground, looking up as
    # it comes down.
    def at(f, s_, up):
        return (fwd[0] * f + side[0] * s_, up, fwd[2] * f + side[2] * s_)
    world_shots = [
        (at(-16, 24, 3), at(0, 0, -2), at(-4, 40, -8), at(2, 0, -16), 3.0),
        (at(30, 38, -HOLD + 10), at(0, 0, -HOLD * 0.45), at(22, 30, -HOLD + 7), at(0, 0, -HOLD + 10), 3.0),
    ]
    shots = [(tuple(hold[i] + s[0][i] for i in range(3)), tuple(hold[i] + s[1][i] for i in range(3)),
              tuple(hold[i] + s[2][i] for i in range(3)), tuple(hold[i] + s[3][i] for i in range(3)), s[4])
             for s in world_shots]
    # The set itself sits at the world's origin, so its camera marks are in
    # world coordinates; the aeroplane and the parcel sit under "At".
    camera = cutscene_camera(set_path, shots)
    cutscene = obj(set_name, active=False, children=[
        obj("At", pos=hold, children=[holder, parcel]),
    ] + camera)
    target = obj(name, pos=hold, components=[
        comp("BoxCollider", isTrigger=True, size=TARGET_SIZE),
        beacon(BEACON, TARGET_SIZE[1]),
        audio("packet_drop"),
        comp("DropSuppliesScript", cutsceneObject=set_path, planeHolder=set_path + "/At/PlaneHolder", planes=copies),
    ])
    art = (boat if on_water else village)(("Boat%d" if on_water else "Village%d") % k, x, z)
    return target, art, cutscene


def drop_level(n, spawn, spots, reward, top):
    """spots: [(x, z, on water)] in the order they are flown."""
    path = "Levels/Level%d" % n
    targets, arts, sets = [], [], []
    prev = spawn
    for k, (x, z, on_water) in enumerate(spots):
        heading = math.degrees(math.atan2(x - prev[0], z - prev[2]))
        t, a, s = drop_target(path, k, x, z, on_water, heading)
        targets.append(t)
        arts.append(a)
        sets.append(s)
        prev = (x, 0, z)
    handler = levels.handler(n, "Targets", reward, top, isDropSupplies=True)
    # A star halfway along each run to a target, on the way there.
    holds = [spawn] + [t["transform"]["position"] for t in targets]
    found = [inst("prefabs/Star.json", name="Star%d" % k,
                  pos=tuple((holds[k][i] + holds[k + 1][i]) * 0.5 for i in range(3))) for k in range(len(targets))]
    return None, levels.level(n, handler, spawn, [obj("Targets", children=targets), obj("Ground", children=arts),
                                                 obj("Stars", children=found)] + sets)


def drop_level_village(n):
    return drop_level(n, (-150, 110, -1350), [(-120, -650, False), (90, 820, True)], 1200, "Drop supplies to the village and the boat")


def drop_level_three(n):
    return drop_level(n, (150, 110, -1350), [(140, -760, False), (-170, 60, False), (-110, 1000, True)], 1700,
                      "Three drops: two villages and a boat")


DROP_OBJECTIVES = [
    "A village and a boat need supplies!\nFly into each column of light and press DROP.",
    "Three drops today: two villages down the valley\nand a boat out on the lake.",
]


# ------------------------------------------------------------------ rescues

def rescue_point(level_path, k, x, z, heading, copies_path):
    g = world.ground_height(x, z)
    return obj("RescuePoint", active=False, pos=(x, g + RESCUE_HEIGHT, z), components=[
        comp("BoxCollider", isTrigger=True, size=RESCUE_SIZE),
        beacon(RESCUE_BEACON, RESCUE_SIZE[1]),
        comp("RescuedHandler", duration=RESCUE_SECONDS, cutsceneObject=level_path + "/RescueCutscene",
             planeHolder=copies_path,
             planes=["%s/PlaneCopy%d" % (copies_path, i) for i in range(len(aircraft.PLANES))]),
    ])


def rescue_set(level_path, x, z, heading):
    """People waving by the aeroplane that came down for them, and a camera round them."""
    g = world.ground_height(x, z)
    set_path = level_path + "/RescueCutscene"
    h = math.radians(heading)
    fwd = (math.sin(h), 0, math.cos(h))
    side = (math.cos(h), 0, -math.sin(h))
    at = (x, g, z)
    holder, _ = plane_copies(set_path + "/At/PlaneHolder", (side[0] * 12, 1.6, side[2] * 12), (0, heading + 20, 0))
    shirts = ["#2f7fd8", "#e8383d", "#3cb35a", "#f08a24", "#8e5bd8"]
    people = [person("Person%d" % i, (math.cos(i * 1.3) * 4 - side[0] * 3, 0, math.sin(i * 1.3) * 4 - side[2] * 3),
                     shirts[i], 260 + 40 * i, set_path + "/CutsceneCamera") for i in range(5)]
    flare = obj("Flare", pos=(-side[0] * 8, 0.5, -side[2] * 8), components=[
        mesh("cylinder", "#ff5a1f", radius=0.3, height=1.0, segments=8)], children=[
        obj("Smoke", pos=(0, 2.2, 0), components=[mesh("sphere", [1.0, 0.55, 0.3, 0.5], transparent=True, radius=0.8,
                                                        segments=10, rings=6), comp("Spinner", degreesPerSecond=[0, 40, 0])]),
    ])
    wp = lambda off: tuple(at[i] + off[i] for i in range(3))
    # Shot 0 closes in on the people with the aeroplane beside them; shot 1
    # goes round from behind the aeroplane.
    shots = [
        (wp((fwd[0] * 34 + side[0] * 6, 7, fwd[2] * 34 + side[2] * 6)), wp((side[0] * 5, 1.5, side[2] * 5)),
         wp((fwd[0] * 18 + side[0] * 3, 3, fwd[2] * 18 + side[2] * 3)), wp((side[0] * 3, 1.6, side[2] * 3)), 2.4),
        (wp((-fwd[0] * 16 + side[0] * 30, 5, -fwd[2] * 16 + side[2] * 30)), wp((side[0] * 8, 1.5, side[2] * 8)),
         wp((-fwd[0] * 4 + side[0] * 26, 3, -fwd[2] * 4 + side[2] * 26)), wp((0, 1.6, 0)), 2.4),
    ]
    return obj("RescueCutscene", active=False, children=[
        obj("At", pos=at, children=[holder] + people + [flare]),
    ] + cutscene_camera(set_path, shots, fov=48, zoom_to=40)), set_path + "/At/PlaneHolder"


def rescue_level(n, spawn, legs, point_turn, point_leg, reward, top, easy=True, star_legs=()):
    path = "Levels/Level%d" % n
    c = levels.Course(spawn)
    c.leg(0, levels.FIRST_LEG, legs[0][1])
    for turn, height in legs[1:]:
        c.leg(turn, 140, height)
    c.check("Level%d" % n, easy=easy)
    last = c.points[-1]
    heading = last[3] + point_turn
    hd = math.radians(heading)
    px, pz = last[0] + point_leg * math.sin(hd), last[2] + point_leg * math.cos(hd)
    cutscene, copies = rescue_set(path, px, pz, heading)
    markers = levels.rings(c, base="Marker")
    for m in markers:
        m["active"] = False  # revealed one a second after OK
    markers.append(rescue_point(path, 0, px, pz, heading, copies))
    handler = levels.handler(n, "Markers", reward, top, isRescueLevel=True)
    extra = [obj("Stars", children=levels.stars(c, star_legs))] if star_legs else []
    return c, levels.level(n, handler, spawn, [obj("Markers", children=markers), cutscene] + extra)


def rescue_level_meadow(n):
    return rescue_level(n, (-100, 105, -1300), [(0, 85), (10, 82), (10, 78), (-5, 74), (-10, 70)], -10, 200, 1400,
                        "Follow the markers to the stranded hikers", star_legs=(2, 4))


def rescue_level_airstrip(n):
    return rescue_level(n, (200, 110, -900), [(0, 88), (-12, 86), (-14, 82), (-10, 80), (8, 76), (10, 72), (6, 70)],
                        0, 220, 1900, "Follow the markers past the airstrip to the campers", star_legs=(2, 4, 6))


RESCUE_OBJECTIVES = [
    "Hikers are stranded in the meadow!\nFollow the green markers as they appear and reach them.",
    "Campers past the airstrip need a ride home.\nFollow the markers as they appear and pick them up.",
]
