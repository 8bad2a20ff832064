"""Signal building blocks for content/tools/make-sounds: oscillators, noise,
envelopes, filters, wavetables, a plucked string and a music loop of whole
bars. Every function works on plain lists of floats at RATE samples a second."""

import math

RATE = 22050
NYQUIST = RATE / 2
TAU = 2.0 * math.pi
PEAK = 10.0 ** (-3.0 / 20.0)  # -3 dBFS, leaves headroom for the game's mixer

sin = math.sin
exp = math.exp


# ---------------------------------------------------------------- basics

def samples(seconds):
    return int(round(seconds * RATE))


def silence(seconds):
    return [0.0] * samples(seconds)


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


_NOTE_STEPS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C#5' -> MIDI number (C4 = 60)."""
    step = _NOTE_STEPS[name[0]]
    rest = name[1:]
    while rest and rest[0] in "#b":
        step += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + step


def hz(name):
    return midi_hz(note(name))


def mix(dst, src, at=0, gain=1.0, wrap=False):
    """Adds src into dst starting at sample `at`. With wrap, whatever runs past
    the end re-enters at the start, which is what keeps loops seamless."""
    n = len(dst)
    if wrap:
        for i, v in enumerate(src):
            dst[(at + i) % n] += gain * v
    else:
        end = min(n, at + len(src))
        for i in range(max(0, at), end):
            dst[i] += gain * src[i - at]
    return dst


def scale(x, g):
    return [g * v for v in x]


def normalise(x, peak=PEAK):
    top = max(abs(v) for v in x)
    if top <= 0.0:
        return x
    return scale(x, peak / top)


def remove_dc(x):
    mean = sum(x) / len(x)
    return [v - mean for v in x]


