#!/usr/bin/env python3
"""Regenerates every sound asset under assets/sounds/.

    tools/sounds/gen_sounds.py [--out DIR] [--keep-wav DIR] [NAME ...]

With no NAME it makes them all; --keep-wav also writes each asset, decoded from its
Ogg file, as WAV for listening.

Everything is synthesised: the effects and the music with sox, the announcer with
espeak-ng (then made loud and a little reverberant with sox), and encoded as
Ogg Vorbis with oggenc. Needs the Debian packages sox, espeak-ng and vorbis-tools
(run as root, the script installs the missing ones with apt-get). The output is
reproducible: sox runs in repeatable mode and every stream gets a fixed serial.

The music loops are rendered with their reverb tail folded back onto their start, so
that the end runs into the beginning without a click.
"""

import argparse
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile

RATE = 44100
PACKAGES = {"sox": "sox", "espeak-ng": "espeak-ng", "oggenc": "vorbis-tools"}

work = ""  # scratch folder of this run
counter = 0


def ensure_tools():
    missing = sorted({pkg for tool, pkg in PACKAGES.items() if shutil.which(tool) is None})
    if not missing:
        return
    line = ["apt-get", "install", "-y", "--no-install-recommends"] + missing
    if os.geteuid() != 0:
        sys.exit("gen_sounds: missing tools; run: " + " ".join(line))
    subprocess.run(["apt-get", "update"], check=True)
    subprocess.run(line, check=True)


def tmp(tag="x"):
    global counter
    counter += 1
    return os.path.join(work, f"{counter:05d}_{tag}.wav")


def sox(out, *effects, inputs=None, combine=None, channels=1):
    """Runs sox into a 32-bit float file, so that nothing clips until the end."""
    cmd = ["sox", "-R"]
    if combine:
        cmd.append(combine)
    if inputs is None:
        cmd += ["-r", str(RATE), "-n"]
    else:
        for item in inputs:
            if isinstance(item, tuple):
                cmd += ["-v", str(item[1]), item[0]]
            else:
                cmd.append(item)
    cmd += ["-r", str(RATE), "-c", str(channels), "-e", "floating-point", "-b", "32", out]
    cmd += [str(e) for e in effects]
    subprocess.run(cmd, check=True, stderr=subprocess.DEVNULL)
    return out


def gen(*effects, tag="g", channels=1):
    return sox(tmp(tag), *effects, channels=channels)


def fx(src, *effects, tag="f", channels=1):
    return sox(tmp(tag), *effects, inputs=[src], channels=channels)


def mix(parts, *effects, tag="m", channels=1):
    """Mixes (file, gain) pairs; shorter inputs are padded with silence."""
    if len(parts) == 1:
        return fx(parts[0][0], "vol", parts[0][1], *effects, tag=tag, channels=channels)
    return sox(tmp(tag), *effects, inputs=parts, combine="-m", channels=channels)


def cat(files, *effects, tag="c", channels=1):
    return sox(tmp(tag), *effects, inputs=files, channels=channels)


def reverbed(src, params, tail, length=None, channels=1):
    """Reverb with room for its tail, then a fade to silence. (sox loses track of the
    length when another effect follows reverb in the same chain, so this is two runs.)"""
    wet = fx(src, "pad", 0, tail, "reverb", *params, channels=channels)
    if length is None:
        return fx(wet, "fade", "t", 0, "-0", tail, channels=channels)
    return fx(wet, "trim", 0, length, "fade", "t", 0, length, tail, channels=channels)


def delayed(src, seconds):
    return fx(src, "pad", seconds)


def samples(path):
    return int(subprocess.run(["soxi", "-s", path], check=True, capture_output=True, text=True).stdout)


def freq(note):
    """Hz of a note such as A4, C#5 or Eb3."""
    names = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
    n = names[note[0]]
    rest = note[1:]
    while rest and rest[0] in "#b":
        n += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    midi = 12 * (int(rest) + 1) + n
    return 440.0 * 2 ** ((midi - 69) / 12)


# The game plays several sounds at once at full volume (a loop under an attack, a hit
# and an announcer line), so each is mastered with room for the others. The loops are
# matched by loudness, not by peak: their crest factors differ by several dB.
SHORT_PEAK_DB = -12
LOOP_RMS_DB = -27


def rms_db(wav):
    """The overall RMS level of a file, in dBFS, as sox stats reports it."""
    report = subprocess.run(["sox", wav, "-n", "stats"], check=True, capture_output=True, text=True).stderr
    for line in report.splitlines():
        if line.startswith("RMS lev dB"):
            return float(line.split()[3])
    raise RuntimeError("no RMS level for " + wav)


