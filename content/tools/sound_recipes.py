"""The recipes of every clip Propwash plays, built from the blocks in
sound_signal; CLIPS names each one with its seed."""

import math

from sound_signal import *  # noqa: F401,F403  oscillators, envelopes, filters, Loop


# ---------------------------------------------------------------- interface

def button_click(rng):
    n = samples(0.1)
    body = multiply(osc(sweep(n, 1500.0, 700.0)), env_perc(n, 0.0005, 0.007))
    knock = multiply(tone(380.0, n), env_perc(n, 0.001, 0.012))
    tick = multiply(svf(noise(rng, n), 3000.0, 1.0, "band"), env_perc(n, 0.0002, 0.002))
    out = mix(mix(scale(body, 0.6), knock, 0, 0.5), tick, 0, 0.6)
    return svf(out, 5000.0)  # keep it soft: no sizzle above 5 kHz


def level_fail(rng):
    """Sad-trombone descent: four falling semitones, each 'wah'-ed through a
    lowpass, the last one held with a sagging vibrato."""
    saw = Table([1.0 / h for h in range(1, 13)])
    out = silence(1.5)
    steps = [("G4", 0.00, 0.30), ("F#4", 0.30, 0.30), ("F4", 0.60, 0.32), ("E4", 0.92, 0.56)]
    for i, (name, start, length) in enumerate(steps):
        last = i == len(steps) - 1
        n = samples(length)
        env = env_adsr(n, 0.025, 0.08, 0.8, 0.06 if not last else 0.25,
                       length - (0.06 if not last else 0.25))
        f0 = hz(name)
        freqs = [0.0] * n
        for j in range(n):
            t = j / RATE
            f = f0
            if last:
                f *= 1.0 - 0.03 * (j / n) + 0.012 * sin(TAU * 5.0 * t) * min(1.0, t / 0.15)
            freqs[j] = f
        # Table.play takes one frequency; a per-sample pitch needs the oscillator.
        data = saw.data
        pos = 0.0
        body = [0.0] * n
        for j in range(n):
            k = int(pos)
            body[j] = env[j] * (data[k] + (data[k + 1] - data[k]) * (pos - k))
            pos += freqs[j] * Table.SIZE / RATE
            while pos >= Table.SIZE:
                pos -= Table.SIZE
        # The mute opens and closes over each note: that is the 'wah'.
        wah = [f0 * (1.0 + 5.0 * math.sin(math.pi * j / n) ** 2) for j in range(n)]
        mix(out, svf(body, wah, 3.0), samples(start))
    return out


def brass(freq, dur, gate, table):
    n = samples(dur)
    env = env_adsr(n, 0.02, 0.1, 0.75, 0.12, gate)
    body = table.play(freq, env)
    cutoff = [freq * (1.5 + 7.0 * e) for e in env]
    return svf(body, cutoff, 0.9)


def level_complete(rng):
    """Brass fanfare: a quick rising pickup into a held major chord, with a bell
    on the top note."""
    saw = Table([1.0 / h for h in range(1, 11)])
    out = silence(1.5)
    pickup = [("G4", 0.00), ("C5", 0.10), ("E5", 0.20), ("G5", 0.30)]
    for name, start in pickup:
        mix(out, brass(hz(name), 0.22, 0.08, saw), samples(start), 0.7)
    for name in ("C5", "E5", "G5", "C6"):
        mix(out, brass(hz(name), 1.05, 0.8, saw), samples(0.44), 0.55)
    bell = partials(hz("C6"), 1.0, [(1, 1.0, 0.4), (2.0, 0.5, 0.25), (3.0, 0.25, 0.15), (4.2, 0.15, 0.08)])
    mix(out, bell, samples(0.44), 0.5)
    return out


def dialog_box(rng):
    n = samples(0.35)
    pop_n = samples(0.16)
    pop = end_fade(multiply(osc(sweep(pop_n, 260.0, 900.0)), env_perc(pop_n, 0.004, 0.05)), 0.03)
    air = svf(noise(rng, n), sweep(n, 500.0, 4500.0), 1.2, "band")
    air = multiply(air, env_hump(n, 0.45))
    out = scale(air, 0.35)
    return mix(out, pop, 0, 0.9)


