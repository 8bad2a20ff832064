"""The five aeroplanes, built from boxes, capsules and cylinders, and a wreck
for each. Every aeroplane faces +z with its centre of lift at its origin.

The tuning gives each a character: the Sparrow is the forgiving trainer, the
Gull a seaplane on floats, the Hornet a fast twitchy racer with a V-tail, the
Albatross a heavy, steady cargo plane and the Falcon a light aerobatic plane
that rolls quickest of all."""

import math

from layout import obj, comp, mesh, audio

BLUR_TEXTURES = ["", "textures/propeller_blur_1.png", "textures/propeller_blur_2.png"]

# Per aeroplane: look, geometry and flight tuning. The engine power and the
# lift are worked out from the cruise speed (see flight_tuning). A high linear
# drag lets the aeroplanes, which are released at rest in the air, pick up
# speed within a few seconds instead of falling a long way first.
PLANES = [
    {
        "name": "Sparrow", "file": "prefabs/planes/Sparrow.json",
        "body": "#f2c230", "wing": "#f2c230", "trim": "#2f62c8", "wingPos": "high",
        "length": 6.0, "radius": 0.6, "span": 10.0, "chord": 1.6,
        "mass": 1.0, "drag": 0.5, "angularDrag": 0.06, "cruise": 40,
        "tuning": {"m_RollEffect": 0.6, "m_PitchEffect": 0.6, "m_BankedTurnEffect": 0.3, "m_ThrottleChangeSpeed": 2.5, "m_AutoRollLevel": 0.3, "m_AutoPitchLevel": 0.3},
    },
    {
        "name": "Gull", "file": "prefabs/planes/Gull.json",
        "body": "#f4f4f0", "wing": "#d8402f", "trim": "#d8402f", "wingPos": "high", "floats": True,
        "length": 6.4, "radius": 0.62, "span": 11.0, "chord": 1.7,
        "mass": 1.3, "drag": 0.5, "angularDrag": 0.06, "cruise": 38,
        "tuning": {"m_RollEffect": 0.7, "m_PitchEffect": 0.7, "m_BankedTurnEffect": 0.35, "m_ThrottleChangeSpeed": 2.2, "m_AutoRollLevel": 0.3, "m_AutoPitchLevel": 0.3},
    },
    {
        "name": "Hornet", "file": "prefabs/planes/Hornet.json",
        "body": "#c8262e", "wing": "#c8262e", "trim": "#1f1f24", "wingPos": "low", "vtail": True,
        "length": 6.6, "radius": 0.55, "span": 7.6, "chord": 1.4,
        "mass": 0.9, "drag": 0.42, "angularDrag": 0.1, "cruise": 55,
        "tuning": {"m_RollEffect": 0.9, "m_PitchEffect": 0.8, "m_BankedTurnEffect": 0.3, "m_ThrottleChangeSpeed": 3.0, "m_AutoRollLevel": 0.2, "m_AutoPitchLevel": 0.2},
    },
    {
        "name": "Albatross", "file": "prefabs/planes/Albatross.json",
        "body": "#6f8f52", "wing": "#5b7a43", "trim": "#e8e2cf", "wingPos": "high",
        "length": 8.4, "radius": 0.85, "span": 14.0, "chord": 2.1,
        "mass": 2.2, "drag": 0.45, "angularDrag": 0.08, "cruise": 36,
        "tuning": {"m_RollEffect": 1.4, "m_PitchEffect": 1.4, "m_BankedTurnEffect": 0.9, "m_ThrottleChangeSpeed": 1.8, "m_AutoRollLevel": 0.35, "m_AutoPitchLevel": 0.35},
    },
    {
        "name": "Falcon", "file": "prefabs/planes/Falcon.json",
        "body": "#3550c8", "wing": "#f0f0f4", "trim": "#f0a020", "wingPos": "mid",
        "length": 5.8, "radius": 0.55, "span": 8.6, "chord": 1.5,
        "mass": 0.8, "drag": 0.5, "angularDrag": 0.11, "cruise": 46,
        "tuning": {"m_RollEffect": 1.1, "m_PitchEffect": 0.8, "m_BankedTurnEffect": 0.3, "m_ThrottleChangeSpeed": 2.8, "m_AutoRollLevel": 0.2, "m_AutoPitchLevel": 0.25},
    },
]

