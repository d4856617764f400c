#!/usr/bin/env python3
"""Synthesizes every sound of the game (the 17 SoundType clips) with the standard library.

    python3 tools/sound/synth.py [--out DIR] [--wav-music] [--check]

Writes DIR/<Name>.wav (mono, 44100 Hz, 16-bit; DIR defaults to resources/Sound). The two
music loops BGM1 and BGM2 (a minute each, in sections) are written as OGG Vorbis through
ffmpeg when it can encode Vorbis (much smaller), otherwise, or with --wav-music, as WAV.
Every clip is levelled (see LEVELS): scaled to a loudness, the RMS of its loudest 100 ms,
and held under a peak. --check prints duration, peak and RMS of every clip and the step
across each music loop's seam, and fails on clipping or a length out of range
(tools/sound/clipstats.py prints the same figures for any folder of clips).
Output is deterministic: every random source is seeded.
"""
import argparse
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

SR = 44100
TAU = 2 * math.pi
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_OUT = os.path.normpath(os.path.join(HERE, "..", "..", "resources", "Sound"))


# ---------------------------------------------------------------------------
# building blocks

def n2f(midi):
    return 440.0 * 2 ** ((midi - 69) / 12.0)


NOTE = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def note(name):
    """'C5', 'F#4', 'Bb3' -> MIDI number."""
    base = NOTE[name[0]]
    i = 1
    if name[i] == "#":
        base += 1
        i += 1
    elif name[i] == "b":
        base -= 1
        i += 1
    return 12 * (int(name[i:]) + 1) + base


def silence(seconds):
    return [0.0] * int(round(seconds * SR))


def mix_into(buf, src, start, gain=1.0, wrap=False):
    n = len(buf)
    for i, v in enumerate(src):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * gain


def env_adsr(n, a, d, s, r, hold=None):
    """Envelope of n samples: attack a, decay d to level s, release r (seconds)."""
    a, d, r = int(a * SR), int(d * SR), int(r * SR)
    out = [0.0] * n
    rel_start = max(0, n - r) if hold is None else int(hold * SR)
    for i in range(n):
        if i < a:
            v = i / max(1, a)
        elif i < a + d:
            v = 1 - (1 - s) * (i - a) / max(1, d)
        else:
            v = s
        if i >= rel_start:
            v *= max(0.0, 1 - (i - rel_start) / max(1, n - rel_start))
        out[i] = v
    return out


def env_exp(n, decay, attack=0.002):
    a = max(1, int(attack * SR))
    return [(i / a if i < a else 1.0) * math.exp(-(i / SR) / decay) for i in range(n)]


def osc(kind, freqs, duty=0.5, phase=0.0):
    """One oscillator following a frequency per sample."""
    out = []
    ph = phase
    for fq in freqs:
        ph = (ph + fq / SR) % 1.0
        if kind == "sine":
            v = math.sin(TAU * ph)
        elif kind == "square":
            v = 1.0 if ph < duty else -1.0
        elif kind == "tri":
            v = 4 * abs(ph - 0.5) - 1
        elif kind == "saw":
            v = 2 * ph - 1
        else:
            raise ValueError(kind)
        out.append(v)
    return out


def glide(f0, f1, n, curve=1.0):
    """Frequencies sliding from f0 to f1 over n samples (exponential in pitch)."""
    if n <= 1:
        return [f0] * n
    return [f0 * (f1 / f0) ** ((i / (n - 1)) ** curve) for i in range(n)]


def vibrato(freqs, rate=5.5, depth=0.01, delay=0.0):
    out = []
    for i, fq in enumerate(freqs):
        t = i / SR
        k = min(1.0, max(0.0, (t - delay) / 0.1)) if delay else 1.0
        out.append(fq * (1 + depth * k * math.sin(TAU * rate * t)))
    return out


def noise(n, seed):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) for _ in range(n)]


def lowpass(x, cutoff):
    """One-pole low-pass; cutoff may be a number or a per-sample list."""
    out = []
    y = 0.0
    for i, v in enumerate(x):
        c = cutoff[i] if isinstance(cutoff, list) else cutoff
        a = 1 - math.exp(-TAU * c / SR)
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    lp = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, lp)]