def stamp(rng):
    n = samples(0.45)
    boom = multiply(osc(sweep(samples(0.15), 150.0, 48.0) + [48.0] * (n - samples(0.15))),
                    env_perc(n, 0.001, 0.11))
    thump = multiply(svf(noise(rng, n), 500.0), env_perc(n, 0.0005, 0.03))
    slap = multiply(svf(noise(rng, n), 1800.0, 1.5, "band"), env_perc(n, 0.0002, 0.006))
    out = mix(mix(scale(boom, 1.0), thump, 0, 1.6), slap, 0, 0.5)
    return soft_clip(normalise(out, 1.0), 1.8)


def whoosh(rng):
    n = samples(0.7)
    shape = env_hump(n, 0.55, 1.5)
    cutoff = [300.0 * (14.0 ** e) for e in shape]  # 300 Hz up to ~4 kHz and back
    air = svf(noise(rng, n), cutoff, 1.4, "band")
    body = svf(noise(rng, n), 350.0)
    return multiply(mix(air, body, 0, 0.6), shape)


METAL = [(1.0, 1.0), (1.41, 0.7), (2.23, 0.55), (2.93, 0.45), (3.67, 0.3), (4.53, 0.2)]


def weapon_unlock(rng):
    """Metallic shimmer rising an octave and a half, tremolo speeding up as it
    climbs, landing on a bright ping."""
    n = samples(1.1)
    rise = samples(0.75)
    base = sweep(rise, 420.0, 1260.0) + [1260.0] * (n - rise)
    out = [0.0] * n
    for ratio, amp in METAL:
        if 1260.0 * ratio >= NYQUIST * 0.9:
            continue
        out = mix(out, osc([f * ratio for f in base], phase=ratio), 0, amp)
    env = [0.0] * n
    trem_phase = 0.0
    for i in range(n):
        t = i / RATE
        level = min(1.0, t / 0.12) * (1.0 if t < 0.78 else exp(-(t - 0.78) / 0.09))
        trem_phase += TAU * (10.0 + 16.0 * min(1.0, t / 0.75)) / RATE
        env[i] = level * (0.7 + 0.3 * sin(trem_phase))
    out = multiply(out, env)
    sparkle = multiply(svf(noise(rng, n), sweep(n, 2500.0, 7000.0), 3.0, "band"), env)
    ping = partials(1260.0 * 2, 0.35, [(1.0, 1.0, 0.12), (1.41, 0.5, 0.08), (2.23, 0.3, 0.05)])
    mix(out, sparkle, 0, 0.8)
    return mix(out, ping, samples(0.74), 2.0)


def weapon_equip(rng):
    """Two-stage mechanical clack: a light latch click, then the heavier seat."""
    n = samples(0.35)
    out = [0.0] * n
    latch = partials(1.0, 0.06, [(2300.0, 1.0, 0.008), (3700.0, 0.7, 0.005)])
    latch_noise = multiply(highpass1(noise(rng, samples(0.06)), 2000.0), env_perc(samples(0.06), 0.0002, 0.003))
    mix(out, latch, 0, 0.5)
    mix(out, latch_noise, 0, 0.6)
    seat_at = samples(0.085)
    seat = partials(1.0, 0.25, [(180.0, 1.0, 0.03), (850.0, 0.8, 0.025), (1370.0, 0.6, 0.018), (2650.0, 0.35, 0.012)])
    crack = multiply(svf(noise(rng, samples(0.25)), 3000.0), env_perc(samples(0.25), 0.0003, 0.008))
    mix(out, seat, seat_at, 0.9)
    mix(out, crack, seat_at, 1.2)
    return soft_clip(normalise(out, 1.0), 1.5)


def celesta(freq, dur):
    return partials(freq, dur, [(1.0, 1.0, 0.45), (2.0, 0.35, 0.2), (3.0, 0.12, 0.1), (4.0, 0.1, 0.05)],
                    attack=0.002)


def chapter_unlock(rng):
    """A waterfall of pentatonic chimes tumbling down two octaves, settling on a
    ringing open chord."""
    out = silence(1.5)
    cascade = ["C7", "A6", "G6", "E6", "D6", "C6", "A5", "G5", "E5", "D5", "C5"]
    for i, name in enumerate(cascade):
        start = 0.055 * i
        mix(out, celesta(hz(name), 1.5 - start), samples(start), 0.55 + 0.03 * i)
    settle = samples(0.62)
    for name, g in (("C4", 0.6), ("G4", 0.5), ("E5", 0.45), ("C6", 0.3)):
        chime = partials(hz(name), 0.88, [(1.0, 1.0, 0.5), (2.0, 0.4, 0.3), (2.76, 0.2, 0.15), (5.4, 0.08, 0.06)],
                         attack=0.004)
        mix(out, chime, settle, g)
    n = len(out)
    shimmer = svf(noise(rng, n), 6000.0, 4.0, "band")
    shimmer = multiply(shimmer, [min(1.0, i / (0.2 * RATE)) * exp(-i / (0.5 * RATE)) for i in range(n)])
    return mix(out, shimmer, 0, 0.25)