IGNORE_RAYCAST = 2  # the layer ray casts pass through
DARK = "#2b2b30"
GLASS = [0.55, 0.78, 0.95, 0.65]
WRECK = ["#2e2e31", "#3a3a3e", "#46464b", "#26262a"]


def _surface(name, pos, size, color, rot=None):
    """A control surface: the object is the hinge, its child the moving panel behind it."""
    return obj(name, pos=pos, rot=rot, children=[
        obj("Panel", pos=(0, 0, -size[2] * 0.5), components=[mesh("box", color, size=size)]),
    ])


def _gear_leg(name, pos, strut, wheel_r, color):
    return obj(name, pos=pos, children=[
        obj("Strut", pos=(0, -strut * 0.5, 0), components=[mesh("box", DARK, size=[0.09, strut, 0.09])]),
        obj("Wheel", pos=(0, -strut, 0), rot=(0, 0, 90),
            components=[mesh("cylinder", "#1b1b1e", radius=wheel_r, height=0.18, segments=10)]),
        obj("Hub", pos=(0, -strut, 0), rot=(0, 0, 90),
            components=[mesh("cylinder", color, radius=wheel_r * 0.45, height=0.2, segments=8)]),
    ])


def _wheel(name, pos, radius, mass):
    # Sprung for this aeroplane's weight: about 0.1 m of travel at rest on three wheels.
    return obj(name, pos=pos, components=[
        comp("WheelCollider", radius=radius, suspensionDistance=WHEEL_TRAVEL, spring=round(mass * 9.81 / 0.3, 2),
             damper=round(mass * 4.0, 2), forwardFriction=1, sidewaysFriction=1.2),
    ])


DRAG_INCREASE = 0.001  # m_DragIncreaseFactor, left at the flight model's default
ZERO_LIFT_SPEED = 300.0  # m_ZeroLiftSpeed, likewise
GRAVITY = 9.81


def flight_tuning(p):
    """Engine power for the cruise speed, where thrust balances the drag
    (power / mass = (drag + 0.001 v) v), and lift that carries the weight
    there (lift v^2 (1 - v / 300) = mass g), so that with the stick centred
    the aeroplane holds its height at cruise."""
    v, m = p["cruise"], p["mass"]
    t = {"m_MaxEnginePower": round(m * (p["drag"] + DRAG_INCREASE * v) * v, 3),
         "m_Lift": round(m * GRAVITY / (v * v * (1 - v / ZERO_LIFT_SPEED)), 6)}
    t.update(p["tuning"])
    return t


APPROACH_SPEED = 7.5  # m/s: the landing handling holds about this in level flight, well under the crash speed of 10