def encode(wav, out, quality, loop=False):
    """Levels the sound, 16 bits, then Vorbis. A one-shot sound gets edges of a few
    ms, so that it cannot start or stop with a step."""
    pcm = tmp("pcm")
    edges = [] if loop else ["fade", "t", "0.0007", "-0", "0.008"]
    level = ["gain", f"{LOOP_RMS_DB - rms_db(wav):.2f}"] if loop else ["norm", SHORT_PEAK_DB]
    subprocess.run(["sox", "-R", wav, "-b", "16", "-e", "signed-integer", pcm, *edges, *map(str, level)],
                   check=True, stderr=subprocess.DEVNULL)
    subprocess.run(["oggenc", "-Q", "--serial", "20261", "-q", str(quality), "-o", out, pcm], check=True)


# ---------------------------------------------------------------- effects

def ping(f, length, decay_to=None, kind="sine", gain=1.0):
    """A struck tone that dies away (logarithmic fade, so it rings)."""
    return gen("synth", length, kind, f, "fade", "l", 0.002, length, decay_to or length, "vol", gain)


def noise_burst(length, band=None, kind="whitenoise", fade_out=None):
    eff = ["synth", length, kind]
    if band:
        eff += ["sinc", band] if "-" in str(band) else ["bandpass", band, "1.2q"]
    eff += ["fade", "q", 0.001, length, fade_out or length]
    return gen(*eff)


def sfx_gong():
    partials = [(98, 1.0, 2.8), (146.6, 0.55, 2.5), (201.3, 0.5, 2.2), (263.1, 0.35, 2.0),
                (331.7, 0.3, 1.6), (418.2, 0.22, 1.3), (527.9, 0.16, 1.0), (651.4, 0.12, 0.8),
                (812.6, 0.08, 0.6), (1043.0, 0.05, 0.4)]
    parts = [(ping(f, 2.8, d), g) for f, g, d in partials]
    # The bright wash of a struck gong blooms a moment after the hit.
    for f, g in [(1371, 0.05), (1722, 0.045), (2213, 0.04), (2894, 0.03), (3537, 0.02), (4410, 0.015)]:
        parts.append((gen("synth", 1.6, "sine", f, "fade", "q", 0.25, 1.6, 1.3), g))
    strike = fx(noise_burst(0.09, kind="brownnoise"), "lowpass", 900, "vol", 0.9)
    body = mix(parts + [(strike, 1.0)], "tremolo", 3.1, 25)
    return reverbed(body, (45, 40, 80), 0.3, length=2.8)


def thump(f0, f1, length):
    return gen("synth", length, "sine", f"{f0}/{f1}", "fade", "q", 0.001, length, length * 0.9)


def sfx_hit(heavy):
    if heavy:
        low = thump(140, 38, 0.34)
        crack = fx(noise_burst(0.06, band=1800, fade_out=0.055), "vol", 0.8)
        slap = fx(noise_burst(0.025, band="1000-6000"), "vol", 0.6)
        body = mix([(low, 1.0), (crack, 0.9), (slap, 0.7)], "overdrive", 14, 30, "highpass", 25)
    else:
        low = thump(190, 55, 0.26)
        crack = fx(noise_burst(0.05, kind="pinknoise", band="300-3500", fade_out=0.045), "vol", 0.9)
        body = mix([(low, 1.0), (crack, 1.0)], "overdrive", 10, 20, "highpass", 25)
    return reverbed(fx(body, "lowpass", 7000, "fade", "t", 0, "-0", 0.05), (15, 50, 20), 0.06)


def whoosh(length, lo_band, hi_band, rising=True, gain=1.0):
    """Noise whose brightness moves: a low band fading out as a high band fades in."""
    low = gen("synth", length, "pinknoise", "sinc", lo_band, "fade", "q", length * 0.25, length, length * 0.6)
    high = gen("synth", length, "pinknoise", "sinc", hi_band, "fade", "q", length * 0.6, length, length * 0.35)
    if not rising:
        low, high = high, low
    return mix([(low, 1.0), (high, 0.9)], "vol", gain)


def pan(src, left, right):
    return fx(src, "remix", f"1v{left}", f"1v{right}", channels=2)


def sfx_attack(side):
    if side == "left":
        w = whoosh(0.3, "200-1500", "1200-6000", rising=True)
        return pan(fx(w, "flanger", 2, 3, "-20", 70, 4, "sine", 25), 1.0, 0.55)
    w = whoosh(0.3, "300-2000", "1800-8000", rising=False)
    return pan(fx(w, "flanger", 1, 4, "-30", 70, 6, "sine", 25), 0.55, 1.0)