def coin_add(rng):
    """The two-step coin: a short B5 then a ringing E6, squarish and bright."""
    square = [(1.0, 1.0), (3.0, 0.3), (5.0, 0.15)]
    out = silence(0.35)
    first = partials(hz("B5"), 0.07, [(r, a, 0.05) for r, a in square], attack=0.001)
    second = partials(hz("E6"), 0.29, [(r, a, 0.09 / r ** 0.3) for r, a in square], attack=0.001)
    mix(out, fade(first, 0.001, 0.01), 0, 0.8)
    return mix(out, second, samples(0.06), 1.0)


def cash_add(rng):
    """Register drawer clunk followed by the striker ringing the bell twice."""
    out = silence(0.75)
    clunk = partials(1.0, 0.12, [(160.0, 1.0, 0.03), (420.0, 0.6, 0.02), (1100.0, 0.3, 0.01)])
    rattle = multiply(svf(noise(rng, samples(0.12)), 1500.0, 0.8, "band"), env_perc(samples(0.12), 0.001, 0.02))
    mix(out, clunk, 0, 0.8)
    mix(out, rattle, 0, 0.7)
    modes = [(1.0, 1.0, 0.35), (2.0, 0.45, 0.18), (2.76, 0.35, 0.12), (4.07, 0.2, 0.07)]
    for start, g in ((0.06, 0.8), (0.15, 1.0)):
        mix(out, partials(hz("G6"), 0.6, modes), samples(start), g)
    return out


def ep_note(freq, dur, gate, bright=1.6):
    """Electric-piano-ish FM tone: ratio 1, index falling after the strike."""
    n = samples(dur)
    env = multiply(env_adsr(n, 0.004, 0.5, 0.35, 0.15, gate), env_perc(n, 0.0, 1.2))
    return fm(freq, env, 1.0, (bright, 0.25), 0.25)


def welcome_back(rng):
    """Friendly 'ding-dong' rising a fourth."""
    out = silence(1.1)
    for name, start, g in (("E5", 0.0, 0.85), ("A5", 0.22, 1.0)):
        n = samples(1.1 - start)
        env = env_perc(n, 0.003, 0.4)
        voice = fm(hz(name), env, 1.0, (1.4, 0.15), 0.12)
        glow = partials(hz(name) * 2.0, n / RATE, [(1.0, 0.18, 0.25)])
        mix(out, voice, samples(start), g)
        mix(out, glow, samples(start), g)
    return out


# ---------------------------------------------------------------- world

def engine_loop(rng):
    """Propeller engine drone, exactly 2 s. Every component repeats a whole
    number of times in the loop (30 Hz firing, 0.5 Hz wander), and the noise
    rumble is filtered circularly, so the end meets the start."""
    n = samples(2.0)
    f0 = 30.0
    out = [0.0] * n
    for h in range(1, 41):
        amp = rng.uniform(0.6, 1.0) / h ** 0.9
        if h in (2, 4):  # blade-pass harmonics of a two-blade prop
            amp *= 1.8
        phase = rng.uniform(0.0, TAU)
        w = TAU * f0 * h / RATE
        wander = 0.08 * h
        for i in range(n):
            out[i] += amp * sin(w * i + phase + wander * sin(TAU * 0.5 * i / RATE))
    rumble = svf_loop(noise(rng, n), 160.0, 0.8)
    chop = [0.5 + 0.5 * sin(TAU * 60.0 * i / RATE) for i in range(n)]  # blade slap
    rumble = multiply(rumble, chop)
    top = max(abs(v) for v in out)
    rtop = max(abs(v) for v in rumble)
    out = mix(scale(out, 1.0 / top), rumble, 0, 0.7 / rtop)
    swell = [1.0 + 0.06 * sin(TAU * 1.5 * i / RATE) for i in range(n)]
    out = svf_loop(multiply(out, swell), 1400.0, 0.707)
    return remove_dc(out)