def landing_tuning(p, speed=APPROACH_SPEED, power_share=1.0):
    """The landing handling an approach trigger writes into this aeroplane's
    flight model, for a slow approach that touches down under the crash speed.

    At full throttle (the two-axis control always sets it) the engine holds
    `speed` in level flight, so the stick alone sets the path: nose down a
    few degrees for the descent, level to hold. The lift carries the weight
    from `speed` to about 1.2 times it (the zero-lift speed is 1.65 times
    `speed`), so a descent neither balloons nor drops; from cruise speed the
    lift is nil while the drag, grown with speed, brakes the aeroplane to
    approach speed within a second or so.

    The pull of the airflow acts in proportion to the forward speed, so it
    grows by the ratio of cruise to approach speed to feel as it does in
    cruise. The control effects stay as they are: their damping (the body's
    angular drag) falls with speed just as their force does, so the
    aeroplane turns at the same rate per stick as in cruise, only more slowly
    into it. `power_share` below 1 means that share of the engine power holds
    `speed`: full power gives more, until a throttle lever takes it back."""
    m, drag, cruise, t = p["mass"], p["drag"], p["cruise"], p["tuning"]
    zero_lift = 1.65 * speed
    power = m * (drag + LANDING_DRAG_INCREASE * speed) * speed
    grow = cruise / speed
    return {
        "Max_Engine_Power": round(power / power_share, 4),
        "Lift": round(m * GRAVITY / (speed * speed * (1 - speed / zero_lift)), 5),
        "Zero_Lift_Speed": round(zero_lift, 3),
        "Roll_Effect": t["m_RollEffect"],
        "Pith_Effect": t["m_PitchEffect"],
        "Yaw_Effect": 0.2,
        "Banked_Turn_Effect": t["m_BankedTurnEffect"],
        "Aerodynamic_Effect": round(0.02 * grow, 4),
        "Auto_Turn_Pitch": 0.5,
        "Auto_Roll_Level": t["m_AutoRollLevel"],
        "Auto_Pitch_Level": t["m_AutoPitchLevel"],
        "Air_Brakes_Effect": 3,
        "Throttle_Change_Speed": t["m_ThrottleChangeSpeed"],
        "Drag_Increase_Factor": LANDING_DRAG_INCREASE,
    }


LANDING_DRAG_INCREASE = 0.05


def wheel_layout(p):
    """(name, position, radius) of each wheel: the mains under the wings (or
    in the floats) and the nose wheel."""
    L, r = p["length"], p["radius"]
    nose = L * 0.5
    main_z = L * 0.08 + 0.1
    if p.get("floats"):
        # Tucked into the floats: on the water the floats carry the aeroplane,
        # and the wheels only just reach below them for a runway.
        bottom = float_bottom(p)
        return [("WheelLeft", (-r * 1.9, bottom + 0.25 + WHEEL_TRAVEL - 0.05, main_z), 0.25),
                ("WheelRight", (r * 1.9, bottom + 0.25 + WHEEL_TRAVEL - 0.05, main_z), 0.25),
                ("WheelNose", (0, bottom + 0.22 + WHEEL_TRAVEL - 0.05, nose - 1.0), 0.22)]
    wheel_r = 0.32 if p["mass"] < 2 else 0.42
    strut = r * 0.9 + 0.35
    return [("WheelLeft", (-r * 1.5, -r * 0.7 - strut, main_z), wheel_r),
            ("WheelRight", (r * 1.5, -r * 0.7 - strut, main_z), wheel_r),
            ("WheelNose", (0, -r * 0.8 - strut * 0.9, nose - 0.9), wheel_r * 0.8)]


WHEEL_TRAVEL = 0.25  # suspensionDistance of every wheel
FLOAT_DEPTH = 0.6    # m, the floats' collider from top to bottom


def float_bottom(p):
    """Height of the floats' underside below the origin (negative)."""
    return -p["radius"] - 1.05 - FLOAT_DEPTH * 0.5


def touchdown_height(p):
    """Height of the origin over flat ground when the main wheels (or the
    floats) just touch it."""
    wheels = max(-pos[1] + radius for _, pos, radius in wheel_layout(p)[:2]) + WHEEL_TRAVEL
    return max(wheels, -float_bottom(p)) if p.get("floats") else wheels


def probe_half_height(p):
    # The probe looks PlaneBody.kProbeMargin (0.1 m) beyond the collider's lower edge.
    return touchdown_height(p) - 0.1


