"""The valley every level is flown in: a long flat floor between hills, a lake
in its far half with a rocky headland and its lighthouse on the eastern
shore (the coast), a runway near its start and an airstrip halfway along, a
ridge running down the valley's western side between them, trees, rocks and
clouds. The ground off the runways, the trees, the rocks and the lighthouse
are solid and wreck an aeroplane that hits them fast; the lake is a kill
volume for every aeroplane but the seaplane.

World axes: x right, y up, z along the valley (the way every aeroplane faces).
The floor lies at y 0..3; the flying corridor |x| < 450, -1450 < z < 1450 is
kept free of terrain above y 5 except the ridge (up to about 55 m) and the
headland (about 16 m), which the courses' checks fly clear of by 25 m."""

import math

from layout import obj, comp, inst, mesh, rnd

TERRAIN_SIZE = 4000.0       # metres per side
TERRAIN_RES = 161           # samples per side: 25 m cells
TERRAIN_Y = -30.0           # the terrain object's height: local 0 is world -30
HEIGHT_SCALE = 360.0        # metres at local height fraction 1
WATER_Y = -3.0              # the lake's surface
LAKE = (0.0, 900.0, 430.0, 390.0)   # centre x, centre z, radius x, radius z
RUNWAY = (0.0, -1200.0, 40.0, 700.0)  # centre x, centre z, width, length
AIRSTRIP = (0.0, 150.0, 36.0, 600.0)  # the second runway, on the valley floor before the lake
RUNWAY_TOP = 0.4
# The ridge: a spur of the western hills along the valley, between the runway
# and the airstrip. Its crest line runs from (x, z0) to (x, z1) at `crest` m.
RIDGE = (-300.0, -1000.0, -420.0, 52.0, 120.0)   # crest x, crest z from, z to, crest height, half width
# The coast: a rocky headland on the lake's eastern shore with its lighthouse.
HEADLAND = (425.0, 900.0, 95.0, 14.0)            # centre x, z, radius, height
LIGHTHOUSE = (430.0, 905.0)                      # x, z of the tower on the headland
LIGHTHOUSE_HEIGHT = 24.0                         # m from its foot to the top of the lantern


def _hash(ix, iz, seed):
    h = (ix * 374761393 + iz * 668265263 + seed * 1442695041) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((h ^ (h >> 16)) & 0xFFFFFF) / float(0xFFFFFF)


def _smooth(t):
    return t * t * (3 - 2 * t)


def _value_noise(x, z, seed):
    ix, iz = math.floor(x), math.floor(z)
    fx, fz = _smooth(x - ix), _smooth(z - iz)
    a = _hash(ix, iz, seed)
    b = _hash(ix + 1, iz, seed)
    c = _hash(ix, iz + 1, seed)
    d = _hash(ix + 1, iz + 1, seed)
    return a + (b - a) * fx + (c - a) * fz + (a - b - c + d) * fx * fz


def noise(x, z, seed=7, octaves=4, scale=600.0):
    total, amp, norm = 0.0, 1.0, 0.0
    for o in range(octaves):
        f = (2 ** o) / scale
        total += amp * _value_noise(x * f, z * f, seed + o * 31)
        norm += amp
        amp *= 0.5
    return total / norm


def smoothstep(e0, e1, v):
    t = min(max((v - e0) / (e1 - e0), 0.0), 1.0)
    return _smooth(t)


def lake_depth(x, z):
    cx, cz, rx, rz = LAKE
    d = math.hypot((x - cx) / rx, (z - cz) / rz)
    return 1.0 - smoothstep(0.55, 1.0, d)  # 1 in the middle, 0 beyond the shore


def ridge_height(x, z):
    rx, z0, z1, crest, half = RIDGE
    along = smoothstep(z0 - 160.0, z0 + 120.0, z) * smoothstep(z1 + 160.0, z1 - 120.0, z)
    across = 1.0 - smoothstep(0.0, half, abs(x - rx))
    # A crest line that rises and dips a little along its length.
    return crest * along * across * (0.8 + 0.4 * noise(x, z, seed=23, octaves=2, scale=260.0))


def headland_height(x, z):
    hx, hz, r, top = HEADLAND
    return top * (1.0 - smoothstep(0.0, r, math.hypot(x - hx, z - hz)))