def ring_ding(rng):
    """Bright bell; the slightly detuned prime beats against itself for a live
    shimmer."""
    f = hz("D6")
    out = partials(f, 1.2, [(1.0, 1.0, 0.6), (1.004, 0.6, 0.6), (2.0, 0.6, 0.35),
                            (2.76, 0.4, 0.25), (5.4, 0.15, 0.1)], attack=0.0015)
    n = len(out)
    strike = multiply(highpass1(noise(rng, n), 3000.0), env_perc(n, 0.0002, 0.004))
    return mix(out, strike, 0, 0.4)


def balloon_pop(rng):
    n = samples(0.3)
    burst = multiply(svf(noise(rng, n), 1600.0, 0.6, "band"), env_perc(n, 0.0004, 0.022))
    snap = multiply(highpass1(noise(rng, n), 4000.0), env_perc(n, 0.0002, 0.004))
    thump = multiply(tone(95.0, n), env_perc(n, 0.001, 0.03))
    flap = multiply(svf(noise(rng, n), 500.0, 3.0, "band"), env_perc(n, 0.005, 0.06))
    out = mix(mix(mix(burst, snap, 0, 0.8), thump, 0, 0.9), flap, 0, 0.6)
    return soft_clip(normalise(out, 1.0), 2.5)


def star_pickup(rng):
    """Fast rising FM-bell arpeggio with a dusting of tiny high sparkles."""
    out = silence(0.7)
    for i, name in enumerate(("G5", "C6", "E6", "G6", "C7")):
        start = 0.045 * i
        n = samples(0.7 - start)
        env = env_perc(n, 0.002, 0.16 + 0.04 * i)
        # Ratio 1.4 keeps the bell's inharmonic edge while its sidebands stay
        # under Nyquist even on C7.
        mix(out, fm(hz(name), env, 1.4, (1.3, 0.1), 0.04), samples(start), 0.5 + 0.1 * i)
    for _ in range(14):
        start = rng.uniform(0.05, 0.55)
        f = rng.uniform(3500.0, 7500.0)
        ping = partials(f, 0.08, [(1.0, 1.0, 0.015)])
        mix(out, ping, samples(start), rng.uniform(0.1, 0.3))
    return out


def crash(rng):
    """Low boom, a roar of darkening noise, metal crunch and debris crackle."""
    n = samples(1.5)
    bn = samples(0.5)
    boom = multiply(osc(sweep(bn, 85.0, 30.0) + [30.0] * (n - bn)), env_perc(n, 0.002, 0.35))
    roar_cut = [200.0 + 5000.0 * exp(-i / (0.25 * RATE)) for i in range(n)]
    roar = multiply(svf(noise(rng, n), roar_cut, 0.8), env_perc(n, 0.002, 0.32))
    out = mix(scale(boom, 1.0), roar, 0, 1.3)
    for at in (0.0, 0.11):
        modes = [(rng.uniform(300.0, 2200.0), rng.uniform(0.3, 1.0), rng.uniform(0.04, 0.12)) for _ in range(6)]
        mix(out, partials(1.0, 0.4, modes), samples(at), 0.35)
    crackle = [0.0] * n
    t = 0.02
    while t < 1.2:
        i = samples(t)
        burst = multiply(highpass1(noise(rng, samples(0.01)), 1500.0), env_perc(samples(0.01), 0.0002, 0.0015))
        mix(crackle, burst, i, rng.uniform(0.3, 1.0) * exp(-t / 0.4))
        t += rng.expovariate(60.0)
    mix(out, crackle, 0, 0.8)
    return soft_clip(normalise(out, 1.0), 2.0)


def firework_burst(rng, dur, distance):
    """One shell: a thump, then crackle thinning out. Distance darkens and
    softens it."""
    n = samples(dur)
    out = [0.0] * n
    tn = samples(0.3)
    thump = end_fade(multiply(osc(sweep(tn, 110.0, 45.0)), env_perc(tn, 0.001, 0.12)), 0.05)
    blast = end_fade(multiply(svf(noise(rng, tn), 900.0 - 400.0 * distance), env_perc(tn, 0.001, 0.06)), 0.05)
    mix(out, thump, 0, 0.9)
    mix(out, blast, 0, 1.1)
    t = 0.1
    end = dur - 0.05
    while t < end:
        rate = 40.0 + 100.0 * exp(-(t - 0.1) / 0.3)  # crackles thin out as sparks burn away
        burst_n = samples(0.004)
        crack = multiply(highpass1(noise(rng, burst_n), 1200.0 - 600.0 * distance),
                         env_perc(burst_n, 0.0001, 0.0008))
        level = rng.uniform(0.25, 1.0) * exp(-(t - 0.1) / 0.35)
        mix(out, crack, samples(t), level)
        t += rng.expovariate(rate)
    return end_fade(svf(out, 9000.0 - 5000.0 * distance), 0.03)