def plane_prefab(p):
    L, r, span, chord = p["length"], p["radius"], p["span"], p["chord"]
    m = p["mass"]
    nose = L * 0.5
    tail = -L * 0.5
    wing_y = {"high": r * 0.9, "low": -r * 0.7, "mid": 0.0}[p["wingPos"]]
    wing_z = L * 0.08
    wing_t = 0.16
    parts = []

    # Fuselage: the collider the rings and balloons see, tagged for them. The
    # aeroplane's own colliders sit on the layer that ray casts pass through,
    # so its ground probe and altimeter see the ground, not the aeroplane.
    parts.append(obj("Body", tag="Player", layer=IGNORE_RAYCAST, components=[
        comp("CapsuleCollider", radius=r, height=L, direction=2),
    ], children=[
        obj("Fuselage", rot=(90, 0, 0), components=[mesh("capsule", p["body"], radius=r, height=L, segments=10, rings=4)]),
        obj("Cowl", pos=(0, 0, nose - r * 0.6), rot=(90, 0, 0),
            components=[mesh("cylinder", p["trim"], radius=r * 1.02, height=r * 1.3, segments=10)]),
        obj("Canopy", pos=(0, r * 0.75, L * 0.12), scale=(r * 0.75, r * 0.6, r * 1.5),
            components=[mesh("sphere", GLASS, transparent=True, radius=1, segments=10, rings=6)]),
        obj("Stripe", pos=(0, 0, -L * 0.2), rot=(90, 0, 0),
            components=[mesh("cylinder", p["trim"], radius=r * 0.93, height=0.5, segments=10)]),
    ]))

    # Wings, with the ailerons hinged at their trailing edge on the outer halves.
    parts.append(obj("Wings", tag="Player", layer=IGNORE_RAYCAST, pos=(0, wing_y, wing_z), components=[
        comp("BoxCollider", size=[span, wing_t * 2, chord]),
        mesh("box", p["wing"], size=[span, wing_t, chord]),
    ], children=[
        obj("TipLeft", pos=(-span * 0.5 + 0.4, 0.001, 0), components=[mesh("box", p["trim"], size=[0.8, wing_t + 0.01, chord])]),
        obj("TipRight", pos=(span * 0.5 - 0.4, 0.001, 0), components=[mesh("box", p["trim"], size=[0.8, wing_t + 0.01, chord])]),
    ]))
    ail = [span * 0.32, 0.1, chord * 0.3]
    trailing = wing_z - chord * 0.5
    parts.append(_surface("AileronLeft", (-span * 0.3, wing_y, trailing), ail, p["trim"]))
    parts.append(_surface("AileronRight", (span * 0.3, wing_y, trailing), ail, p["trim"]))
    if p["wingPos"] == "high":
        for side, label in ((-1, "Left"), (1, "Right")):
            parts.append(obj("Strut" + label, pos=(side * span * 0.17, wing_y * 0.1 - r * 0.3, wing_z), rot=(0, 0, side * -62),
                             components=[mesh("box", DARK, size=[0.08, span * 0.36, 0.12])]))

    # Tail.
    tail_z = tail + 0.55
    surfaces = [
        {"transform": "AileronLeft", "amount": -25, "type": "Aileron"},
        {"transform": "AileronRight", "amount": 25, "type": "Aileron"},
    ]
    if p.get("vtail"):
        for side, label, kind in ((-1, "Left", "RuddervatorNegative"), (1, "Right", "RuddervatorPositive")):
            tilt = side * -40
            parts.append(obj("Tail" + label, pos=(side * 0.55, 0.35, tail_z), rot=(0, 0, tilt),
                             components=[mesh("box", p["body"], size=[1.7, 0.08, 0.9])]))
            parts.append(_surface("Ruddervator" + label, (side * 0.55, 0.35, tail_z - 0.45), [1.6, 0.07, 0.4],
                                  p["trim"], rot=(0, 0, tilt)))
            surfaces.append({"transform": "Ruddervator" + label, "amount": 20, "type": kind})
    else:
        stab_span = span * 0.36
        parts.append(obj("Tailplane", pos=(0, 0.05, tail_z), components=[mesh("box", p["wing"], size=[stab_span, 0.1, 0.9])]))
        parts.append(obj("Fin", pos=(0, r + 0.45, tail_z), components=[mesh("box", p["body"], size=[0.1, 1.3, 1.0])]))
        parts.append(_surface("Elevator", (0, 0.05, tail_z - 0.45), [stab_span * 0.95, 0.08, 0.45], p["trim"]))
        parts.append(_surface("Rudder", (0, r + 0.45, tail_z - 0.5), [0.08, 1.2, 0.45], p["trim"]))
        surfaces.append({"transform": "Elevator", "amount": 20, "type": "Elevator"})
        surfaces.append({"transform": "Rudder", "amount": 20, "type": "Rudder"})

    # Propeller: the blades (hidden at speed) and the blur disc facing back at the camera.
    prop_z = nose + 0.12
    blade = r * 3.6
    parts.append(obj("Propeller", pos=(0, 0, prop_z), components=[
        mesh("box", DARK, size=[0.16, blade, 0.06]),
    ], children=[
        obj("Spinner", pos=(0, 0, 0.12), rot=(90, 0, 0), components=[mesh("cone", p["trim"], radius=r * 0.42, height=0.55, segments=10)]),
    ]))
    parts.append(obj("PropellerBlur", pos=(0, 0, prop_z + 0.02), rot=(-90, 0, 0), components=[
        comp("MeshRenderer", enabled=False, mesh="plane", size=[blade * 1.05, 1, blade * 1.05],
             material={"color": [0.85, 0.85, 0.85, 0.8], "texture": BLUR_TEXTURES[1], "transparent": True}),
    ]))

    # Landing gear: legs that fold away, and the wheels that roll on the ground.
    legs = []
    wheel_r = 0.32 if p["mass"] < 2 else 0.42
    strut = r * 0.9 + 0.35
    main_z = wing_z + 0.1
    if p.get("floats"):
        for side, label in ((-1, "Left"), (1, "Right")):
            fx = side * r * 1.9
            parts.append(obj("Float" + label, tag="Player", layer=IGNORE_RAYCAST, pos=(fx, -r - 1.05, L * 0.05), components=[
                comp("BoxCollider", size=[0.7, FLOAT_DEPTH, L * 0.8]),
            ], children=[
                obj("Hull", rot=(90, 0, 0), components=[mesh("capsule", p["body"], radius=0.35, height=L * 0.85, segments=8, rings=3)]),
                obj("FrontStrut", pos=(-side * r * 0.5, 0.55, L * 0.18), rot=(0, 0, side * 55),
                    components=[mesh("box", DARK, size=[0.08, 1.4, 0.08])]),
                obj("RearStrut", pos=(-side * r * 0.5, 0.55, -L * 0.12), rot=(0, 0, side * 55),
                    components=[mesh("box", DARK, size=[0.08, 1.4, 0.08])]),
            ]))
        # Amphibian wheels in the floats.
        for side, label in ((-1, "Left"), (1, "Right")):
            legs.append(_gear_leg("Gear" + label, (side * r * 1.9, -r - 1.2, main_z), 0.35, 0.25, p["trim"]))
        legs.append(_gear_leg("GearNose", (0, -r * 0.8, nose - 1.0), 0.9, 0.22, p["trim"]))
        wheels = [_wheel(name, pos, radius, m) for name, pos, radius in wheel_layout(p)]
    else:
        for side, label in ((-1, "Left"), (1, "Right")):
            legs.append(_gear_leg("Gear" + label, (side * r * 1.5, -r * 0.7, main_z), strut, wheel_r, p["trim"]))
        legs.append(_gear_leg("GearNose", (0, -r * 0.8, nose - 0.9), strut * 0.9, wheel_r * 0.8, p["trim"]))
        wheels = [_wheel(name, pos, radius, m) for name, pos, radius in wheel_layout(p)]
    parts += legs + wheels

    t = flight_tuning(p)
    components = [
        comp("Rigidbody", mass=p["mass"], drag=p["drag"], angularDrag=p["angularDrag"], isKinematic=True),
        # The ground probe's reach: a slim trigger as tall as the wheels hang
        # below the origin, so the probe reads grounded the moment they touch.
        comp("BoxCollider", isTrigger=True, size=[0.2, round(2 * probe_half_height(p), 3), 0.2]),
        comp("PlaneBody", body="Body"),
        audio("engine_loop", loop=True, play_on_awake=True, volume=0.55),
        comp("AeroplaneController", **t),
        comp("AeroplaneUserControl2Axis", m_Aeroplane="."),
        comp("LandingGear", raiseAtAltitude=40, lowerAtAltitude=40),
        comp("GearAnimator", m_Legs=[leg["name"] for leg in legs], m_RaisedRotation=[-90, 0, 0], m_DegreesPerSecond=120),
        comp("AeroplanePropellerAnimator", m_PropellorModel="Propeller", m_PropellorBlur="PropellerBlur",
             m_PropellorBlurTextures=BLUR_TEXTURES, m_ThrottleBlurStart=0.25, m_ThrottleBlurEnd=0.5, m_MaxRpm=2000),
        comp("AeroplaneControlSurfaceAnimator", m_Smoothing=5, m_ControlSurfaces=surfaces),
    ]
    return obj(p["name"], components=components, children=parts)