def sfx_transition(n):
    if n == 1:
        w = whoosh(0.75, "100-900", "900-7000", rising=True)
        zip_ = gen("synth", 0.75, "sine", "300/2400", "fade", "q", 0.4, 0.75, 0.3, "vol", 0.25)
        return reverbed(mix([(w, 1.0), (zip_, 1.0)]), (40, 50, 60), 0.2)
    w = whoosh(0.7, "1000-8000", "80-800", rising=True)
    zip_ = gen("synth", 0.7, "sine", "2600/260", "fade", "q", 0.05, 0.7, 0.5, "vol", 0.25)
    sparkle = delayed(ping(freq("E7"), 0.35, kind="triangle", gain=0.4), 0.45)
    return reverbed(mix([(w, 1.0), (zip_, 1.0), (sparkle, 1.0)]), (40, 50, 60), 0.2)


def bell(f, length, gain=1.0):
    """Bright inharmonic partials, like a small boxing-ring bell."""
    parts = [(ping(f * r, length, length * d), g) for r, g, d in
             [(1.0, 1.0, 1.0), (2.32, 0.6, 0.7), (3.74, 0.35, 0.5), (5.1, 0.2, 0.35), (6.8, 0.1, 0.2)]]
    strike = noise_burst(0.006, band="2000-9000")
    return mix(parts + [(strike, 0.6)], "vol", gain)


def sfx_end_fight():
    ding = bell(1180, 1.3)
    strikes = [(ding, 1.0), (delayed(ding, 0.28), 0.95), (delayed(ding, 0.56), 0.9)]
    return reverbed(mix(strikes), (30, 40, 50), 0.25, length=1.95)


def sfx_sparkling():
    rnd = random.Random(7)
    parts = []
    for i in range(14):
        f = rnd.choice([freq(n) for n in ("E6", "G#6", "B6", "C#7", "E7", "G#7", "B7")])
        p = ping(f, 0.22, kind="sine" if i % 2 else "triangle", gain=0.5 + 0.5 * rnd.random())
        parts.append((delayed(p, i * 0.055 + (rnd.random() * 0.02 if i else 0)), 1.0))
    glitter = fx(noise_burst(0.9, band="6000-12000", fade_out=0.8), "tremolo", 17, 80, "vol", 0.12)
    return reverbed(fx(mix(parts + [(glitter, 1.0)]), "echo", 0.8, 0.7, 70, 0.35), (50, 30, 70), 0.3)


def brass(f, length, gain=1.0):
    """Saw and square through a horn-like filter, swelling in, with a little vibrato."""
    saw = gen("synth", length, "sawtooth", f, "synth", length, "sine", "amod", 5.5, 10)
    sq = gen("synth", length, "square", f * 1.003)
    tone = mix([(saw, 1.0), (sq, 0.35)], "lowpass", 2600, "equalizer", 1300, "1q", 6, "overdrive", 4, 25, "highpass", 25)
    return fx(tone, "fade", "q", 0.025, length, min(0.06, length * 0.4), "vol", gain)


def sfx_trompetas():
    def line(notes):
        return cat([brass(freq(n), d) if n != "." else gen("trim", 0, d) for n, d in notes])
    top = line([("G4", 0.12), (".", 0.03), ("G4", 0.12), (".", 0.03), ("G4", 0.12), (".", 0.03), ("C5", 1.05)])
    mid = line([("E4", 0.12), (".", 0.03), ("E4", 0.12), (".", 0.03), ("E4", 0.12), (".", 0.03), ("G4", 1.05)])
    high = line([(".", 0.45), ("E5", 1.05)])
    low = line([("C4", 0.12), (".", 0.03), ("C4", 0.12), (".", 0.03), ("C4", 0.12), (".", 0.03), ("C4", 1.05)])
    band = mix([(top, 1.0), (mid, 0.7), (high, 0.6), (low, 0.6)], "chorus", 0.6, 0.9, 45, 0.35, 0.25, 2, "-s")
    return reverbed(band, (45, 40, 70), 0.3)


def sfx_clack():
    knock = ping(1750, 0.07, 0.06, gain=1.0)
    snap = noise_burst(0.012, band="1500-5000")
    return fx(mix([(knock, 0.8), (snap, 1.0)]), "overdrive", 6, 20, "highpass", 25, "pad", 0, 0.02)


def square(f, length, fade_out, duty=50):
    return gen("synth", length, "square", f, 0, 0, duty, "lowpass", 7000, "highpass", 30,
               "fade", "t", 0.002, length, fade_out)


def sfx_coin():
    first = square(freq("B5"), 0.075, 0.005, duty=25)
    second = fx(square(freq("E6"), 0.42, 0.38, duty=25), "fade", "l", 0, 0.42, 0.4)
    return reverbed(cat([first, second]), (20, 50, 30), 0.06)