class Resonator:
    """Two-pole band-pass (RBJ, constant peak gain) whose centre can move per block."""

    def __init__(self):
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.set(1000, 100)

    def set(self, fc, bw):
        w = TAU * fc / SR
        q = max(0.5, fc / bw)
        alpha = math.sin(w) / (2 * q)
        a0 = 1 + alpha
        self.b0, self.b2 = alpha / a0, -alpha / a0
        self.a1, self.a2 = -2 * math.cos(w) / a0, (1 - alpha) / a0

    def step(self, x):
        y = self.b0 * x + self.b2 * self.x2 - self.a1 * self.y1 - self.a2 * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def bandpass(x, fcs, bw):
    """Band-pass with a centre per sample (updated every 32 samples)."""
    r = Resonator()
    out = []
    for i, v in enumerate(x):
        if i % 32 == 0:
            fc = fcs[i] if isinstance(fcs, list) else fcs
            r.set(fc, bw)
        out.append(r.step(v))
    return out


def scale(x, g):
    return [v * g for v in x]


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def add(*sigs):
    n = max(len(s) for s in sigs)
    out = [0.0] * n
    for s in sigs:
        for i, v in enumerate(s):
            out[i] += v
    return out


def concat(*sigs):
    out = []
    for s in sigs:
        out += s
    return out


def window_rms(x, seconds=0.1, rate=SR):
    """RMS of the loudest window: how loud a clip sounds, whatever its length or tail."""
    w = max(1, min(len(x), int(seconds * rate)))
    acc = sum(v * v for v in x[:w])
    best = acc
    for i in range(w, len(x)):
        acc += x[i] * x[i] - x[i - w] * x[i - w]
        best = max(best, acc)
    return math.sqrt(max(0.0, best) / w)


def level(x, rms_db, peak_max):
    """Scales x so that its loudest 100 ms reach rms_db dBFS, its peak staying under peak_max."""
    r = window_rms(x)
    m = max(abs(v) for v in x) or 1.0
    g = (10 ** (rms_db / 20)) / r if r > 0 else 1.0
    g = min(g, peak_max / m)
    return [v * g for v in x]


def normalize(x, peak):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def fade_out(x, seconds):
    n = min(len(x), int(seconds * SR))
    for i in range(n):
        x[len(x) - n + i] *= 1 - i / n
    return x


# ---------------------------------------------------------------------------
# a formant voice for the greetings and complaints

VOWELS = {  # F1, F2, F3 of an adult male voice
    "a": (730, 1090, 2440), "o": (570, 840, 2410), "u": (300, 870, 2240),
    "e": (530, 1840, 2480), "i": (300, 2200, 2950), "ah": (650, 1250, 2500),
}


def voice(syllables, size=1.0, breath=0.1, seed=1, buzz="saw"):
    """Sung syllables: each is (vowel_from, vowel_to, seconds, pitch_from, pitch_to, h).

    size scales the formants (1 man, ~1.2 woman/child); h adds a breathy onset."""
    out = []
    rnd = random.Random(seed)
    for k, (v0, v1, dur, p0, p1, h) in enumerate(syllables):
        n = int(dur * SR)
        f0 = vibrato(glide(p0, p1, n), rate=5.0 + rnd.random(), depth=0.012)
        src = osc(buzz, f0)
        src = lowpass(src, 3200)
        noi = noise(n, seed * 31 + k)
        form0, form1 = VOWELS[v0], VOWELS[v1]
        res = [Resonator() for _ in range(3)]
        gains = (1.0, 0.55, 0.25)
        bws = (90, 110, 160)
        envl = env_adsr(n, 0.025, 0.05, 0.85, min(0.08, dur * 0.4))
        hn = int(h * SR)
        for i in range(n):
            if i % 32 == 0:
                t = min(1.0, i / max(1, n - 1))
                t = t * t * (3 - 2 * t)
                for j in range(3):
                    res[j].set((form0[j] + (form1[j] - form0[j]) * t) * size, bws[j] * size)
            voiced = 1.0 if i >= hn else (i / max(1, hn)) ** 2
            x = src[i] * voiced + noi[i] * (breath + (0.6 if i < hn else 0.0))
            y = sum(g * r.step(x) for g, r in zip(gains, res))
            out.append(y * envl[i])
    return normalize(out, 1.0)


# ---------------------------------------------------------------------------
# effects

def blip(freq0, freq1, dur, kind="square", duty=0.5, decay=None):
    n = int(dur * SR)
    sig = osc(kind, glide(freq0, freq1, n), duty)
    e = env_exp(n, decay) if decay else env_adsr(n, 0.002, 0.02, 0.7, dur * 0.5)
    return mul(sig, e)