def fireworks(rng):
    out = silence(2.5)
    wn = samples(0.32)
    whistle = multiply(osc(sweep(wn, 1300.0, 2600.0)), env_hump(wn, 0.7, 1.0))
    mix(out, whistle, samples(0.02), 0.12)
    for at, dist, g in ((0.35, 0.0, 1.0), (1.0, 0.5, 0.75), (1.55, 0.25, 0.85)):
        mix(out, firework_burst(rng, 0.9, dist), samples(at), g)
    return out


def splash(rng):
    """Impact spray over a body of churned water, then rising-pitch bubbles."""
    n = samples(1.0)
    spray_cut = [700.0 + 6000.0 * exp(-i / (0.12 * RATE)) for i in range(n)]
    spray = multiply(svf(noise(rng, n), spray_cut, 0.7), env_perc(n, 0.006, 0.18))
    churn = multiply(svf(noise(rng, n), 450.0, 1.2, "band"), env_hump(n, 0.15, 1.0))
    churn = multiply(churn, [exp(-i / (0.35 * RATE)) for i in range(n)])
    out = mix(scale(spray, 1.0), churn, 0, 1.2)
    for _ in range(16):
        start = rng.uniform(0.08, 0.75)
        f = rng.uniform(450.0, 1300.0)
        bn = samples(0.05)
        bubble = end_fade(multiply(osc(sweep(bn, f, f * 1.7)), env_perc(bn, 0.002, 0.015)))
        mix(out, bubble, samples(start), rng.uniform(0.15, 0.35) * (1.0 - start))
    return out


def wind_loop(rng):
    """Soft wind, exactly 3 s. Gusts are sums of sines with whole cycles per
    loop and the filters run circularly, so it loops without a seam."""
    n = samples(3.0)
    gust = [0.0] * n
    for i in range(n):
        t = i / RATE
        gust[i] = (0.6 * sin(TAU * t / 3.0) + 0.3 * sin(TAU * 2.0 * t / 3.0 + 1.3)
                   + 0.15 * sin(TAU * 4.0 * t / 3.0 + 0.4))
    cutoff = [550.0 * 2.0 ** (1.1 * g) for g in gust]
    howl = svf_loop(noise(rng, n), cutoff, 2.5, "band")
    howl = svf_loop(howl, [c * 1.6 for c in cutoff], 0.707)  # take the hiss off: soft, not sandy
    body = svf_loop(noise(rng, n), 300.0, 0.707)
    level = [0.65 + 0.35 * g for g in gust]
    out = mix(multiply(howl, level), body, 0, 0.2)
    return remove_dc(out)


def packet_drop(rng):
    """Release latch clunk, then the falling whistle of the packet."""
    out = silence(1.2)
    latch = multiply(highpass1(noise(rng, samples(0.02)), 2500.0), env_perc(samples(0.02), 0.0002, 0.002))
    clunk = partials(1.0, 0.2, [(220.0, 1.0, 0.04), (530.0, 0.7, 0.025), (1200.0, 0.35, 0.015)])
    thud = multiply(svf(noise(rng, samples(0.2)), 700.0), env_perc(samples(0.2), 0.001, 0.012))
    mix(out, latch, 0, 0.6)
    mix(out, clunk, samples(0.01), 0.9)
    mix(out, thud, samples(0.01), 0.9)
    start = samples(0.14)
    wn = len(out) - start
    freqs = sweep(wn, 1700.0, 750.0)
    freqs = [f * (1.0 + 0.01 * sin(TAU * 6.0 * i / RATE)) for i, f in enumerate(freqs)]
    shape = [min(1.0, i / (0.12 * RATE)) * min(1.0, (wn - i) / (0.2 * RATE)) for i in range(wn)]
    whistle = multiply(osc(freqs), shape)
    breath = svf(svf(noise(rng, wn), freqs, 12.0, "band"), 3000.0)
    breath = multiply(breath, shape)
    mix(out, whistle, start, 0.22)
    return mix(out, breath, start, 0.3)