def sfx_flappy_over():
    def note(n, length, wobble=False):
        tone = gen("synth", length, "sawtooth", freq(n), "lowpass", 1400, "fade", "q", 0.02, length, 0.08)
        return fx(tone, "tremolo", 7, 55) if wobble else tone
    sad = cat([note("G3", 0.2), note("F#3", 0.2), note("F3", 0.2), note("E3", 0.7, wobble=True)])
    return reverbed(fx(sad, "overdrive", 3, 10, "highpass", 25), (30, 50, 50), 0.2)


def click(tone, length, band, noise_gain, second_at=None):
    """A pen click: a snap of noise with a short resonance, maybe a second stage."""
    res = ping(tone, length, length * 0.8)
    snap = noise_burst(0.005, band=band)
    parts = [(res, 0.7), (snap, noise_gain)]
    if second_at:
        parts.append((delayed(ping(tone * 0.8, length * 0.6), second_at), 0.45))
        parts.append((delayed(noise_burst(0.004, band=band), second_at), noise_gain * 0.6))
    return fx(mix(parts), "highpass", 300, "pad", 0, 0.02)


def sfx_pen(which):
    return {
        "a": lambda: click(3300, 0.035, "2500-7000", 1.0, second_at=0.018),
        "b": lambda: click(1650, 0.05, "1000-4000", 0.8),
        "c": lambda: click(4800, 0.025, "4000-11000", 1.0),
        "d": lambda: click(950, 0.07, "500-2500", 0.7, second_at=0.03),
    }[which]()


def sfx_boing():
    # A spring: the pitch wobbles wide and fast, then settles.
    wobble = []
    for i in range(12):
        cents = 1000 * (12 - i) // 12
        wobble += [f"0,{cents},0.03", f"0,{-cents},0.03"]
    spring = gen("synth", 0.9, "sine", 220, "vol", 0.4, "bend", "-f", 80, "-o", 32, *wobble,
                 "fade", "l", 0.003, 0.9, 0.85)
    twang = gen("synth", 0.9, "triangle", 440, "vol", 0.4, "bend", "-f", 80, "-o", 32, *wobble,
                "fade", "l", 0.003, 0.9, 0.6)
    # The bend runs a frame behind: drop that quiet start.
    return reverbed(fx(mix([(spring, 1.0), (twang, 0.35)]), "trim", 0.011), (20, 50, 30), 0.08)


def sfx_bloop():
    blip = gen("synth", 0.13, "sine", "320/980", "fade", "q", 0.004, 0.13, 0.07)
    overtone = gen("synth", 0.13, "sine", "640/1960", "fade", "q", 0.004, 0.13, 0.1, "vol", 0.25)
    return reverbed(mix([(blip, 1.0), (overtone, 1.0)]), (20, 50, 20), 0.05)


def sfx_ouch(n):
    """A squeaky cartoon cry; the two thumbs have different voices."""
    voice, pitch, text, shift = ("en-us+f3", 90, "Ouch!", 350) if n == 1 else ("en-us+m7", 75, "Ow!", 450)
    raw = trim_silence(fx(espeak(text, voice, pitch, 190), "rate", RATE))
    return fx(raw, "pitch", shift, "overdrive", 3, 20, "highpass", 25, "pad", 0, 0.05, "fade", "t", 0.003, "-0", 0.04)


# ---------------------------------------------------------------- announcer

def espeak(text, voice, pitch, speed):
    path = tmp("speech")
    subprocess.run(["espeak-ng", "-v", voice, "-p", str(pitch), "-s", str(speed), "-a", "100", "-w", path, text],
                   check=True)
    return path


def trim_silence(src):
    """Cuts the silence before and after the speech; the cut edges are faded so that
    they do not click."""
    cut = fx(src, "silence", 1, 0.005, "0.5%", "reverse", "silence", 1, 0.005, "0.5%", "reverse")
    return fx(cut, "fade", "t", 0.003, "-0", 0.012)


def announce(text):
    raw = trim_silence(fx(espeak(text, "en-us+m3", 48, 168), "rate", RATE))
    # Bigger, brighter and squeezed loud, then a small hall.
    loud = fx(raw, "highpass", 90, "pitch", -120, "equalizer", 180, "1q", 3, "equalizer", 2800, "1.2q", 5,
              "overdrive", 8, 30, "highpass", 25, "compand", "0.002,0.08", "4:-70,-70,-45,-12,-25,-6,0,-3", 0, -60)
    return reverbed(loud, (35, 45, 55, 100, 10, -2), 0.3)