def sfx_btn_click():
    a = blip(1400, 900, 0.1, "square", 0.25, decay=0.018)
    b = mul(highpass(noise(int(0.012 * SR), 2), 2000), env_exp(int(0.012 * SR), 0.003))
    return normalize(lowpass(add(a, scale(b, 0.5)), 6000), 0.6)


def sfx_get_coin():
    a = blip(n2f(note("B5")), n2f(note("B5")), 0.07, "square", 0.25, decay=0.2)
    b = blip(n2f(note("E6")), n2f(note("E6")), 0.32, "square", 0.25, decay=0.12)
    sparkle = mul(osc("sine", [n2f(note("E7"))] * int(0.32 * SR)), env_exp(int(0.32 * SR), 0.06))
    return normalize(lowpass(concat(a, add(b, scale(sparkle, 0.25))), 7000), 0.6)


def sfx_attack_swing():
    n = int(0.3 * SR)
    centre = [500 + 2300 * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    w = bandpass(noise(n, 5), centre, 700)
    e = [math.sin(math.pi * min(1.0, i / n)) ** 1.5 for i in range(n)]
    return normalize(mul(w, e), 0.75)


def sfx_attack_hit():
    n = int(0.4 * SR)
    thump = mul(osc("sine", glide(160, 42, n, 0.5)), env_exp(n, 0.09))
    crunch = mul(lowpass(noise(n, 9), 1800), env_exp(n, 0.06))
    out = add(scale(thump, 1.0), scale(crunch, 0.7))
    rnd = random.Random(3)
    for k in range(4):   # small stones rattling
        start = int((0.05 + 0.06 * k + rnd.uniform(0, 0.03)) * SR)
        m = int(0.03 * SR)
        tick = mul(bandpass(noise(m, 40 + k), 2500 + 600 * k, 600), env_exp(m, 0.008))
        mix_into(out, tick, start, 0.5 * (1 - k * 0.2))
    return normalize(out, 0.9)


def _ring(freqs, dur, decay, seed=0):
    n = int(dur * SR)
    out = [0.0] * n
    for k, fq in enumerate(freqs):
        s = mul(osc("sine", [fq] * n, phase=0.13 * k), env_exp(n, decay / (1 + 0.4 * k)))
        mix_into(out, s, 0, 1.0 / (1 + k * 0.5))
    return out


def sfx_use_weapon():
    n = int(0.18 * SR)
    swish = mul(bandpass(noise(n, 12), glide(1500, 5000, n), 1200), env_adsr(n, 0.12, 0.02, 1.0, 0.04))
    ring = _ring([1320, 1985, 2790, 3510], 0.55, 0.25)
    out = concat(scale(swish, 0.7), ring)
    return normalize(fade_out(out, 0.1), 0.8)


def sfx_use_food():
    out = silence(0.55)
    for k, t in enumerate((0.0, 0.13)):   # two munches
        m = int(0.09 * SR)
        munch = add(mul(lowpass(noise(m, 20 + k), 900), env_exp(m, 0.03)),
                    scale(mul(osc("tri", glide(220, 130, m)), env_exp(m, 0.04)), 0.7))
        mix_into(out, munch, int(t * SR), 0.9)
    for k, nn in enumerate(("C6", "E6", "G6")):   # happy little arpeggio
        b = blip(n2f(note(nn)), n2f(note(nn)), 0.16, "square", 0.25, decay=0.07)
        mix_into(out, b, int((0.27 + 0.07 * k) * SR), 0.45)
    return normalize(fade_out(lowpass(out, 6000), 0.05), 0.8)


def sfx_drink():
    out = silence(0.62)
    for k, (t, f0, f1) in enumerate(((0.0, 280, 620), (0.17, 260, 580), (0.34, 300, 700))):
        m = int(0.13 * SR)
        b = mul(osc("sine", glide(f0, f1, m, 0.6)), env_adsr(m, 0.005, 0.04, 0.6, 0.05))
        mix_into(out, b, int(t * SR), 1.0)
    return normalize(fade_out(out, 0.05), 0.75)


def _voice_clip(parts, tail=None, peak=0.85):
    out = concat(*parts)
    if tail:
        out = add(out, tail)
    return normalize(fade_out(out, 0.04), peak)


def sfx_weapon_hi():
    # the blacksmith: a deep "hey-ho!" and a ting on the anvil
    v = voice([("e", "i", 0.22, 118, 140, 0.05), ("o", "u", 0.32, 132, 104, 0.05)], size=0.95, seed=3)
    ting = _ring([2093, 3140, 4190], 0.5, 0.18)
    out = silence(0.82)
    mix_into(out, v, 0, 0.9)
    mix_into(out, ting, int(0.56 * SR), 0.35)
    return normalize(fade_out(out, 0.06), 0.85)


def sfx_weapon_hit():
    # "oof!" with a clang of the dropped hammer
    v = voice([("u", "a", 0.28, 150, 92, 0.04)], size=0.95, seed=4)
    clang = _ring([620, 1470, 2330], 0.4, 0.12)
    out = silence(0.5)
    mix_into(out, v, 0, 0.9)
    mix_into(out, clang, int(0.04 * SR), 0.3)
    return normalize(fade_out(out, 0.05), 0.85)


def sfx_food_hi():
    # the baker: a jolly "hel-lo-o!" rising
    v = voice([("e", "e", 0.14, 190, 200, 0.04), ("o", "o", 0.16, 240, 250, 0.0), ("o", "u", 0.3, 300, 280, 0.0)],
              size=1.1, seed=5)
    return _voice_clip([v], peak=0.85)


def sfx_food_hit():
    # "ow!" squeaked, falling
    v = voice([("a", "u", 0.3, 330, 180, 0.02)], size=1.12, seed=6)
    return _voice_clip([v, silence(0.05)], peak=0.85)


def sfx_king_hi():
    # the king: a short brass fanfare under a regal "ah-hah!"
    out = silence(0.95)
    for k, (nn, t, d) in enumerate((("G3", 0.0, 0.14), ("C4", 0.15, 0.14), ("E4", 0.3, 0.14), ("G4", 0.45, 0.45))):
        m = int(d * SR)
        tone = lowpass(osc("saw", vibrato([n2f(note(nn))] * m, 5.5, 0.006, 0.08)), 1800)
        mix_into(out, mul(tone, env_adsr(m, 0.02, 0.05, 0.8, 0.06)), int(t * SR), 0.5)
    v = voice([("a", "a", 0.2, 110, 120, 0.06), ("a", "ah", 0.38, 150, 112, 0.05)], size=0.9, seed=7)
    mix_into(out, v, int(0.3 * SR), 0.8)
    return normalize(fade_out(out, 0.08), 0.85)


def sfx_king_hit():
    # an outraged "oh-oh!" and the crown's little bell
    v = voice([("o", "o", 0.16, 130, 170, 0.03), ("o", "u", 0.26, 190, 110, 0.0)], size=0.9, seed=8)
    bell = _ring([2637, 3951, 5274], 0.4, 0.12)
    out = silence(0.6)
    mix_into(out, v, 0, 0.9)
    mix_into(out, bell, int(0.03 * SR), 0.25)
    return normalize(fade_out(out, 0.05), 0.85)


def _chime(notes, step, dur, peak=0.3):
    out = silence(step * len(notes) + dur)
    for k, nn in enumerate(notes):
        mix_into(out, _ring([n2f(note(nn)), 2 * n2f(note(nn))], dur, 0.15), int(k * step * SR), 1.0)
    return scale(normalize(out, 1.0), peak)


def sfx_princess_hi():
    v = voice([("i", "i", 0.26, 440, 520, 0.04)], size=1.25, seed=9)
    out = add(scale(v, 0.85), concat(silence(0.12), _chime(["E6", "G#6", "B6"], 0.06, 0.3)))
    return normalize(fade_out(out, 0.05), 0.8)


def sfx_princess_hi2():
    v = voice([("e", "e", 0.14, 480, 500, 0.03), ("o", "u", 0.26, 560, 470, 0.0)], size=1.25, seed=10)
    out = add(scale(v, 0.85), concat(silence(0.2), _chime(["B6", "G#6"], 0.08, 0.3)))
    return normalize(fade_out(out, 0.05), 0.8)


# ---------------------------------------------------------------------------
# music: rendered into a circular buffer so notes ringing past the end wrap to the start,
# which makes the loop seamless.

class Song:
    def __init__(self, bpm, beats):
        self.beat = 60.0 / bpm
        self.n = int(round(beats * self.beat * SR))
        self.buf = [0.0] * self.n

    def at(self, beat):
        return int(round(beat * self.beat * SR)) % self.n

    def put(self, sig, beat, gain):
        mix_into(self.buf, sig, self.at(beat), gain, wrap=True)


def inst_lead(midi, beats, song, kind="square", duty=0.25, bright=3500):
    d = beats * song.beat
    n = int((d + 0.08) * SR)
    fr = vibrato([n2f(midi)] * n, 5.5, 0.007, 0.12)
    s = lowpass(osc(kind, fr, duty), bright)
    return mul(s, env_adsr(n, 0.008, 0.08, 0.6, 0.08, hold=d * 0.92))


def inst_bass(midi, beats, song):
    d = beats * song.beat
    n = int((d + 0.03) * SR)
    s = lowpass(osc("tri", [n2f(midi)] * n), 1200)
    return mul(s, env_adsr(n, 0.004, 0.05, 0.8, 0.03, hold=d * 0.85))


def inst_pluck(midi, song, decay=0.12, duty=0.125):
    n = int(0.3 * SR)
    s = lowpass(osc("square", [n2f(midi)] * n, duty), 2500)
    return mul(s, env_exp(n, decay))


def drum_kick():
    n = int(0.16 * SR)
    return mul(osc("sine", glide(140, 45, n, 0.4)), env_exp(n, 0.05))


def drum_snare(seed):
    n = int(0.16 * SR)
    return add(scale(mul(bandpass(noise(n, seed), 1800, 1600), env_exp(n, 0.05)), 1.4),
               scale(mul(osc("tri", glide(200, 160, n)), env_exp(n, 0.03)), 0.5))


def drum_hat(seed):
    n = int(0.05 * SR)
    return mul(highpass(noise(n, seed), 6000), env_exp(n, 0.012))


def melody(song, line, start, inst, gain, transpose=0):
    b = start
    for nn, beats in line:
        if nn:
            song.put(inst(note(nn) + transpose, beats, song), b, gain)
        b += beats
    return b


CHORDS = {  # root, third, fifth as note names in octave 3-4
    "C": ("C3", "E4", "G4", "C5"), "Am": ("A2", "C4", "E4", "A4"), "F": ("F2", "F4", "A4", "C5"),
    "G": ("G2", "G4", "B4", "D5"), "Em": ("E3", "E4", "G4", "B4"), "Dm": ("D3", "D4", "F4", "A4"),
    "D": ("D3", "D4", "F#4", "A4"),
}


def ornament(line):
    """The same tune with a passing note before every other long note: a variation for repeats."""
    out = []
    for k, (nn, beats) in enumerate(line):
        if nn and beats >= 1 and k % 2 == 1 and k > 0 and line[k - 1][0]:
            prev = note(line[k - 1][0])
            mid = (prev + note(nn)) // 2
            names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
            out.append((names[mid % 12] + str(mid // 12 - 1), 0.5))
            out.append((nn, beats - 0.5))
        else:
            out.append((nn, beats))
    return out


def menu_section(song, bar0, prog, lead, lead_gain, pluck_pattern, bell=False):
    """Eight bars of the menu tune: lead, bass on beats 1 and 3, plucked chord arpeggios."""
    if lead:
        melody(song, lead, bar0 * 4, lambda m, b, s: inst_lead(m, b, s, "tri", bright=4000), lead_gain)
        melody(song, lead, bar0 * 4, lambda m, b, s: inst_lead(m, b, s, "square", 0.125, 2200), lead_gain * 0.22)
        if bell:
            melody(song, lead, bar0 * 4, lambda m, b, s: inst_pluck(m + 12, s, 0.25, 0.5), lead_gain * 0.25)
    for bar, ch in enumerate(prog):
        root, a, b, c = CHORDS[ch]
        at = (bar0 + bar) * 4
        for k in (0, 2):
            song.put(inst_bass(note(root), 1.8, song), at + k, 0.5)
        for k, idx in enumerate(pluck_pattern):
            song.put(inst_pluck(note((a, b, c)[idx]), song, 0.1), at + k * 0.5, 0.14)


def music_menu():
    """BGM1: a gentle tune in C at 140 BPM, no drums; 36 bars (62 s) in five sections:
    A, A with passing notes and a bell an octave up, B (a new tune over F-G-Em-Am), A again,
    and a quiet four-bar turn back to the start."""
    song = Song(140, 36 * 4)
    prog_a = ["C", "Am", "F", "G", "Em", "Am", "Dm", "G"]
    prog_b = ["F", "G", "Em", "Am", "F", "G", "C", "C"]
    lead_a = [("E5", 1), ("G5", 1), ("A5", 1), ("G5", 1),
              ("E5", 1), ("C5", 1), ("D5", 2),
              ("F5", 1), ("A5", 1), ("C6", 1), ("A5", 1),
              ("G5", 3), (None, 1),
              ("E5", 1), ("G5", 1), ("B5", 1), ("G5", 1),
              ("A5", 1), ("E5", 1), ("C5", 2),
              ("D5", 1), ("F5", 1), ("A5", 1), ("F5", 1),
              ("G5", 1), ("F5", 1), ("E5", 1), ("D5", 1)]
    lead_b = [("A4", 1), ("C5", 1), ("F5", 2),
              ("G5", 1), ("F5", 1), ("D5", 2),
              ("E5", 1), ("G5", 1), ("B5", 1), ("G5", 1),
              ("A5", 3), (None, 1),
              ("C6", 1), ("A5", 1), ("F5", 1), ("A5", 1),
              ("B5", 1), ("G5", 1), ("D5", 2),
              ("E5", 2), ("D5", 1), ("C5", 1),
              ("C5", 3), (None, 1)]
    up = (0, 1, 2, 1, 0, 1, 2, 1)
    rolling = (0, 2, 1, 2, 0, 2, 1, 2)
    menu_section(song, 0, prog_a, lead_a, 0.55, up)
    menu_section(song, 8, prog_a, ornament(lead_a), 0.5, rolling, bell=True)
    menu_section(song, 16, prog_b, lead_b, 0.5, up)
    menu_section(song, 24, prog_a, lead_a, 0.55, rolling, bell=True)
    # turn: held chords on plucks only, the lead resting, back to C
    for bar, ch in enumerate(["Am", "F", "Dm", "G"]):
        root, a, b, c = CHORDS[ch]
        at = (32 + bar) * 4
        song.put(inst_bass(note(root), 3.6, song), at, 0.45)
        for k, nn in enumerate((a, b, c, b)):
            song.put(inst_pluck(note(nn), song, 0.18), at + k, 0.16)
    return song.buf


def play_section(song, bar0, prog, lead, drums=True, harmony=False, lead_gain=0.36, hats=True):
    """Eight (or fewer) bars of the play tune: square lead, bouncing bass, plucks, drums."""
    if lead:
        melody(song, lead, bar0 * 4, lambda m, b, s: inst_lead(m, b, s, "square", 0.25, 3000), lead_gain)
        melody(song, lead, bar0 * 4, lambda m, b, s: inst_lead(m, b, s, "tri", bright=3000), lead_gain * 0.55,
               transpose=-12)
        if harmony:  # a third below, on a softer pulse
            melody(song, lead, bar0 * 4, lambda m, b, s: inst_lead(m, b, s, "square", 0.125, 2500),
                   lead_gain * 0.3, transpose=-4)
    bass_oct = {"G": "G2", "D": "D2", "Em": "E2", "C": "C2", "Am": "A2"}
    for bar, ch in enumerate(prog):
        at = (bar0 + bar) * 4
        root = note(bass_oct[ch])
        for k in range(8):
            song.put(inst_bass(root + (12 if k % 2 else 0), 0.45, song), at + k * 0.5, 0.5)
        _, a, b, c = CHORDS[ch]
        for k in (0.5, 1.5, 2.5, 3.5):
            for nn in (a, b, c):
                song.put(inst_pluck(note(nn), song, 0.06, 0.25), at + k, 0.05)
        if drums:
            for k in (0, 2):
                song.put(drum_kick(), at + k, 0.75)
            for k in (1, 3):
                song.put(drum_snare((bar0 + bar) * 10 + k), at + k, 0.32)
        if hats:
            for k in range(8):
                song.put(drum_hat((bar0 + bar) * 20 + k), at + k * 0.5, 0.12 if k % 2 else 0.07)


def music_play():
    """BGM2: an upbeat tune in G at 160 BPM, with drums; 40 bars (60 s): a four-bar intro of
    bass and drums, A, A with a harmony, B (a new tune over C-D-Em-G), four bars without the
    lead and with half the drums, and A again with a fill into the loop's start."""
    song = Song(160, 40 * 4)
    prog_a = ["G", "D", "Em", "C", "G", "D", "C", "D"]
    prog_b = ["C", "D", "Em", "G", "C", "D", "Am", "D"]
    lead_a = [("B4", .5), ("D5", .5), ("G5", 1), ("F#5", .5), ("G5", .5), ("A5", 1),
              ("F#5", .5), ("E5", .5), ("D5", 1), ("A4", 1), ("D5", 1),
              ("E5", .5), ("G5", .5), ("B5", 1), ("A5", .5), ("G5", .5), ("E5", 1),
              ("C5", .5), ("E5", .5), ("G5", 1), ("E5", 1), (None, 1),
              ("B4", .5), ("D5", .5), ("G5", 1), ("B5", .5), ("A5", .5), ("G5", 1),
              ("A5", .5), ("F#5", .5), ("D5", 1), ("E5", .5), ("F#5", .5), ("A5", 1),
              ("G5", .5), ("E5", .5), ("C5", 1), ("E5", .5), ("G5", .5), ("C6", 1),
              ("B5", .5), ("A5", .5), ("F#5", .5), ("E5", .5), ("D5", 1), ("F#5", 1)]
    lead_b = [("E5", 1), ("G5", .5), ("E5", .5), ("C5", 1), ("E5", 1),
              ("F#5", 1), ("A5", .5), ("F#5", .5), ("D5", 2),
              ("G5", .5), ("F#5", .5), ("E5", .5), ("D5", .5), ("E5", 1), ("B4", 1),
              ("D5", 1), ("G5", 1), ("B5", 2),
              ("C6", 1), ("B5", .5), ("A5", .5), ("G5", 1), ("E5", 1),
              ("D5", .5), ("E5", .5), ("F#5", .5), ("A5", .5), ("D6", 2),
              ("C6", .5), ("B5", .5), ("A5", .5), ("G5", .5), ("E5", 1), ("C5", 1),
              ("D5", 1), ("E5", .5), ("F#5", .5), ("A5", 2)]
    play_section(song, 0, ["G", "D", "C", "D"], None, drums=True)
    play_section(song, 4, prog_a, lead_a)
    play_section(song, 12, prog_a, lead_a, harmony=True)
    play_section(song, 20, prog_b, lead_b)
    play_section(song, 28, ["Em", "C", "G", "D"], None, drums=False)
    for bar in range(4):  # only the kick on the breakdown
        song.put(drum_kick(), (28 + bar) * 4, 0.6)
    play_section(song, 32, prog_a, ornament(lead_a), harmony=True)
    for k in range(4):  # snare fill into the start
        song.put(drum_snare(900 + k), 39 * 4 + 2 + k * 0.5, 0.28)
    return song.buf


# ---------------------------------------------------------------------------

SOUNDS = [  # SoundType order
    ("BGM1", music_menu), ("BGM2", music_play), ("BtnClick1", sfx_btn_click),
    ("FoodHi", sfx_food_hi), ("FoodOnHit", sfx_food_hit), ("GetCoin", sfx_get_coin),
    ("KingHi1", sfx_king_hi), ("KingOnHit", sfx_king_hit), ("PrincessHi", sfx_princess_hi),
    ("PrincessHi2", sfx_princess_hi2), ("UseFood", sfx_use_food), ("UseWeapon", sfx_use_weapon),
    ("WeaponHi1", sfx_weapon_hi), ("WeaponOnHit", sfx_weapon_hit), ("Drink", sfx_drink),
    ("AttackF", sfx_attack_swing), ("Attack", sfx_attack_hit),
]
# Loudness of the loudest 100 ms (dBFS) and the highest peak of each clip. The voices and the
# blow sit together around -11 dB; the swing and the click under them; the coin well under
# them, since several may ring at once; the weapon seller's greeting 6 dB down because the
# game plays it at volume 2; the music under the effects (the game plays it at 0.5 too).
LEVELS = {
    "BGM1": (-12, 0.8), "BGM2": (-11, 0.8), "BtnClick1": (-15, 0.6),
    "FoodHi": (-11, 0.85), "FoodOnHit": (-11, 0.85), "GetCoin": (-15, 0.45),
    "KingHi1": (-10, 0.85), "KingOnHit": (-11, 0.85), "PrincessHi": (-12, 0.8),
    "PrincessHi2": (-12, 0.8), "UseFood": (-12, 0.8), "UseWeapon": (-11, 0.85),
    "WeaponHi1": (-17, 0.45), "WeaponOnHit": (-11, 0.85), "Drink": (-13, 0.8),
    "AttackF": (-15, 0.7), "Attack": (-10, 0.9),
}
MUSIC = ("BGM1", "BGM2")


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples))


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 1 and w.getsampwidth() == 2 and w.getframerate() == SR, path
        data = w.readframes(w.getnframes())
    return [v / 32768.0 for v in struct.unpack("<%dh" % (len(data) // 2), data)]


def can_encode_vorbis():
    if not shutil.which("ffmpeg"):
        return False
    r = subprocess.run(["ffmpeg", "-hide_banner", "-encoders"], capture_output=True, text=True)
    return "libvorbis" in r.stdout


def encode_ogg(wav_path, ogg_path):
    subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", wav_path,
                    "-c:a", "libvorbis", "-q:a", "3", "-map_metadata", "-1", "-fflags", "+bitexact",
                    "-flags:a", "+bitexact", ogg_path], check=True)


def decode_ogg(ogg_path):
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, "x.wav")
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-i", ogg_path, "-ac", "1", "-ar", str(SR),
                        "-c:a", "pcm_s16le", wav], check=True)
        return read_wav(wav)


