"""What the aeroplane flies through or picks up: rings, race gates, the finish
gate, balloons with their coins, stars; and the completion's fireworks."""

import math

from layout import obj, comp, mesh, audio, rnd

RING_YELLOW = "#ffd21f"
PASSED_GREEN = "#3ddc4e"
BALLOON_COLOURS = ["#e8383d", "#3a7be8", "#f2a91f", "#9b48d8", "#2fb872", "#f2609a"]


def ring_prefab():
    # The hole is 14.4 m across; the trigger fills it and is 3 m deep, so an
    # aeroplane crossing at 60 m/s overlaps it in at least two physics steps.
    return obj("Ring", components=[
        mesh("torus", RING_YELLOW, radius=8, tubeRadius=0.8, segments=32, rings=8),
        comp("BoxCollider", isTrigger=True, size=[13.5, 13.5, 3]),
        audio("ring_ding"),
        comp("DingSoundHandler", GreenMaterial={"color": PASSED_GREEN}),
    ], children=[
        # Hidden once passed in ring levels: the glow says "not yet".
        obj("Glow", rot=(90, 0, 0), components=[
            mesh("cylinder", [1.0, 0.86, 0.2, 0.2], transparent=True, radius=7.3, height=0.05, segments=32)]),
    ])


def race_gate_prefab():
    return obj("RaceGate", components=[
        mesh("torus", "#ff6a2a", radius=10, tubeRadius=1.0, segments=8, rings=6),
        comp("BoxCollider", isTrigger=True, size=[17.5, 17.5, 3]),
        audio("ring_ding"),
        comp("DingSoundHandler", GreenMaterial={"color": PASSED_GREEN}),
    ], children=[
        obj("Beacon", pos=(0, 11.8, 0), components=[mesh("sphere", "#ffffff", radius=1.1, segments=8, rings=5)]),
    ])


def finish_gate_prefab():
    checks = []
    n = 12
    for row in range(2):
        for i in range(n):
            colour = "#f5f5f5" if (i + row) % 2 == 0 else "#1d1d22"
            checks.append(obj("Check%d_%d" % (row, i), pos=(-13.75 + 27.5 * (i + 0.5) / n, 11.0 + row * 1.25 - 0.625, 0),
                              components=[mesh("box", colour, size=[27.5 / n, 1.25, 1.6])]))
    return obj("FinishGate", components=[
        comp("BoxCollider", isTrigger=True, size=[26, 22, 4]),
        comp("RaceEndHandler"),
        comp("DingSound"),
        audio("star_pickup"),
    ], children=[
        obj("PostLeft", pos=(-14.5, 0, 0), components=[mesh("box", "#f5f5f5", size=[1.6, 24, 1.6])]),
        obj("PostRight", pos=(14.5, 0, 0), components=[mesh("box", "#f5f5f5", size=[1.6, 24, 1.6])]),
    ] + checks)


def balloon_prefab():
    return obj("Balloon", components=[
        # The catch is wider than the balloon: brushing it with a wing counts.
        mesh("sphere", BALLOON_COLOURS[0], radius=3.2, segments=12, rings=8),
        comp("SphereCollider", isTrigger=True, radius=6.5),
        audio("balloon_pop"),
        comp("BaloonCollectHandler", CoinModel="Coin"),
        comp("PopAnimation", length=0.4, peakScale=1.5, lift=0.6),
    ], children=[
        obj("Coin", active=False, pos=(0, 5.2, 0), components=[comp("Spinner", degreesPerSecond=[0, 400, 0])], children=[
            obj("Disc", rot=(90, 0, 0), components=[mesh("cylinder", "#ffcf30", radius=1.4, height=0.3, segments=16)]),
        ]),
    ])


def star_prefab():
    return obj("Star", components=[
        mesh("sphere", "#ffe14a", radius=1.8, segments=5, rings=2),
        comp("SphereCollider", isTrigger=True, radius=2.8),
        audio("star_pickup"),
        comp("StarHandler"),
        comp("Spinner", degreesPerSecond=[0, 140, 0]),
        comp("PopAnimation", length=0.5, peakScale=1.8, lift=1.0),
    ])


def _burst(name, offset, colour, sparks, radius, period, delay, spark_size, fall):
    children = []
    for i in range(sparks):
        # Directions spread over a sphere (a golden-angle spiral), kept as the sparks' start positions.
        y = 1 - 2 * (i + 0.5) / sparks
        r = math.sqrt(1 - y * y)
        a = i * 2.39996
        children.append(obj("Spark%d" % i, pos=(r * math.cos(a), y, r * math.sin(a)),
                            components=[mesh("sphere", colour, transparent=True, radius=spark_size, segments=6, rings=4)]))
    return obj(name, components=[
        comp("Fireworks", offset=rnd(list(offset)), radius=radius, period=period, delay=delay, fall=fall),
    ], children=children)


def fireworks():
    bursts = [
        _burst("Burst0", (-22, 30, 72), [1.0, 0.35, 0.3, 1], 18, 16, 1.3, 0.0, 0.9, 5),
        _burst("Burst1", (20, 24, 58), [0.35, 0.75, 1.0, 1], 18, 14, 1.1, 0.35, 0.9, 5),
        _burst("Burst2", (2, 40, 90), [1.0, 0.85, 0.3, 1], 22, 20, 1.5, 0.7, 1.1, 6),
        _burst("Burst3", (-6, 20, 48), [0.6, 1.0, 0.45, 1], 14, 11, 0.9, 1.0, 0.8, 4),
    ]
    return obj("FireWorks", active=False, components=[audio("fireworks", play_on_awake=True)], children=bursts)


def fire_embers():
    embers = [
        _burst("Embers0", (-12, 12, 36), [1.0, 0.55, 0.15, 1], 16, 7, 0.8, 0.1, 0.45, 9),
        _burst("Embers1", (10, 10, 30), [1.0, 0.7, 0.25, 1], 16, 6, 0.7, 0.45, 0.4, 8),
    ]
    return obj("FireEmbers", active=False, children=embers)


def prefabs():
    return {
        "prefabs/Ring.json": ring_prefab(),
        "prefabs/RaceGate.json": race_gate_prefab(),
        "prefabs/FinishGate.json": finish_gate_prefab(),
        "prefabs/Balloon.json": balloon_prefab(),
        "prefabs/Star.json": star_prefab(),
    }