# Clip key lines: asset name -> words said.
VOICE_LINES = {
    "V_IsAnybodyGoingToDoAnything": "Is anybody going to do anything?",
    "V_HelloIsAnyoneGoingToMove": "Hello? Is anyone going to move?",
    "V_AreWeFightingOrWhat": "Are we fighting, or what?",
    "V_ImGoingToGetSomeSnacks": "I'm going to get some snacks!",
    "V_ImBackDidIMissAnything": "I'm back! Did I miss anything?",
    "V_RoundOne": "Round one!",
    "V_RoundTwo": "Round two!",
    "V_FinalRound": "Final round!",
    "V_Fight": "Fight!",
    "V_KO": "K. O!",
    "V_WhatAHit": "What a hit!",
    "V_Ouch": "Ouch!",
    "V_Boom": "Boom!",
    "V_Unbelievable": "Unbelievable!",
    "V_ThatHurt": "That hurt!",
    "V_Amazing": "Amazing!",
    "V_NiceMove": "Nice move!",
    "V_Incredible": "Incredible!",
    "V_OhMy": "Oh my!",
    "V_Spectacular": "Spectacular!",
    "V_RightOnTarget": "Right on target!",
    "V_Awesome": "Awesome!",
    "V_TakeThat": "Take that!",
    "V_WhatAFight": "What a fight!",
    "V_Smash": "Smash!",
    "V_Brutal": "Brutal!",
    "V_Wow": "Wow!",
    "V_WelcomeToWrendle": "Welcome to Wrendle!",
    "V_Wrendle": "Wrendle!",
}


# ---------------------------------------------------------------- music

class Instrument:
    """Renders one note of exactly n samples; cached, since patterns repeat."""

    def __init__(self, render):
        self.render = render
        self.cache = {}

    def note(self, token, n):
        key = (token, n)
        if key not in self.cache:
            self.cache[key] = self.render(token, n)
        return self.cache[key]


def sustained(kind, lowpass, attack=0.004, release=0.03, extra=()):
    def render(token, n):
        f = freq(token)
        rel = min(release, n / RATE * 0.5)
        # The highpass takes out the offset of narrow pulse waves.
        return gen("synth", f"{n}s", kind, f, *extra, "lowpass", lowpass, "highpass", 30,
                   "fade", "q", min(attack, n / RATE * 0.3), f"{n}s", rel)
    return Instrument(render)


def decaying(kind, lowpass, decay, extra=()):
    """Struck: rings for `decay` seconds at most, then silence to the end of its slot."""
    def render(token, n):
        f = freq(token)
        ring = min(n, int(decay * RATE))
        return gen("synth", f"{ring}s", kind, f, *extra, "lowpass", lowpass, "highpass", 30,
                   "fade", "l", 0.002, f"{ring}s", f"{int(ring * 0.95)}s", "pad", 0, f"{n - ring}s")
    return Instrument(render)


def pad_voice(lowpass):
    def render(token, n):
        f = freq(token)
        a = gen("synth", f"{n}s", "sawtooth", f * 0.998)
        b = gen("synth", f"{n}s", "sawtooth", f * 1.004)
        return mix([(a, 1.0), (b, 1.0)], "lowpass", lowpass, "fade", "q", min(0.25, n / RATE * 0.4), f"{n}s",
                   min(0.12, n / RATE * 0.3))
    return Instrument(render)


def drum(kind):
    def render(token, n):
        gain = 1.0 if token == "X" else 0.45
        if kind == "kick":
            ring = min(n, int(0.2 * RATE))
            hit = gen("synth", f"{ring}s", "sine", "150/42", "fade", "q", 0.001, f"{ring}s", f"{int(ring * 0.9)}s")
        elif kind == "snare":
            ring = min(n, int(0.16 * RATE))
            tone = gen("synth", f"{ring}s", "sine", "210/160", "fade", "q", 0.001, f"{ring}s", f"{int(ring * 0.9)}s")
            rattle = gen("synth", f"{ring}s", "whitenoise", "sinc", "1200-9000", "fade", "q", 0.001, f"{ring}s",
                         f"{int(ring * 0.95)}s")
            hit = mix([(tone, 0.8), (rattle, 1.0)])
        elif kind == "hat":
            ring = min(n, int(0.045 * RATE))
            hit = gen("synth", f"{ring}s", "whitenoise", "sinc", "7000-16000", "fade", "q", 0.001, f"{ring}s",
                      f"{int(ring * 0.95)}s")
        elif kind == "tom":
            ring = min(n, int(0.3 * RATE))
            hit = gen("synth", f"{ring}s", "sine", "150/75", "fade", "l", 0.001, f"{ring}s", f"{int(ring * 0.95)}s")
        else:  # crash
            ring = min(n, int(1.4 * RATE))
            hit = gen("synth", f"{ring}s", "whitenoise", "sinc", "4000-14000", "fade", "l", 0.001, f"{ring}s",
                      f"{int(ring * 0.98)}s")
        return fx(hit, "vol", gain, "pad", 0, f"{n - ring}s")
    return Instrument(render)