def _scorched(colour, share=0.45):
    """The colour darkened towards soot by `share`."""
    c = colour.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    soot = (34, 30, 28)
    return "#%02x%02x%02x" % tuple(int(round(v + (s - v) * share)) for v, s in zip(rgb, soot))


def wreck(index, p):
    """What is left after a crash: the aeroplane's own parts in its colours,
    scorched and broken apart (the fuselage snapped behind the wing, a wing
    torn off, the tail and the propeller thrown clear), a burnt patch on the
    ground, a small fire and a column of smoke. It plays the crash sound as it
    appears. The template waits hidden; the crash shows a copy of it."""
    L, r, span, chord = p["length"], p["radius"], p["span"], p["chord"]
    body, wing, trim = _scorched(p["body"]), _scorched(p["wing"]), _scorched(p["trim"], 0.35)
    front, rear = L * 0.55, L * 0.5
    pieces = [
        obj("Scorch", pos=(0, -r * 0.55, 0), components=[
            mesh("cylinder", [0.1, 0.09, 0.08, 0.7], transparent=True, radius=span * 0.42, height=0.04, segments=18)]),
        # The front of the fuselage, nose down in the ground, with the engine cowl.
        obj("Nose", pos=(0, 0, L * 0.2), rot=(98, 4, 0), children=[
            obj("Skin", components=[mesh("capsule", body, radius=r, height=front, segments=10, rings=4)]),
            obj("Cowl", pos=(0, front * 0.42, 0), components=[
                mesh("cylinder", trim, radius=r * 1.02, height=r * 1.1, segments=10)]),
        ]),
        # The rear half, snapped off and lying at an angle.
        obj("RearFuselage", pos=(0.6, -r * 0.2, -L * 0.38), rot=(84, 24, 8), children=[
            obj("Skin", components=[mesh("capsule", body, radius=r * 0.85, height=rear, segments=10, rings=4)]),
            obj("Stripe", pos=(0, rear * 0.1, 0), components=[
                mesh("cylinder", trim, radius=r * 0.8, height=0.45, segments=10)]),
        ]),
        obj("Fin", pos=(1.3, r * 0.6, -L * 0.72), rot=(-20, 30, 55), components=[
            mesh("box", body, size=[0.1, 1.2, 1.0])]),
        obj("Tailplane", pos=(-1.8, -r * 0.35, -L * 0.55), rot=(6, 62, -10), components=[
            mesh("box", wing, size=[span * 0.34, 0.1, 0.85])]),
        # One wing still on, bent down at the root; the other torn off and flung aside.
        obj("WingLeft", pos=(-span * 0.25, -r * 0.25, L * 0.05), rot=(3, -8, 11), components=[
            mesh("box", wing, size=[span * 0.5, 0.16, chord])], children=[
            obj("Tip", pos=(-span * 0.22, 0.005, 0), components=[mesh("box", trim, size=[0.8, 0.17, chord])]),
        ]),
        obj("WingRight", pos=(span * 0.55, -r * 0.3, -1.2), rot=(-6, -36, -172), components=[
            mesh("box", wing, size=[span * 0.42, 0.16, chord * 0.9])], children=[
            obj("Tip", pos=(span * 0.18, 0.005, 0), components=[mesh("box", trim, size=[0.8, 0.17, chord * 0.9])]),
        ]),
        obj("Propeller", pos=(-1.1, -r * 0.45, L * 0.62), rot=(10, 20, 70), components=[
            mesh("box", DARK, size=[0.16, r * 3.0, 0.06])]),
        obj("Wheel", pos=(2.4, -r * 0.4, L * 0.35), rot=(0, 30, 90), components=[
            mesh("cylinder", "#1b1b1e", radius=0.3, height=0.18, segments=10)]),
    ]
    for i, (x, z, size) in enumerate(((2.6, 1.4, 0.5), (-2.9, -1.9, 0.7), (1.2, -3.4, 0.4), (-0.8, 3.2, 0.35),
                                      (3.4, -1.0, 0.3))):
        pieces.append(obj("Debris%d" % i, pos=(x, -r * 0.45, z), rot=(20 * i, 47 * i, 13 * i),
                          components=[mesh("box", (body, wing, trim, DARK)[i % 4], size=[size, size * 0.25, size * 1.4])]))
    fire = obj("Fire", pos=(0, 0.2, L * 0.3), children=[
        obj("Flame%d" % i, pos=(dx, 0.3 + 0.2 * i, dz), components=[
            mesh("cone", colour, transparent=True, radius=0.55 - 0.1 * i, height=1.4 - 0.25 * i, segments=8)])
        for i, (dx, dz, colour) in enumerate(((0, 0, [1.0, 0.45, 0.1, 0.85]), (0.35, -0.3, [1.0, 0.62, 0.15, 0.8]),
                                              (-0.3, 0.25, [1.0, 0.85, 0.3, 0.75])))
    ])
    smoke = obj("Smoke", pos=(0, 0.5, L * 0.2), components=[
        comp("SmokePlume", period=4.5, rise=15, drift=[4, 0, 2.5], spread=2.5, startScale=0.6, endScale=3.4,
             startAlpha=0.55),
    ], children=[
        obj("Puff%d" % i, components=[
            mesh("sphere", [0.5, 0.49, 0.49, 0.55], transparent=True, radius=1, segments=10, rings=6)])
        for i in range(12)
    ])
    return obj("Wreck%d" % index, active=False, components=[audio("crash", play_on_awake=True, volume=0.9)],
               children=pieces + [fire, smoke])


def textures():
    """Blur discs: a ring of smeared blade traces, faint at state 1, fuller at state 2."""
    size = 64

    def disc(strength, streaks):
        def pixel(x, y):
            dx, dy = (x + 0.5) / size * 2 - 1, (y + 0.5) / size * 2 - 1
            d = math.hypot(dx, dy)
            if d > 1.0:
                return (0, 0, 0, 0)
            angle = math.atan2(dy, dx)
            streak = 0.5 + 0.5 * math.cos(angle * streaks)
            edge = min(1.0, (1.0 - d) * 6.0)
            alpha = strength * (0.45 + 0.55 * streak) * edge * (0.35 + 0.65 * d)
            shade = int(60 + 40 * d)
            return (shade, shade, shade + 6, int(255 * min(alpha, 1.0)))
        return pixel

    return {
        "textures/propeller_blur_1.png": (size, size, disc(0.45, 2)),
        "textures/propeller_blur_2.png": (size, size, disc(0.7, 4)),
    }


def prefabs():
    return {p["file"]: plane_prefab(p) for p in PLANES}
