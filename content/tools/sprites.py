"""Interface sprites drawn here: the countdown figures of the revive and
double-reward offers, each a bold white numeral on a clear ground with a soft
dark rim, so it reads on any panel colour."""

import math

from hint_sprites import segment_distance

FIGURE_SIZE = 160  # pixels per side
COUNTDOWN = [5, 4, 3, 2, 1]  # in the order the offers show them

# Each numeral as strokes in a box 0..1 (x right, y down); arcs are sampled
# into polylines below.
def _arc(cx, cy, rx, ry, a0, a1, steps=14):
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


NUMERALS = {
    1: [[(0.32, 0.28), (0.55, 0.12), (0.55, 0.88)], [(0.34, 0.88), (0.76, 0.88)]],
    2: [_arc(0.5, 0.33, 0.24, 0.21, 195, 375) + [(0.26, 0.88)], [(0.26, 0.88), (0.78, 0.88)]],
    3: [_arc(0.5, 0.31, 0.23, 0.19, 200, 450), _arc(0.5, 0.68, 0.26, 0.2, 270, 520)],
    4: [[(0.66, 0.88), (0.66, 0.12), (0.22, 0.66), (0.82, 0.66)]],
    5: [[(0.74, 0.12), (0.32, 0.12), (0.28, 0.46)], _arc(0.49, 0.64, 0.27, 0.24, 215, 500)],
}


def _numeral(strokes, size):
    segments = [(line[i], line[i + 1]) for line in strokes for i in range(len(line) - 1)]
    ink = 0.075   # half the stroke width, in box units
    rim = 0.035   # the dark rim round it
    # The numeral sits in the middle 80% of the sprite.
    margin = 0.1

    def pixel(x, y):
        u = ((x + 0.5) / size - margin) / (1 - 2 * margin)
        v = ((y + 0.5) / size - margin) / (1 - 2 * margin)
        d = min(segment_distance(u, v, a, b) for a, b in segments)
        aa = 1.0 / (size * (1 - 2 * margin))  # one pixel, in box units
        fill = max(0.0, min(1.0, (ink - d) / aa + 0.5))
        edge = max(0.0, min(1.0, (ink + rim - d) / aa + 0.5))
        alpha = max(fill, edge * 0.55)
        shade = int(round(40 + 215 * (fill / max(alpha, 1e-6)))) if alpha > 0 else 0
        return (shade, shade, shade, int(round(255 * alpha)))

    return pixel


def countdown_path(n):
    return "sprites/countdown_%d.png" % n


def textures():
    return {countdown_path(n): (FIGURE_SIZE, FIGURE_SIZE, _numeral(NUMERALS[n], FIGURE_SIZE)) for n in COUNTDOWN}