def steps(pattern, per_token=1):
    """Tracker notation: a note name (or X/x for a drum hit) starts a note, '-' holds
    it, '.' rests; '|' separates bars and means nothing. Each token lasts
    `per_token` steps."""
    out = []
    for tok in pattern.split():
        if tok == "|":
            continue
        out.append(tok)
        out += ["-" if tok != "." else "."] * (per_token - 1)
    return out


def render_track(inst, tokens, step_n):
    segments, i = [], 0
    silence = {}
    while i < len(tokens):
        tok = tokens[i]
        j = i + 1
        while j < len(tokens) and tokens[j] == ("-" if tok != "." else "."):
            j += 1
        if tok == "-":
            j = i + 1
            while j < len(tokens) and tokens[j] == "-":
                j += 1
            tok = "."  # a hold with nothing to hold is a rest
        n = (j - i) * step_n
        if tok == ".":
            if n not in silence:
                silence[n] = gen("trim", 0, f"{n}s")
            segments.append(silence[n])
        else:
            segments.append(inst.note(tok, n))
        i = j
    return cat(segments, tag="track")


def render_loop(step_n, total_steps, tracks, reverb):
    """Mixes the panned tracks, then folds the reverb tail onto the start."""
    length = step_n * total_steps
    parts = []
    for inst, tokens, gain, position in tracks:
        assert len(tokens) == total_steps, (len(tokens), total_steps)
        mono = render_track(inst, tokens, step_n)
        left, right = (1 - position) ** 0.5, (1 + position) ** 0.5  # -1 left .. 1 right
        parts.append((pan(mono, round(left * 0.7071, 4), round(right * 0.7071, 4)), gain))
    dry = mix(parts, channels=2)
    wet = fx(dry, "pad", 0, 3, "reverb", *reverb, channels=2)  # nothing after reverb: see reverbed
    body = fx(wet, "trim", 0, f"{length}s", channels=2)
    tail = fx(wet, "trim", f"{length}s", channels=2)
    loop = mix([(body, 1.0), (tail, 1.0)], channels=2)
    assert samples(loop) == length, (samples(loop), length)
    return loop


def transpose(note, semitones):
    names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    f = freq(note)
    midi = round(69 + 12 * math.log2(f / 440)) + semitones
    return f"{names[midi % 12]}{midi // 12 - 1}"


def bar_of(template, root):
    """A bar from a template of semitone offsets above a root (or '.' / '-')."""
    return " ".join(t if t in ".-" else transpose(root, int(t)) for t in template.split())


def song1():
    """Bright chiptune march, C major, 180 bpm, 16 bars."""
    step_n = RATE * 60 // 180 // 4
    lead = steps("""
        C5 . E5 G5 C6 - G5 E5 | D5 . G5 B5 D6 - B5 G5 | E5 . A5 C6 E6 - C6 A5 | F5 . A5 C6 F6 - E6 D6 |
        E6 - D6 C6 G5 - E5 G5 | D6 - B5 G5 D5 - G5 B5 | C6 - A5 F5 A5 C6 D6 - | B5 - G5 - D5 - . . |
        A5 - - C6 B5 A5 G5 A5 | F5 - - A5 G5 F5 E5 F5 | E5 G5 C6 G5 E5 G5 C6 E6 | D6 - - - B5 - G5 - |
        C6 - B5 - A5 - E5 - | F5 - A5 - C6 - F6 - | G6 - F6 E6 D6 - B5 - | G5 A5 B5 D6 G6 - . . |""", 2)
    roots = ["C3", "G2", "A2", "F2", "C3", "G2", "F2", "G2", "A2", "F2", "C3", "G2", "A2", "F2", "G2", "G2"]
    bass = steps(" ".join(bar_of("0 12 0 12 0 12 7 12", r) for r in roots), 2)
    chords = {"C3": "C", "G2": "G", "A2": "Am", "F2": "F"}
    tones = {"C": "C5 E5 G5 C6", "G": "B4 D5 G5 B5", "Am": "C5 E5 A5 C6", "F": "C5 F5 A5 C6"}
    arp = steps(" ".join((tones[chords[r]] + " ") * 4 for r in roots))
    kick = steps(" ".join(["X . . . . . . . X . X . . . . ."] * 16))
    snare = steps(" ".join([". . . . X . . . . . . . X . . ."] * 16))
    hat = steps(" ".join(["X . x . X . x . X . x . X . x X"] * 16))
    tracks = [
        (sustained("square", 6000, extra=(0, 0, 25)), lead, 0.55, 0.15),
        (sustained("triangle", 3000, release=0.02), bass, 1.0, 0.0),
        (decaying("square", 5000, 0.09, extra=(0, 0, 12.5)), arp, 0.22, -0.35),
        (drum("kick"), kick, 0.9, 0.0),
        (drum("snare"), snare, 0.45, 0.1),
        (drum("hat"), hat, 0.22, 0.3),
    ]
    return render_loop(step_n, 256, tracks, (25, 50, 40, 80))