def tick(rng):
    """Woodblock tick: higher, drier and more pitched than the button click."""
    out = partials(2100.0, 0.12, [(1.0, 1.0, 0.012), (2.76, 0.45, 0.006), (0.52, 0.35, 0.01)], attack=0.0003)
    n = len(out)
    click = multiply(highpass1(noise(rng, n), 3000.0), env_perc(n, 0.0001, 0.0012))
    return mix(out, click, 0, 0.5)


def rescue(rng):
    """Hopeful plucked jingle climbing to the octave over a warm chord."""
    out = silence(1.5)
    tune = [("C5", 0.00), ("D5", 0.12), ("E5", 0.24), ("G5", 0.36), ("E5", 0.54), ("G5", 0.66), ("C6", 0.80)]
    for name, start in tune:
        mix(out, pluck(rng, hz(name), 1.5 - start, 0.997, 0.5), samples(start), 0.6)
    glock = partials(hz("C7"), 0.7, [(1.0, 1.0, 0.3), (2.76, 0.3, 0.1)])
    mix(out, glock, samples(0.80), 0.3)
    warm = Table([1.0, 0.4, 0.15, 0.06])
    for name in ("F3", "A3", "C4"):
        n = samples(0.8)
        mix(out, warm.play(hz(name), env_adsr(n, 0.08, 0.2, 0.7, 0.25, 0.55)), 0, 0.12)
    for name in ("C3", "G3", "E4"):
        n = samples(0.7)
        mix(out, warm.play(hz(name), env_adsr(n, 0.05, 0.2, 0.7, 0.35, 0.35)), samples(0.8), 0.14)
    return out


# ---------------------------------------------------------------- music

def reminder_buzz(rng):
    """Two quick bright bleeps rising a fifth: the objective reminder's nudge."""
    out = silence(0.42)
    for name, start in (("A5", 0.0), ("E6", 0.15)):
        mix(out, partials(hz(name), 0.24, [(1.0, 1.0, 0.07), (2.0, 0.35, 0.04), (3.0, 0.12, 0.03)], attack=0.002),
            samples(start), 0.7)
    return out


def kick(dur=0.35, f0=120.0, f1=45.0, decay=0.12):
    n = samples(dur)
    sn = samples(0.08)
    body = osc(sweep(sn, f0, f1) + [f1] * (n - sn))
    return end_fade(multiply(body, env_perc(n, 0.001, decay)), 0.03)


def snare(rng):
    n = samples(0.22)
    rattle = multiply(highpass1(noise(rng, n), 1200.0), env_perc(n, 0.001, 0.05))
    body = multiply(tone(190.0, n), env_perc(n, 0.001, 0.04))
    return end_fade(mix(scale(rattle, 0.8), body, 0, 0.6), 0.02)


def hat(rng, decay=0.018, dur=0.08):
    n = samples(dur)
    return multiply(highpass1(svf(noise(rng, n), 9000.0), 6000.0), env_perc(n, 0.0005, decay))


def shaker(rng):
    n = samples(0.1)
    return multiply(svf(noise(rng, n), 5500.0, 1.0, "band"), env_hump(n, 0.3, 2.0))