def ground_height(x, z):
    """World height of the terrain surface at (x, z)."""
    floor = 0.6 + 2.4 * noise(x, z, seed=3, octaves=3, scale=180.0)
    side = smoothstep(560.0, 1050.0, abs(x))
    ends = max(smoothstep(1500.0, 1900.0, z), smoothstep(-1650.0, -1950.0, z))
    hills = max(side, ends)
    rough = noise(x, z, seed=11, octaves=5, scale=700.0)
    h = floor + hills * (120.0 + 190.0 * rough)
    h -= 20.0 * lake_depth(x, z)
    h += ridge_height(x, z) + headland_height(x, z)
    for rx, rz, rw, rl in (RUNWAY, AIRSTRIP):
        flat = smoothstep(rw * 0.5 + 60.0, rw * 0.5 + 10.0, abs(x - rx)) * \
            smoothstep(rl * 0.5 + 80.0, rl * 0.5 + 20.0, abs(z - rz))
        h = h + (0.0 - h) * flat
    return h


def height_grid():
    """Heights in metres of the terrain object's local space, row by row along z."""
    cell = TERRAIN_SIZE / (TERRAIN_RES - 1)
    half = TERRAIN_SIZE * 0.5
    grid = []
    for iz in range(TERRAIN_RES):
        for ix in range(TERRAIN_RES):
            x = -half + ix * cell
            z = -half + iz * cell
            grid.append(round(max(ground_height(x, z) - TERRAIN_Y, 0.0), 2))
    return grid


def terrain():
    metres = height_grid()
    fractions = [round(min(h / HEIGHT_SCALE, 1.0), 6) for h in metres]
    # The drawn surface and the collider read the same numbers: the renderer
    # scales its fractions by heightScale, the collider takes the metres.
    collider_metres = [round(f * HEIGHT_SCALE, 4) for f in fractions]
    return obj("Terrain", pos=(0, TERRAIN_Y, 0), components=[
        comp("TerrainRenderer", size=TERRAIN_SIZE, resolution=TERRAIN_RES, heightScale=HEIGHT_SCALE, seed=7,
             heights=fractions, sandLevel=round((-TERRAIN_Y - 0.4) / HEIGHT_SCALE, 4), rockLevel=0.5,
             snowLevel=0.78, grassColor="#5e9e44", sandColor="#d9c98f", rockColor="#8a7f73", snowColor="#f4f6fa"),
        comp("TerrainCollider", widthCount=TERRAIN_RES, depthCount=TERRAIN_RES,
             spacing=TERRAIN_SIZE / (TERRAIN_RES - 1), heights=collider_metres),
        # The runways lie on top of it and carry no crash rule of their own.
        comp("HitBlastScript"),
    ])


FLOAT_DRAFT = 0.4  # m: how deep the seaplane's floats ride in the water


def water():
    cx, cz, rx, rz = LAKE
    sx, sz = 2 * rx + 80, 2 * rz + 80
    # The level controller makes this box solid for the seaplane, whose floats
    # then ride FLOAT_DRAFT deep in the water drawn above it. For any other
    # aeroplane it stays a trigger, and the lake below the drawn surface is a
    # kill volume: touching the water fails the level before anything under
    # the surface (a touchdown zone for the seaplane) can be reached.
    return obj("Water", tag="Water", pos=(cx, WATER_Y, cz), components=[
        mesh("plane", [0.18, 0.45, 0.78, 0.72], transparent=True, size=[sx, 1, sz]),
        comp("BoxCollider", isTrigger=True, size=[sx, 4, sz], center=[0, -2 - FLOAT_DRAFT, 0]),
    ], children=[
        obj("Lake", components=[
            comp("BoxCollider", isTrigger=True, size=[sx, 4, sz], center=[0, -2, 0]),
            comp("LevelFail_Handler"),
        ]),
    ])


def runway(name="Runway", where=RUNWAY, stripes=14):
    rx, rz, rw, rl = where
    marks = []
    for i in range(stripes):
        z = -rl * 0.5 + 30 + i * (rl - 60) / (stripes - 1)
        marks.append(obj("Stripe%d" % i, pos=(0, RUNWAY_TOP * 0.5 + 0.02, z),
                         components=[mesh("box", "#f2f2ea", size=[1.2, 0.02, 18])]))
    for side in (-1, 1):
        marks.append(obj("Edge%s" % ("Left" if side < 0 else "Right"), pos=(side * (rw * 0.5 - 1.5), RUNWAY_TOP * 0.5 + 0.02, 0),
                         components=[mesh("box", "#f2f2ea", size=[0.8, 0.02, rl - 20])]))
    # Threshold bars at both ends show where the landing begins.
    for end, label in ((-1, "South"), (1, "North")):
        for k in range(6):
            marks.append(obj("Threshold%s%d" % (label, k),
                             pos=(-rw * 0.5 + 5 + k * (rw - 10) / 5.0, RUNWAY_TOP * 0.5 + 0.02, end * (rl * 0.5 - 8)),
                             components=[mesh("box", "#f2f2ea", size=[2.2, 0.02, 10])]))
    return obj(name, pos=(rx, RUNWAY_TOP * 0.5, rz), components=[
        mesh("box", "#55585e", size=[rw, RUNWAY_TOP, rl]),
        comp("BoxCollider", size=[rw, RUNWAY_TOP, rl]),
    ], children=marks)