def song2():
    """Laid-back funk groove, E minor, 90 bpm, 8 bars."""
    step_n = RATE * 60 // 90 // 4
    roots = ["E2", "A2", "E2", "A2", "C3", "B2", "E2", "B2"]
    groove = "0 . . 12 . 0 . 7 . 10 . 12 0 . 7 ."
    major = "0 . . 12 . 0 . 7 . 11 . 12 0 . 7 ."
    bass = steps(" ".join(bar_of(major if r == "C3" else groove, r) for r in roots))
    # Offbeat stabs: the chord's third, fifth and seventh.
    voicing = {"E2": ("G4", "B4", "D5"), "A2": ("G4", "C#5", "E5"), "C3": ("G4", "B4", "E5"), "B2": ("A4", "D#5", "F#5")}
    stab = ". . X . . . . . . . X . . - . ."
    stabs = []
    for k in range(3):
        stabs.append(steps(" ".join(stab.replace("X", voicing[r][k]) for r in roots)))
    keys = steps("""
        . . . . . . . . . . . . . . . . | . . . . E5 - G5 - A5 - . . B5 - A5 - |
        . . . . . . . . . . . . . . . . | . . D5 - E5 - . . G5 A5 - G5 E5 - . . |
        . . . . . . . . . . . . . . . . | B4 - D5 - . . E5 - F#5 - . . D#5 - B4 - |
        . . . . . . . . . . . . . . . . | E5 - . D5 E5 - G5 - F#5 - D#5 - B4 - . . |""")
    kick = steps(" ".join(["X . . . . . . X . . X . . . . ."] * 8))
    snare = steps(" ".join([". . . . X . . x . . . . X . . x"] * 8))
    hat = steps(" ".join(["X x x x X x x x X x x x X x X x"] * 8))
    tracks = [
        (decaying("sawtooth", 900, 0.25), bass, 1.0, 0.0),
        (decaying("pluck", 4000, 0.35), stabs[0], 0.5, -0.4),
        (decaying("pluck", 4000, 0.35), stabs[1], 0.5, -0.1),
        (decaying("pluck", 4000, 0.35), stabs[2], 0.5, 0.2),
        (decaying("triangle", 4500, 0.5), keys, 0.45, 0.35),
        (drum("kick"), kick, 1.0, 0.0),
        (drum("snare"), snare, 0.4, 0.05),
        (drum("hat"), hat, 0.2, -0.3),
    ]
    return render_loop(step_n, 128, tracks, (30, 60, 50, 70))


def song3():
    """Driving, dramatic fight theme, D minor, 175 bpm, 16 bars."""
    step_n = RATE * 60 // 175 // 4
    roots = ["D2", "D2", "A#1", "C2", "D2", "D2", "G1", "A1", "A#1", "C2", "D2", "D2", "G1", "A#1", "A1", "A1"]
    bass = steps(" ".join(bar_of("0 0 12 0 0 0 12 0", r) for r in roots), 2)
    chord = {"D2": ("D4", "F4", "A4"), "A#1": ("D4", "F4", "A#4"), "C2": ("E4", "G4", "C5"),
             "G1": ("D4", "G4", "A#4"), "A1": ("C#4", "E4", "A4")}
    pads = [steps(" ".join(chord[r][k] for r in roots), 16) for k in range(3)]
    lead = steps("""
        . . . . . . . . | . . . . . . . . | . . . . . . . . | . . . . . . . . |
        D5 - - F5 A5 - - - | G5 - F5 - E5 - D5 - | D5 - - A#4 G4 - A#4 - | A4 - - - C#5 - E5 - |
        F5 - - - D5 - A#4 - | G5 - - - E5 - C5 - | A5 - - - - - F5 G5 | A5 - D6 - A5 - F5 - |
        G5 - - A#5 D6 - - - | F5 - - A#5 D6 - C6 A#5 | A5 - - - E5 - C#5 - | E5 - - - A4 - - - |""", 2)
    kick = steps(" ".join(["X . . . X . . . X . . . X . . ."] * 16))
    snare = steps(" ".join([". . . . X . . . . . . . X . . ."] * 7 + [". . . . X . . . . . . . X X X X"]
                           + [". . . . X . . . . . . . X . . ."] * 7 + [". . . . X . . . X . X . X X X X"]))
    toms = steps(" ".join([". " * 16] * 7 + [". . . . . . . . X . x . X . X ."]
                          + [". " * 16] * 7 + [". . . . . . . . X x X x X x X x"]))
    crash = steps(" ".join(["X " + ". " * 127] * 2))
    hat = steps(" ".join([". . X . . . X . . . X . . . X ."] * 16))
    tracks = [
        (decaying("sawtooth", 700, 0.16), bass, 1.0, 0.0),
        (pad_voice(1800), pads[0], 0.2, -0.5),
        (pad_voice(1800), pads[1], 0.2, 0.0),
        (pad_voice(1800), pads[2], 0.2, 0.5),
        (Instrument(lambda tok, n: brass(freq(tok), n / RATE)), lead, 0.5, 0.1),
        (drum("kick"), kick, 1.0, 0.0),
        (drum("snare"), snare, 0.5, 0.1),
        (drum("tom"), toms, 0.7, -0.2),
        (drum("crash"), crash, 0.25, 0.3),
        (drum("hat"), hat, 0.18, -0.3),
    ]
    return render_loop(step_n, 256, tracks, (40, 50, 70, 80))