def music_main_menu(rng):
    """Relaxed C major at 100 bpm: I-vi-IV-V twice, warm pad, root-and-fifth
    bass, plucked arpeggio, electric-piano tune with a dotted-eighth echo and
    a brushed shaker."""
    song = Loop(100, 8)
    chords = [
        ("C2", ["C4", "E4", "G4"], "G2"),
        ("A1", ["A3", "C4", "E4"], "E2"),
        ("F2", ["A3", "C4", "F4"], "C3"),
        ("G2", ["B3", "D4", "G4"], "D3"),
    ] * 2
    pad = Table([1.0, 0.45, 0.22, 0.12, 0.06, 0.03])
    bass = Table([1.0, 0.5, 0.2, 0.08])
    bar_s = 4 * song.beat_s
    for bar, (root, triad, fifth) in enumerate(chords):
        b0 = bar * 4
        for name in triad:
            n = samples(bar_s + 0.6)
            env = env_adsr(n, 0.35, 0.5, 0.8, 0.6, bar_s)
            for detune, ph in ((-0.003, 0.0), (0.003, 0.37)):
                song.put("pad", pad.play(hz(name), env, detune, ph), b0)
        for beat, name, length in ((0, root, 1.5), (1.5, root, 0.5), (2, fifth, 1.0), (3, root, 1.0)):
            secs = length * song.beat_s
            n = samples(secs + 0.15)
            env = multiply(env_adsr(n, 0.006, 0.2, 0.6, 0.1, secs * 0.9), env_perc(n, 0.0, 1.0))
            song.put("bass", bass.play(hz(name), env), b0 + beat)
        # Gentle plucked arpeggio in eighths, up the triad and back.
        order = [0, 1, 2, 1, 0, 1, 2, 1]
        for k, idx in enumerate(order):
            f = hz(triad[idx]) * 2.0
            song.put("arp", pluck(rng, f, 0.5, 0.994, 0.9), b0 + 0.5 * k, 0.7 if k % 2 else 1.0)
        song.put("kick", kick(0.4, 90.0, 45.0, 0.14), b0)
        song.put("kick", kick(0.4, 90.0, 45.0, 0.14), b0 + 2, 0.7)
        for k in range(8):
            song.put("shaker", shaker(rng), b0 + 0.5 * k, 1.0 if k % 2 else 0.45)
    melody = [
        ("E5", 0, 1), ("G5", 1, 1), ("C6", 2, 1.5), ("B5", 3.5, 0.5),
        ("A5", 4, 2), ("E5", 6, 1), ("G5", 7, 1),
        ("F5", 8, 1), ("A5", 9, 1), ("C6", 10, 1), ("A5", 11, 1),
        ("G5", 12, 3), ("D5", 15, 1),
        ("E5", 16, 0.5), ("F5", 16.5, 0.5), ("G5", 17, 1), ("C6", 18, 1), ("G5", 19, 1),
        ("A5", 20, 1.5), ("G5", 21.5, 0.5), ("E5", 22, 2),
        ("F5", 24, 1), ("E5", 25, 1), ("D5", 26, 1), ("C5", 27, 1),
        ("D5", 28, 1.5), ("E5", 29.5, 0.5), ("D5", 30, 2),
    ]
    for name, beat, length in melody:
        secs = length * song.beat_s
        song.put("melody", ep_note(hz(name), secs + 0.4, secs * 0.95, 1.8), beat)
    song.echo("melody", 0.75, 0.3, 3)
    return song.render({"pad": 0.13, "bass": 0.45, "arp": 0.12, "kick": 0.35,
                        "shaker": 0.05, "melody": 0.32})


def lead_note(freq, dur, gate):
    n = samples(dur)
    env = env_adsr(n, 0.012, 0.15, 0.7, 0.08, gate)
    return fm(freq, env, 2.0, (2.4, 1.1), 0.12, vibrato=0.005, vib_rate=5.8, vib_delay=0.18)


