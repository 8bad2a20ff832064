"""Sprites of the in-flight tutorial and the control-scheme windows: arrows
for the stick's directions, a ring round the controls, the stick and a tilted phone as pictures of the
two schemes, and the phone tipped and turned for the tilt steps. Each is
white (or the given colours) with a soft dark rim, drawn from a few shapes by
their distance fields, so the edges are smooth at any size."""

import math

SIZE = 128  # pixels per side


def segment_distance(px, py, a, b):
    """How far the point is from the segment a-b."""
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


# Shapes in a box 0..1, x right, y down. Each returns a signed distance
# (negative inside).
def stroke(points, width):
    segs = list(zip(points, points[1:]))
    return lambda x, y: min(segment_distance(x, y, a, b) for a, b in segs) - width * 0.5


def disc(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width * 0.5


def box(cx, cy, hw, hh, radius=0.0, angle=0.0):
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        u, v = x - cx, y - cy
        u, v = c * u + s * v, -s * u + c * v
        qx, qy = abs(u) - hw + radius, abs(v) - hh + radius
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius
    return d


def frame(cx, cy, hw, hh, radius, width, angle=0.0):
    inner = box(cx, cy, hw, hh, radius, angle)
    return lambda x, y: abs(inner(x, y)) - width * 0.5


def triangle(a, b, c):
    pts = [a, b, c]

    def d(x, y):
        edge = min(segment_distance(x, y, pts[i], pts[(i + 1) % 3]) for i in range(3))
        inside = True
        for i in range(3):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % 3]
            cross = (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)
            area = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])
            if cross * area < 0:
                inside = False
        return -edge if inside else edge
    return d


def arc(cx, cy, r, a0, a1, steps=18):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def head(tip, direction, size):
    """An arrowhead at `tip` pointing along `direction` (degrees, 0 right, 90 down)."""
    a = math.radians(direction)
    back = (tip[0] - size * math.cos(a), tip[1] - size * math.sin(a))
    side = (-math.sin(a) * size * 0.75, math.cos(a) * size * 0.75)
    return triangle(tip, (back[0] + side[0], back[1] + side[1]), (back[0] - side[0], back[1] - side[1]))


def draw(layers, size=SIZE):
    """layers: [(shape, (r, g, b, a))] painted in order over a clear ground,
    each with a dark rim so it reads on any colour."""
    aa = 1.0 / size
    rim = 0.03

    def pixel(px, py):
        x, y = (px + 0.5) / size, (py + 0.5) / size
        r = g = b = a = 0.0
        for shape, colour in layers:
            d = shape(x, y)
            edge = max(0.0, min(1.0, (rim - d) / aa + 0.5))
            fill = max(0.0, min(1.0, -d / aa + 0.5))
            for cover, (cr, cg, cb, ca) in ((edge * 0.5, (20, 24, 34, 255)), (fill, colour)):
                k = cover * ca / 255.0
                r, g, b = r + (cr - r) * k, g + (cg - g) * k, b + (cb - b) * k
                a = a + (1 - a) * k
        return (int(round(r)), int(round(g)), int(round(b)), int(round(255 * a)))
    return pixel


WHITE = (255, 255, 255, 255)
GOLD = (255, 207, 48, 255)
SOFT = (255, 255, 255, 110)


def arrow(direction):
    """A bold arrow pointing right (0), down (90), left (180) or up (270)."""
    a = math.radians(direction)
    tail = (0.5 - 0.34 * math.cos(a), 0.5 - 0.34 * math.sin(a))
    tip = (0.5 + 0.4 * math.cos(a), 0.5 + 0.4 * math.sin(a))
    neck = (0.5 + 0.05 * math.cos(a), 0.5 + 0.05 * math.sin(a))
    return [(stroke([tail, neck], 0.17), GOLD), (head(tip, direction, 0.36), GOLD)]


def stick_picture():
    return [(disc(0.5, 0.5, 0.42), SOFT), (ring(0.5, 0.5, 0.42, 0.04), WHITE), (disc(0.5, 0.5, 0.2), WHITE)]


def phone(angle=0.0, cx=0.5, cy=0.52, hw=0.3, hh=0.19):
    return [(box(cx, cy, hw, hh, 0.05, angle), (60, 70, 90, 255)),
            (frame(cx, cy, hw, hh, 0.05, 0.035, angle), WHITE),
            (box(cx, cy, hw - 0.06, hh - 0.045, 0.01, angle), (120, 190, 255, 255))]


def tilt_picture():
    turn = arc(0.5, 0.52, 0.42, 200, 250)
    return phone(-14) + [(stroke(turn, 0.05), GOLD), (head(turn[-1], 340, 0.13), GOLD)]


def tilt_toward():
    """The phone seen from the side-on top: its top edge coming towards the player."""
    tip = arc(0.5, 0.95, 0.55, 235, 295)
    return [(box(0.5, 0.62, 0.3, 0.09, 0.04), (60, 70, 90, 255)),
            (frame(0.5, 0.62, 0.3, 0.09, 0.04, 0.03), WHITE),
            (stroke(tip, 0.05), GOLD), (head(tip[0], 120, 0.13), GOLD)]


def tilt_away():
    """The same view with its top edge going away from the player."""
    tip = arc(0.5, 0.95, 0.55, 235, 295)
    return [(box(0.5, 0.62, 0.3, 0.09, 0.04), (60, 70, 90, 255)),
            (frame(0.5, 0.62, 0.3, 0.09, 0.04, 0.03), WHITE),
            (stroke(tip, 0.05), GOLD), (head(tip[-1], 60, 0.13), GOLD)]


def tilt_turn():
    turn = arc(0.5, 0.52, 0.43, 205, 330)
    return phone(12) + [(stroke(turn, 0.05), GOLD), (head(turn[-1], 60, 0.13), GOLD)]


def highlight_ring():
    """A bright ring drawn round whichever controls are shown there."""
    return [(ring(0.5, 0.5, 0.42, 0.07), GOLD)]


SPRITES = {
    "highlight_ring": highlight_ring(),
    "arrow_up": arrow(270),
    "arrow_down": arrow(90),
    "arrow_right": arrow(0),
    "stick_picture": stick_picture(),
    "tilt_picture": tilt_picture(),
    "tilt_toward": tilt_toward(),
    "tilt_away": tilt_away(),
    "tilt_turn": tilt_turn(),
}


def path(name):
    return "sprites/%s.png" % name


def textures():
    return {path(name): (SIZE, SIZE, draw(layers)) for name, layers in SPRITES.items()}