def fade(x, fade_in=0.003, fade_out=0.015):
    """Raised-cosine edges so a clip never starts or stops on a step."""
    x = list(x)
    n = len(x)
    a = min(samples(fade_in), n // 2)
    b = min(samples(fade_out), n // 2)
    for i in range(a):
        x[i] *= 0.5 - 0.5 * math.cos(math.pi * i / a)
    for i in range(b):
        x[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / b)
    return x


def end_fade(x, seconds=0.008):
    """Tapers whatever is still ringing when a voice's buffer runs out; cutting
    it off square would click wherever the voice lands in the mix."""
    n = len(x)
    b = min(samples(seconds), n // 2)
    for i in range(b):
        x[n - 1 - i] *= i / b
    return x


def soft_clip(x, drive):
    norm = math.tanh(drive)
    return [math.tanh(drive * v) / norm for v in x]


# ---------------------------------------------------------------- envelopes

def env_perc(n, attack, decay):
    """Linear attack, then exponential decay with time constant `decay` (s)."""
    a = max(1, samples(attack))
    k = exp(-1.0 / (decay * RATE))
    out = [0.0] * n
    level = 1.0
    for i in range(n):
        if i < a:
            out[i] = i / a
        else:
            out[i] = level
            level *= k
    return out


def env_adsr(n, attack, decay, sustain, release, gate):
    """gate (s) is when release starts; n may run past it to hold the tail."""
    a = max(1, samples(attack))
    d = max(1, samples(decay))
    g = samples(gate)
    r = max(1, samples(release))
    out = [0.0] * n
    held = 0.0
    for i in range(n):
        if i < g:
            if i < a:
                v = i / a
            elif i < a + d:
                v = 1.0 - (1.0 - sustain) * (i - a) / d
            else:
                v = sustain
            held = v
        else:
            t = i - g
            v = held * (1.0 - t / r) if t < r else 0.0
        out[i] = v
    return out


def env_hump(n, peak_at=0.5, power=2.0):
    """Smooth rise to 1 at fraction `peak_at`, then fall back to 0."""
    out = [0.0] * n
    p = max(1, int(n * peak_at))
    for i in range(n):
        if i < p:
            u = i / p
        else:
            u = 1.0 - (i - p) / max(1, n - p)
        out[i] = math.sin(0.5 * math.pi * u) ** power
    return out


def multiply(x, e):
    return [a * b for a, b in zip(x, e)]


# ---------------------------------------------------------------- sources

def noise(rng, n):
    return [rng.uniform(-1.0, 1.0) for _ in range(n)]


def sweep(n, f0, f1, shape="exp"):
    """Per-sample frequency ramp from f0 to f1 over n samples."""
    out = [0.0] * n
    for i in range(n):
        u = i / max(1, n - 1)
        out[i] = f0 * (f1 / f0) ** u if shape == "exp" else f0 + (f1 - f0) * u
    return out


def osc(freqs, wave_fn=sin, phase=0.0):
    """Oscillator driven by a per-sample frequency list."""
    out = [0.0] * len(freqs)
    p = phase
    for i, f in enumerate(freqs):
        out[i] = wave_fn(p)
        p += TAU * f / RATE
    return out


def tone(freq, n, phase=0.0):
    w = TAU * freq / RATE
    return [sin(phase + w * i) for i in range(n)]


def partials(freq, dur, modes, attack=0.001):
    """Sum of decaying sine partials: modes is [(ratio, amplitude, decay_s)].
    Partials above Nyquist are dropped rather than aliased."""
    n = samples(dur)
    out = [0.0] * n
    for ratio, amp, decay in modes:
        f = freq * ratio
        if f >= NYQUIST * 0.92:
            continue
        w = TAU * f / RATE
        k = exp(-1.0 / (decay * RATE))
        level = amp
        for i in range(n):
            out[i] += level * sin(w * i)
            level *= k
    a = max(1, samples(attack))
    for i in range(min(a, n)):
        out[i] *= i / a
    return end_fade(out)


def fm(freq, amp_env, ratio, index, index_decay, vibrato=0.0, vib_rate=5.5, vib_delay=0.15):
    """Two-operator FM: the modulator index decays from index[0] towards
    index[1], which gives the bright-then-mellow attack of struck tones."""
    n = len(amp_env)
    out = [0.0] * n
    pc = 0.0
    pm = 0.0
    i0, i1 = index
    k = exp(-1.0 / (index_decay * RATE))
    extra = i0 - i1
    vd = samples(vib_delay)
    for i in range(n):
        f = freq
        if vibrato and i > vd:
            depth = vibrato * min(1.0, (i - vd) / (0.2 * RATE))
            f = freq * (1.0 + depth * sin(TAU * vib_rate * i / RATE))
        out[i] = amp_env[i] * sin(pc + (i1 + extra) * sin(pm))
        extra *= k
        pc += TAU * f / RATE
        pm += TAU * f * ratio / RATE
    return out


class Table:
    """One band-limited cycle of a harmonic spectrum, read with linear
    interpolation; far cheaper than summing partials per sample."""
    SIZE = 4096

    def __init__(self, amps):
        self.amps = amps
        size = self.SIZE
        data = [0.0] * (size + 1)
        for h, a in enumerate(amps, start=1):
            if a:
                w = TAU * h / size
                for i in range(size):
                    data[i] += a * sin(w * i)
        top = max(abs(v) for v in data) or 1.0
        self.data = [v / top for v in data]
        self.data[size] = self.data[0]

    def play(self, freq, amp_env, detune=0.0, phase=0.0):
        # Drop to the fundamental's share if the upper harmonics would alias.
        if freq * len(self.amps) >= NYQUIST * 0.92:
            return [e * sin(phase * TAU + TAU * freq * i / RATE)
                    for i, e in enumerate(amp_env)]
        data = self.data
        size = self.SIZE
        step = freq * (1.0 + detune) * size / RATE
        pos = phase * size
        out = [0.0] * len(amp_env)
        for i, e in enumerate(amp_env):
            j = int(pos)
            frac = pos - j
            out[i] = e * (data[j] + (data[j + 1] - data[j]) * frac)
            pos += step
            if pos >= size:
                pos -= size
        return out


def pluck(rng, freq, dur, damping=0.996, brightness=0.5):
    """Karplus-Strong string: a noise burst circulating through a delay line
    with an averaging filter."""
    n = samples(dur)
    period = max(2, int(round(RATE / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    # Pre-smooth the excitation; a darker burst reads as a softer pick.
    for _ in range(int(brightness * 4)):
        line = [0.5 * (line[i] + line[i - 1]) for i in range(period)]
    out = [0.0] * n
    idx = 0
    for i in range(n):
        cur = line[idx]
        nxt = line[(idx + 1) % period]
        out[i] = cur
        line[idx] = damping * 0.5 * (cur + nxt)
        idx = (idx + 1) % period
    return end_fade(remove_dc(out), 0.03)


# ---------------------------------------------------------------- filters

def svf(x, cutoff, q=0.707, mode="low"):
    """Trapezoidal state-variable filter. cutoff is a number or a per-sample
    list (Hz); mode is low, band or high."""
    n = len(x)
    varying = isinstance(cutoff, list)
    k = 1.0 / q
    ic1 = ic2 = 0.0
    out = [0.0] * n

    def coeffs(fc):
        fc = min(max(fc, 10.0), NYQUIST * 0.95)
        g = math.tan(math.pi * fc / RATE)
        a1 = 1.0 / (1.0 + g * (g + k))
        a2 = g * a1
        return a1, a2, g * a2

    a1, a2, a3 = coeffs(cutoff if not varying else cutoff[0])
    for i in range(n):
        if varying:
            a1, a2, a3 = coeffs(cutoff[i])
        v0 = x[i]
        v3 = v0 - ic2
        v1 = a1 * ic1 + a2 * v3
        v2 = ic2 + a2 * ic1 + a3 * v3
        ic1 = 2.0 * v1 - ic1
        ic2 = 2.0 * v2 - ic2
        if mode == "low":
            out[i] = v2
        elif mode == "band":
            out[i] = v1
        else:
            out[i] = v0 - k * v1 - v2
    return out


def svf_loop(x, cutoff, q=0.707, mode="low"):
    """Filters a loop as if it had been playing forever: run it twice and keep
    the second lap, so the filter state at the seam matches both sides."""
    n = len(x)
    c2 = cutoff + cutoff if isinstance(cutoff, list) else cutoff
    return svf(x + x, c2, q, mode)[n:]


def highpass1(x, fc):
    a = exp(-TAU * fc / RATE)
    out = [0.0] * len(x)
    prev_x = prev_y = 0.0
    for i, v in enumerate(x):
        prev_y = a * (prev_y + v - prev_x)
        prev_x = v
        out[i] = prev_y
    return out


# ---------------------------------------------------------------- sequencing

class Loop:
    """A music loop of whole bars. Notes are placed in beats and their tails
    wrap round to the start, so the last bar flows into the first."""

    def __init__(self, bpm, bars, beats_per_bar=4):
        # Round the sixteenth to whole samples so every bar is the same length.
        self.sixteenth = int(round(RATE * 60.0 / bpm / 4.0))
        self.beat = self.sixteenth * 4
        self.length = self.beat * beats_per_bar * bars
        self.beat_s = self.beat / RATE
        self.tracks = {}

    def track(self, name):
        if name not in self.tracks:
            self.tracks[name] = [0.0] * self.length
        return self.tracks[name]

    def at(self, beat):
        return int(round(beat * self.beat))

    def put(self, name, clip, beat, gain=1.0):
        mix(self.track(name), clip, self.at(beat), gain, wrap=True)

    def echo(self, name, delay_beats, feedback, taps=4):
        src = self.tracks[name]
        out = list(src)
        d = self.at(delay_beats)
        n = self.length
        g = 1.0
        for k in range(1, taps + 1):
            g *= feedback
            shift = d * k
            for i, v in enumerate(src):
                out[(i + shift) % n] += g * v
        self.tracks[name] = out

    def render(self, levels, drive=1.3):
        out = [0.0] * self.length
        for name, gain in levels.items():
            mix(out, self.tracks[name], 0, gain)
        out = remove_dc(out)
        return normalise(soft_clip(normalise(out, 1.0), drive))