def music_gameplay(rng):
    """Driving D minor at 130 bpm: i-VI-III-VII twice, then a lift through
    iv-VI-VII-V back to the top. Pumping octave bass, off-beat chord stabs,
    full kit, and an FM brass lead."""
    song = Loop(130, 12)
    section = [
        ("D2", ["D4", "F4", "A4"]),
        ("Bb1", ["D4", "F4", "Bb4"]),
        ("F2", ["C4", "F4", "A4"]),
        ("C2", ["C4", "E4", "G4"]),
    ]
    chords = section * 2 + [
        ("G2", ["D4", "G4", "Bb4"]),
        ("Bb1", ["D4", "F4", "Bb4"]),
        ("C2", ["C4", "E4", "G4"]),
        ("A1", ["C#4", "E4", "A4"]),
    ]
    bass = Table([1.0, 0.6, 0.35, 0.2, 0.1, 0.05])
    stab = Table([1.0 / h for h in range(1, 9)])
    pad = Table([1.0, 0.35, 0.15, 0.07])
    bar_s = 4 * song.beat_s
    eighth = song.beat_s / 2
    for bar, (root, triad) in enumerate(chords):
        b0 = bar * 4
        rf = hz(root)
        for k in range(8):
            f = rf * (2.0 if k % 2 else 1.0)
            n = samples(eighth * 0.95 + 0.05)
            env = env_adsr(n, 0.004, 0.08, 0.55, 0.04, eighth * 0.85)
            song.put("bass", bass.play(f, env), b0 + 0.5 * k, 1.0 if k % 4 == 0 else 0.8)
        # 3+3+2 syncopation on eighths: stabs on 1, the and-of-2, and 4.
        for pos in (0.0, 1.5, 3.0):
            n = samples(0.22)
            env = env_adsr(n, 0.003, 0.06, 0.4, 0.08, 0.12)
            for name in triad:
                song.put("stab", stab.play(hz(name) * 2.0, env), b0 + pos)
        for name in triad:
            n = samples(bar_s + 0.4)
            env = env_adsr(n, 0.15, 0.3, 0.8, 0.4, bar_s)
            song.put("pad", pad.play(hz(name), env), b0)
        for beat in (0, 1.5, 2, 3.5 if bar % 2 else 2.75):
            song.put("kick", kick(), b0 + beat, 1.0 if beat in (0, 2) else 0.6)
        for beat in (1, 3):
            song.put("snare", snare(rng), b0 + beat)
        for k in range(8):
            song.put("hat", hat(rng), b0 + 0.5 * k, 0.6 if k % 2 == 0 else 1.0)
    # Snare roll into the loop point.
    for k in range(4):
        song.put("snare", snare(rng), 47 + 0.25 * k, 0.35 + 0.15 * k)
    melody = [
        ("A4", 0, 0.5), ("D5", 0.5, 0.5), ("F5", 1, 1), ("E5", 2, 0.5), ("D5", 2.5, 0.5), ("A5", 3, 1),
        ("F5", 4, 1.5), ("G5", 5.5, 0.5), ("F5", 6, 1), ("D5", 7, 1),
        ("C5", 8, 0.5), ("F5", 8.5, 0.5), ("A5", 9, 1), ("G5", 10, 0.5), ("F5", 10.5, 0.5), ("C6", 11, 1),
        ("G5", 12, 2), ("E5", 14, 1), ("C5", 15, 1),
        ("D5", 16, 0.5), ("F5", 16.5, 0.5), ("A5", 17, 1.5), ("G5", 18.5, 0.5), ("F5", 19, 1),
        ("D6", 20, 1.5), ("C6", 21.5, 0.5), ("Bb5", 22, 1), ("F5", 23, 1),
        ("A5", 24, 1), ("C6", 25, 1), ("A5", 26, 0.5), ("G5", 26.5, 0.5), ("F5", 27, 1),
        ("E5", 28, 1.5), ("F5", 29.5, 0.5), ("G5", 30, 2),
        ("Bb5", 32, 1), ("A5", 33, 0.5), ("G5", 33.5, 0.5), ("D5", 34, 1), ("G5", 35, 1),
        ("F5", 36, 1), ("D5", 37, 1), ("Bb4", 38, 1), ("D5", 39, 1),
        ("E5", 40, 1), ("G5", 41, 1), ("C6", 42, 1), ("G5", 43, 1),
        ("C#6", 44, 1.5), ("A5", 45.5, 0.5), ("E5", 46, 1), ("C#5", 47, 1),
    ]
    for name, beat, length in melody:
        secs = length * song.beat_s
        song.put("lead", lead_note(hz(name), secs + 0.12, secs * 0.9), beat)
    song.echo("lead", 0.75, 0.22, 2)
    return song.render({"bass": 0.42, "stab": 0.07, "pad": 0.07, "kick": 0.5,
                        "snare": 0.3, "hat": 0.07, "lead": 0.27}, drive=1.5)


# ---------------------------------------------------------------- the clips

# name -> (builder, seed, is_loop). Loops are left unfaded: their edges already
# join, and a fade would put a dip at the seam.
CLIPS = [
    ("button_click", button_click, 101, False),
    ("level_fail", level_fail, 102, False),
    ("level_complete", level_complete, 103, False),
    ("dialog_box", dialog_box, 104, False),
    ("stamp", stamp, 105, False),
    ("whoosh", whoosh, 106, False),
    ("weapon_unlock", weapon_unlock, 107, False),
    ("weapon_equip", weapon_equip, 108, False),
    ("chapter_unlock", chapter_unlock, 109, False),
    ("coin_add", coin_add, 110, False),
    ("cash_add", cash_add, 111, False),
    ("welcome_back", welcome_back, 112, False),
    ("music_main_menu", music_main_menu, 201, True),
    ("music_gameplay", music_gameplay, 202, True),
    ("engine_loop", engine_loop, 301, True),
    ("ring_ding", ring_ding, 302, False),
    ("balloon_pop", balloon_pop, 303, False),
    ("star_pickup", star_pickup, 304, False),
    ("crash", crash, 305, False),
    ("fireworks", fireworks, 306, False),
    ("splash", splash, 307, False),
    ("wind_loop", wind_loop, 308, True),
    ("packet_drop", packet_drop, 309, False),
    ("tick", tick, 310, False),
    ("rescue", rescue, 311, False),
    ("reminder_buzz", reminder_buzz, 312, False),
]