def lighthouse():
    """The lighthouse on the headland, white with red bands; the tower is
    solid and wrecks an aeroplane that hits it, like a tree."""
    x, z = LIGHTHOUSE
    foot = ground_height(x, z)
    tower = LIGHTHOUSE_HEIGHT - 6.0
    bands = [obj("Band%d" % k, pos=(0, 3.5 + k * 5.0, 0), components=[
        mesh("cylinder", "#c8322d", radius=2.25 - 0.12 * k, height=1.8, segments=16)]) for k in range(3)]
    return obj("Lighthouse", pos=(x, foot - 0.5, z), children=[
        obj("Tower", pos=(0, tower * 0.5, 0), components=[
            mesh("cylinder", "#f4f4ef", radius=2.2, height=tower, segments=16),
            comp("CapsuleCollider", radius=2.6, height=LIGHTHOUSE_HEIGHT, direction=1, center=[0, 3, 0]),
            comp("HitBlastScript"),
        ]),
        obj("Bands", children=bands),
        obj("Gallery", pos=(0, tower + 0.3, 0), components=[mesh("cylinder", "#30343b", radius=2.9, height=0.6,
                                                                     segments=16)]),
        obj("Lantern", pos=(0, tower + 2.0, 0), components=[mesh("cylinder", [1.0, 0.93, 0.55, 0.85], transparent=True,
                                                                     radius=1.6, height=2.8, segments=12)]),
        obj("Cap", pos=(0, tower + 4.4, 0), components=[mesh("cone", "#c8322d", radius=2.1, height=2.2, segments=12)]),
        obj("Cottage", pos=(-9, 0.5, 6), rot=(0, 25, 0), children=[
            obj("Walls", pos=(0, 2, 0), components=[mesh("box", "#efe8da", size=[6, 4, 5])]),
            obj("Roof", pos=(0, 5.1, 0), components=[mesh("wedge", "#5f6e7d", size=[6.6, 2.2, 5.6])]),
        ]),
    ])


def tree_prefab():
    # Trunk and crown are solid, each with the crash rule on its own collider.
    return obj("Tree", children=[
        obj("Trunk", pos=(0, 1.5, 0), components=[
            mesh("cylinder", "#6b4a2f", radius=0.45, height=3, segments=6),
            comp("CapsuleCollider", radius=0.45, height=3, direction=1),
            comp("HitBlastScript"),
        ]),
        obj("Crown", pos=(0, 6.5, 0), components=[
            mesh("cone", "#2f6b34", radius=3.2, height=8, segments=7),
            comp("CapsuleCollider", radius=2.2, height=9, direction=1, center=[0, 0.5, 0]),
            comp("HitBlastScript"),
        ]),
        obj("Top", pos=(0, 10.5, 0), components=[mesh("cone", "#3b7d3f", radius=2.1, height=4.5, segments=7)]),
    ])


def rock_prefab():
    return obj("Rock", components=[
        mesh("sphere", "#8d857b", radius=1, segments=6, rings=3),
        comp("BoxCollider", size=[1.5, 1.5, 1.5]),
        comp("HitBlastScript"),
    ])


def cloud_prefab():
    return obj("Cloud", children=[
        obj("Puff0", components=[mesh("sphere", "#ffffff", radius=1, segments=8, rings=5)], scale=(40, 14, 26)),
        obj("Puff1", pos=(28, -3, 6), components=[mesh("sphere", "#f6f8fb", radius=1, segments=8, rings=5)],
            scale=(26, 10, 20)),
        obj("Puff2", pos=(-26, -4, -4), components=[mesh("sphere", "#f3f5f9", radius=1, segments=8, rings=5)],
            scale=(24, 9, 18)),
    ])


def _scatter(count, seed, accept):
    """Deterministic points (x, z) that `accept` keeps."""
    points, i = [], 0
    while len(points) < count and i < count * 200:
        x = (_hash(i, 1, seed) - 0.5) * 3400
        z = (_hash(i, 2, seed) - 0.5) * 3600
        i += 1
        if accept(x, z):
            points.append((x, z))
    return points