def check(out_dir):
    ok = True
    total = 0
    print("%-12s %7s %6s %6s %8s  %s" % ("clip", "seconds", "peak", "rms", "bytes", "notes"))
    for name, _ in SOUNDS:
        path = None
        for ext in (".ogg", ".wav"):
            if os.path.exists(os.path.join(out_dir, name + ext)):
                path = os.path.join(out_dir, name + ext)
                break
        if not path:
            print("%-12s missing" % name)
            ok = False
            continue
        x = decode_ogg(path) if path.endswith(".ogg") else read_wav(path)
        size = os.path.getsize(path)
        total += size
        peak = max(abs(v) for v in x)
        rms = math.sqrt(sum(v * v for v in x) / len(x))
        dur = len(x) / SR
        notes = []
        clipped = sum(1 for v in x if abs(v) >= 0.999)
        if clipped:
            notes.append("CLIPPED %d samples" % clipped)
            ok = False
        if name in MUSIC:
            seam = abs(x[0] - x[-1])
            typical = sum(abs(x[i] - x[i - 1]) for i in range(1, len(x))) / (len(x) - 1)
            notes.append("seam step %.4f (typical %.4f)" % (seam, typical))
            if not 55 <= dur <= 125:
                notes.append("LENGTH OUT OF RANGE")
                ok = False
        elif not 0.05 <= dur <= 1.0:
            notes.append("LENGTH OUT OF RANGE")
            ok = False
        print("%-12s %7.3f %6.3f %6.3f %8d  %s" % (name, dur, peak, rms, size, ", ".join(notes)))
    print("total %d bytes" % total)
    return ok


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--wav-music", action="store_true", help="write the music as WAV even when OGG is possible")
    ap.add_argument("--check", action="store_true", help="only report on the clips already in --out")
    ap.add_argument("--only", nargs="*", help="names of the clips to make")
    a = ap.parse_args()
    if a.check:
        sys.exit(0 if check(a.out) else 1)
    os.makedirs(a.out, exist_ok=True)
    ogg = not a.wav_music and can_encode_vorbis()
    for name, fn in SOUNDS:
        if a.only and name not in a.only:
            continue
        x = level(fn(), *LEVELS[name])
        for ext in (".ogg", ".wav"):   # one file per clip: the loader takes the first it finds
            p = os.path.join(a.out, name + ext)
            if os.path.exists(p):
                os.remove(p)
        if name in MUSIC and ogg:
            with tempfile.TemporaryDirectory() as d:
                tmp = os.path.join(d, name + ".wav")
                write_wav(tmp, x)
                encode_ogg(tmp, os.path.join(a.out, name + ".ogg"))
            print("%-12s %.2f s  ogg" % (name, len(x) / SR))
        else:
            write_wav(os.path.join(a.out, name + ".wav"), x)
            print("%-12s %.2f s  wav" % (name, len(x) / SR))
    sys.exit(0 if check(a.out) else 1)


if __name__ == "__main__":
    main()