def jingle():
    """A quick rising arpeggio that lands on a ringing major chord."""
    run = [(delayed(gen("synth", 0.5, "pluck", freq(n), "vol", 0.9), i * 0.085), 1.0)
           for i, n in enumerate(["C5", "E5", "G5", "C6", "E6"])]
    chord = [(delayed(bell(freq(n), 1.5, gain=0.5), 0.45), 1.0) for n in ("C6", "E6", "G6")]
    horns = [(delayed(brass(freq(n), 1.2, gain=0.5), 0.45), 1.0) for n in ("C4", "G4", "C5", "E5")]
    swell = fx(noise_burst(1.2, band="5000-14000", fade_out=1.0), "fade", "q", 0.3, 1.2, 0.9, "vol", 0.08)
    body = mix(run + chord + horns + [(delayed(swell, 0.2), 1.0)], "chorus", 0.6, 0.9, 40, 0.3, 0.25, 2, "-s")
    return reverbed(body, (50, 40, 80), 0.4, length=2.1)


# ---------------------------------------------------------------- the list

EFFECTS = {
    "SFX_auch1": lambda: sfx_ouch(1),
    "SFX_auch2": lambda: sfx_ouch(2),
    "SFX_ButtonBloop": sfx_bloop,
    "SFX_leftAttack": lambda: sfx_attack("left"),
    "SFX_rightAttack": lambda: sfx_attack("right"),
    "SFX_hit1": lambda: sfx_hit(False),
    "SFX_hit2": lambda: sfx_hit(True),
    "SFX_gong": sfx_gong,
    "SFX_endFight": sfx_end_fight,
    "SFX_transition1": lambda: sfx_transition(1),
    "SFX_transition2": lambda: sfx_transition(2),
    "SFX_sparkling": sfx_sparkling,
    "SFX_trompetas": sfx_trompetas,
    "SFX_clack": sfx_clack,
    "SFX_flappyCoin": sfx_coin,
    "SFX_flappyOver": sfx_flappy_over,
    "SFX_pen1a": lambda: sfx_pen("a"),
    "SFX_pen1b": lambda: sfx_pen("b"),
    "SFX_pen1c": lambda: sfx_pen("c"),
    "SFX_pen1d": lambda: sfx_pen("d"),
    "SFX_CartoonBoing": sfx_boing,
}

MUSIC = {"M_song1": song1, "M_song2": song2, "M_song3": song3, "M_jingle": jingle}


def main():
    global work
    here = os.path.dirname(os.path.abspath(__file__))
    ap = argparse.ArgumentParser(description="Regenerates the sound assets.")
    ap.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "sounds"))
    ap.add_argument("--keep-wav", help="also keep each asset as WAV in this folder, for listening")
    ap.add_argument("only", nargs="*", help="asset names to make (default: all)")
    args = ap.parse_args()
    ensure_tools()
    os.makedirs(args.out, exist_ok=True)
    if args.keep_wav:
        os.makedirs(args.keep_wav, exist_ok=True)
    jobs = {}  # name -> (maker, Vorbis quality, loops)
    jobs.update({k: (v, 3, False) for k, v in EFFECTS.items()})
    jobs.update({k: ((lambda text=t: announce(text)), 3, False) for k, t in VOICE_LINES.items()})
    jobs.update({k: (v, 3, k != "M_jingle") for k, v in MUSIC.items()})
    with tempfile.TemporaryDirectory(prefix="wrendle-sounds-") as tmpdir:
        work = tmpdir
        for name, (make, quality, loop) in jobs.items():
            if args.only and name not in args.only:
                continue
            wav = make()
            encode(wav, os.path.join(args.out, name + ".ogg"), quality, loop)
            if args.keep_wav:  # decoded from what ships, to listen to exactly that
                subprocess.run(["sox", os.path.join(args.out, name + ".ogg"), os.path.join(args.keep_wav, name + ".wav")],
                               check=True, stderr=subprocess.DEVNULL)
            print(name, file=sys.stderr)


if __name__ == "__main__":
    main()