def decorations():
    trees = []
    near_floor = lambda x, z: (470 < abs(x) < 900 or (abs(x) < 420 and abs(z - RUNWAY[1]) < 420 and abs(x) > 60)) \
        and lake_depth(x, z) == 0 and ground_height(x, z) < 140 and abs(z) < 1700
    for i, (x, z) in enumerate(_scatter(90, 5, near_floor)):
        s = 0.8 + 0.6 * _hash(i, 3, 5)
        trees.append(inst("prefabs/Tree.json", name="Tree%d" % i, pos=(x, ground_height(x, z) - 0.3, z),
                          rot=(0, _hash(i, 4, 5) * 360, 0), scale=(s, s, s)))
    rocks = []
    slopes = lambda x, z: 520 < abs(x) < 1300 and abs(z) < 1800 and lake_depth(x, z) == 0
    for i, (x, z) in enumerate(_scatter(40, 9, slopes)):
        s = 4 + 8 * _hash(i, 3, 9)
        rocks.append(inst("prefabs/Rock.json", name="Rock%d" % i, pos=(x, ground_height(x, z) + s * 0.2, z),
                          rot=(_hash(i, 5, 9) * 30, _hash(i, 4, 9) * 360, 0), scale=(s * 1.3, s * 0.8, s)))
    clouds = []
    for i in range(18):
        x = (_hash(i, 1, 13) - 0.5) * 3000
        z = (_hash(i, 2, 13) - 0.5) * 3400
        y = 260 + 160 * _hash(i, 3, 13)
        s = 0.8 + 0.8 * _hash(i, 4, 13)
        clouds.append(inst("prefabs/Cloud.json", name="Cloud%d" % i, pos=(x, y, z), rot=(0, _hash(i, 5, 13) * 180, 0),
                           scale=(s, s, s)))
    return [obj("Trees", children=trees), obj("Rocks", children=rocks), obj("Clouds", children=clouds)]


def world_prefab():
    return obj("World", children=[terrain(), water(), runway(), runway("Airstrip", AIRSTRIP, 12), lighthouse()] +
               decorations())


def obstacle_paths(world="World"):
    """Scene paths of every object of the world prefab that carries the crash
    rule, for the level controller's list."""
    trees = len(decorations()[0]["children"])
    rocks = len(decorations()[1]["children"])
    paths = [world + "/Terrain", world + "/Lighthouse/Tower"]
    for i in range(trees):
        paths += [world + "/Trees/Tree%d/Trunk" % i, world + "/Trees/Tree%d/Crown" % i]
    paths += [world + "/Rocks/Rock%d" % i for i in range(rocks)]
    return paths


def world_edge():
    """Kill volumes round the world and over it: an aeroplane flying away
    for good fails the level instead of flying on for ever."""
    half = TERRAIN_SIZE * 0.5
    wall, height, top = 200.0, 3000.0, 1500.0
    span = TERRAIN_SIZE + 2 * wall
    walls = [
        ("West", (-half, height * 0.5 - 100, 0), (wall, height, span)),
        ("East", (half, height * 0.5 - 100, 0), (wall, height, span)),
        ("South", (0, height * 0.5 - 100, -half), (span, height, wall)),
        ("North", (0, height * 0.5 - 100, half), (span, height, wall)),
        ("Ceiling", (0, top + 50, 0), (span, 100, span)),
    ]
    return obj("WorldEdge", children=[
        obj(name, pos=pos, components=[comp("BoxCollider", isTrigger=True, size=list(size)), comp("LevelFail_Handler")])
        for name, pos, size in walls
    ])


def sun():
    return obj("Sun", rot=(48, -35, 0), components=[comp("Light", color="#fff4e0", intensity=1.05)])


def sky():
    return obj("Sky", components=[comp("RenderEnvironment", settings={
        "ambientLight": [0.46, 0.5, 0.58],
        "fog": True, "fogMode": "Linear", "fogColor": "#c3dbef",
        "fogStartDistance": 500, "fogEndDistance": 3200,
        "skyTopColor": "#3a78d0", "skyHorizonColor": "#c3dbef", "skyBottomColor": "#93a9b8",
    })])


def prefabs():
    return {
        "prefabs/Tree.json": tree_prefab(),
        "prefabs/Rock.json": rock_prefab(),
        "prefabs/Cloud.json": cloud_prefab(),
        "prefabs/World.json": world_prefab(),
    }
